/*
 * Turns a picture into quads over its rectangle, sending each through AddRect. Without a sprite it
 * is one solid quad; with one, the type decides between a nine-slice grid, a cut from the left and
 * a full quad. Fully transparent pictures add nothing.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::Populate(DrawList& out, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = EffectiveColor(groupAlpha);
    if (c.a <= 0) return;
    const Affine2 m = transform().localToWorldMatrix();
    Rect r = rt->rect();
    const Sprite* s = activeSprite();
    if (!s) {
        AddRect(out, DrawCommand::Kind::Solid, m, r.x, r.y, r.x + r.width, r.y + r.height, {0, 0}, {1, 1}, c, nullptr);
        return;
    }
    if (type == Type::Sliced) {
        // Scales border pixels to canvas units: a 20-pixel border at a multiplier of 2 becomes 10.
        // A multiplier of zero or less counts as 1.
        const float k = pixelsPerUnitMultiplier > 0 ? 1 / pixelsPerUnitMultiplier : 1;
        float L = s->border.left * k, R = s->border.right * k, B = s->border.bottom * k, T = s->border.top * k;
        // A rectangle smaller than its borders shrinks them in proportion.
        if (L + R > r.width && L + R > 0) {
            // Width 30 against borders 20 and 40 gives f = 0.5, so L = 10 and R = 20; the middle
            // column is then empty and AddRect drops it.
            const float f = r.width / (L + R);
            L *= f;
            R *= f;
        }
        if (B + T > r.height && B + T > 0) {
            const float f = r.height / (B + T);
            B *= f;
            T *= f;
        }
        const float xs[4] = {r.x, r.x + L, r.x + r.width - R, r.x + r.width};
        const float ys[4] = {r.y, r.y + B, r.y + r.height - T, r.y + r.height};
        // The uv cuts use the unscaled borders, so a shrunk border still shows its whole art.
        const float us[4] = {0, s->border.left / s->width, 1 - s->border.right / s->width, 1};
        const float vs[4] = {0, s->border.bottom / s->height, 1 - s->border.top / s->height, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                AddRect(out, DrawCommand::Kind::Sprite, m, xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j]},
                        {us[i + 1], vs[j + 1]}, c, s);
        return;
    }
    if (preserveAspect && s->width > 0 && s->height > 0) {
        const float want = s->width / s->height;
        // A square sprite in a 200x100 rectangle is drawn 100 wide, moved in by 50.
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        // Rectangle and uv are cut by the same fraction, so the picture is uncovered rather than
        // squeezed.
        const float f = std::clamp(fillAmount, 0.f, 1.f);
        AddRect(out, DrawCommand::Kind::Sprite, m, r.x, r.y, r.x + r.width * f, r.y + r.height, {0, 0}, {f, 1}, c, s);
        return;
    }
    AddRect(out, DrawCommand::Kind::Sprite, m, r.x, r.y, r.x + r.width, r.y + r.height, {0, 0}, {1, 1}, c, s);
}

}  // namespace engine::ui
