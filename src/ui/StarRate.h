#pragma once
// One star of the rate popup's picker: its button, its lit look (the image of its first child)
// and its one-based place.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class StarRate : public engine::Component {
public:
    /// One-based position, set by Box5Star.
    int StarID = 0;

    void Awake() override;
    void Start() override { SetDisable(); }
    void SetActive();
    void SetDisable();
    bool IsLit() const;
    engine::ui::Button* button() const { return _button.get(); }

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _starLight;
};
