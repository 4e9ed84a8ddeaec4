#pragma once
// A button: onClick fires on a click (down and up on it) while it is interactable.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::ui
