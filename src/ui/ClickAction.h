#pragma once
// A clickable object that runs one action: the stand-in screens' buttons.
#include <functional>

#include "engine/Component.h"
#include "engine/Input.h"

class ClickAction : public engine::Component, public engine::IPointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(const engine::PointerEventData&) override {
        if (onClick && isActiveAndEnabled()) onClick();
    }
};
