#pragma once
// A text label on a canvas. The backend renders it in a TrueType font (DejaVu Sans, found at run
// time); fontSize is in canvas units, so text scales with the canvas.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Breaks lines at the rectangle's width.
    bool wrap = true;

    void Populate(DrawList& out, float groupAlpha) const override;
};

}  // namespace engine::ui
