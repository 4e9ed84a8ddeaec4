#pragma once
// Base of the controls: interactable state and its look. The look is a colour tint over the
// target graphic (normal, pressed, disabled), or a sprite swap when pressed/disabled sprites
// are given. A control inside a CanvasGroup that is not interactable is not interactable.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    struct Colors {
        Color normal = Color::White();
        Color pressed = Color(0.78f, 0.78f, 0.78f, 1);
        Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
    } colors;
    std::shared_ptr<Sprite> pressedSprite, disabledSprite;

    /// interactable, and no enclosing CanvasGroup forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyLook();
    bool pressed_ = false;
};

}  // namespace engine::ui
