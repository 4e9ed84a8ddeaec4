/*
 * Turns a local rectangle into one quad command of a draw list, its corners already carried
 * through the caller's matrix.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::AddRect(DrawList& out, DrawCommand::Kind kind, const Affine2& m, float x0, float y0, float x1, float y1,
                      Vec2 uv0, Vec2 uv1, Color c, const Sprite* sprite) const {
    // Empty or inverted rectangles add nothing, so callers may pass zero-width slices or fills
    // without checking.
    if (x1 <= x0 || y1 <= y0) return;
    DrawCommand& cmd = out.Add(kind, this);
    cmd.corners[0] = m.Apply({x0, y0});
    cmd.corners[1] = m.Apply({x1, y0});
    cmd.corners[2] = m.Apply({x1, y1});
    cmd.corners[3] = m.Apply({x0, y1});
    cmd.uv0 = uv0;
    cmd.uv1 = uv1;
    cmd.color = c;
    cmd.sprite = sprite;
}

}  // namespace engine::ui
