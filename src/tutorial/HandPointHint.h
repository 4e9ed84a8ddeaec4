#pragma once
// A stand-alone pointing hint: a hand picture (the object's first child) jabbing downward and
// back, over and over, while the hint is shown. Shown and hidden by tutorial actions.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Tutorial {

class HandPointHint : public engine::Component {
public:
    static constexpr float JAB = 30;  // pixels, downward

    void Awake() override;
    /// Starts the jab again from the rest position, also when already showing.
    void Show();
    void Hide();

    engine::Transform* handPicture() const { return _transformHand; }

private:
    engine::Transform* _transform = nullptr;
    engine::Transform* _transformHand = nullptr;  // owned by this object's tree
};

}  // namespace Tutorial
