#pragma once
// A text label on a canvas.
#include <string>

#include "engine/Component.h"

namespace engine::ui {

class Text : public Component {
public:
    std::string text;
};

}  // namespace engine::ui
