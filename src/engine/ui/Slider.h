#pragma once
// A horizontal slider: value in [minValue, maxValue]; the fill rectangle spans the part up to
// the value and the handle sits at it. Pressing or dragging over it sets the value.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect, handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void LateUpdate() override;

private:
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine::ui
