/*
 * Describes a label as one text command: the rectangle's corners and screen box, the string and
 * its style, with the font size taken from canvas units to screen pixels.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::Populate(DrawList& out, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Color c = EffectiveColor(groupAlpha);
    if (c.a <= 0) return;
    const Affine2 m = transform().localToWorldMatrix();
    const float scale = std::sqrt(m.c * m.c + m.d * m.d);
    // Below one pixel there is nothing to read: size 48 at scale 0.02 is 0.96 and is skipped.
    if (fontSize * scale < 1) return;
    const Rect r = rt->rect();
    DrawCommand& cmd = out.Add(DrawCommand::Kind::Text, this);
    cmd.corners[0] = m.Apply({r.x, r.y});
    cmd.corners[1] = m.Apply({r.x + r.width, r.y});
    cmd.corners[2] = m.Apply({r.x + r.width, r.y + r.height});
    cmd.corners[3] = m.Apply({r.x, r.y + r.height});
    cmd.rect = rt->screenRect();
    cmd.text = text;
    cmd.fontSize = fontSize * scale;
    cmd.alignment = alignment;
    cmd.bold = bold;
    cmd.wrap = wrap;
    cmd.color = c;
}

}  // namespace engine::ui
