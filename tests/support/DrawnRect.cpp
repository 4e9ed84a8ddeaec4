/*
 * Measures the screen rectangle covering what an object and its children draw. Walk goes down the
 * active tree and feeds the corners of each visible sprite and skeleton part, taken through world
 * and screen matrices, into a Box, which DrawnRect turns into a position and size.
 */
#include "support/DrawnRect.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"

namespace roost_test {

namespace {

// The flag any marks the first point; without it the initial zeros would stretch the box to the
// screen's origin.
struct Box {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void Add(const engine::Affine2& m, engine::Vec2 size, engine::Vec2 pivot) {
        // The pivot is a fraction of the size: 100 by 40 with pivot 0.5, 0.5 runs from -50, -20 to
        // 50, 20. All four corners are transformed because rotation can make any of them
        // outermost.
        const float ax = -pivot.x * size.x, ay = -pivot.y * size.y;
        for (const engine::Vec2 c : {engine::Vec2{ax, ay}, engine::Vec2{ax + size.x, ay}, engine::Vec2{ax, ay + size.y},
                                     engine::Vec2{ax + size.x, ay + size.y}}) {
            const engine::Vec2 p = m.Apply(c);
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
};

void Walk(const engine::GameObject& go, const engine::Affine2& toScreen, Box& box) {
    // An inactive object drops its whole subtree, while a disabled or fully transparent sprite
    // skips only its own quad.
    if (!go.activeSelf()) return;
    if (auto* s = go.GetComponent<engine::SpriteRenderer>(); s && s->enabled() && s->sprite && s->color.a > 0)
        box.Add(toScreen * s->transform().localToWorldMatrix(), s->drawSize(), s->sprite->pivot);
    if (auto* skeleton = go.GetComponent<engine::SkeletonAnimation>(); skeleton && skeleton->enabled()) {
        std::vector<engine::SkeletonDrawPart> parts;
        skeleton->CollectDrawParts(parts);
        const engine::Affine2 m = toScreen * go.transform().localToWorldMatrix();
        for (const auto& part : parts)
            if (part.sprite && part.color.a > 0) box.Add(m * part.local, part.sprite->worldSize(), part.sprite->pivot);
    }
    const engine::Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), toScreen, box);
}

}  // namespace

std::optional<engine::Rect> DrawnRect(const engine::GameObject& root, const engine::Camera& camera) {
    // Walk looks only at the root and below, so an inactive ancestor has to be caught here.
    if (!root.activeInHierarchy()) return std::nullopt;
    Box box;
    Walk(root, engine::WorldToScreenMatrix(camera), box);
    if (!box.any) return std::nullopt;
    return engine::Rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float margin) {
    return a.x + a.width > b.x + margin && b.x + b.width > a.x + margin && a.y + a.height > b.y + margin &&
           b.y + b.height > a.y + margin;
}

}  // namespace roost_test
