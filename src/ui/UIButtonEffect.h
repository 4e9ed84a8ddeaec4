#pragma once
// The press effect of a button: a click sound and a small squeeze while held.
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "core/BaseController.h"

class UIButtonEffect : public BaseController, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    bool Blocked() const;
    engine::Vec3 _originScale{1, 1, 1};
};
