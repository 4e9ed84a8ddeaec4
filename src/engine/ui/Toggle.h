#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged; `graphic` (the check mark)
// shows while it is on.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(const PointerEventData& e) override;
    void LateUpdate() override;

private:
    bool isOn_ = true;
};

}  // namespace engine::ui
