#pragma once
// Lines up the active children of a rectangle from left to right with spacing and padding,
// aligned in the rectangle; optionally sizes them to the row's height or shares out its width.
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"

namespace engine::ui {

class HorizontalLayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    } padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::MiddleCenter;
    bool childControlHeight = false;   // children take the row's height
    bool childForceExpandWidth = false;  // children share the row's width

    /// Places the children inside `rect` (this object's local rectangle).
    void Arrange(const Rect& rect);
};

}  // namespace engine::ui
