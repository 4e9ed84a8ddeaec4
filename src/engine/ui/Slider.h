#pragma once
// A horizontal slider with a value in [minValue, maxValue].
#include <algorithm>

#include "engine/Component.h"

namespace engine::ui {

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v) { value_ = std::clamp(v, minValue, maxValue); }

private:
    float value_ = 0;
};

}  // namespace engine::ui
