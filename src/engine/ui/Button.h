#pragma once
// A button: onClick fires on a click (down and up on it) while it is interactable;
// onRefusedClick fires instead when the button itself is switched off (not when an enclosing
// CanvasGroup blocks it), so a disabled button can still say why.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    Event<> onRefusedClick;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::ui
