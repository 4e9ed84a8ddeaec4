/*
 * Keeps a rectangle's size and position in step with its parent's. Layout computes the size and
 * the anchor reference point; lastRef_ remembers that point, so the Transform's position can be
 * read, set and shifted relative to it. Corners and hit tests use the rectangle of the last
 * Layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy() - lastRef_; }

// Works before the first Layout too: lastRef_ is then zero, and Layout adds the real reference
// point later.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({lastRef_.x + p.x, lastRef_.y + p.y, lp.z});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets of 10 left and 30 right with a centred pivot give a width 40 below the parent's and
    // an x of 10 * 0.5 - 30 * 0.5 = -10.
    sizeDelta = {-(left + right), -(bottom + top)};
    // Offset so the insets hold whatever the pivot.
    SetAnchoredPosition({left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y});
}

void RectTransform::Layout(const Rect& parent) {
    const Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                    (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vec2 ref{parent.x + parent.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                   parent.y + parent.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    // Shifting by the difference keeps an offset written straight to the Transform; setting the
    // position anew would lose it.
    if (ref != lastRef_) {
        const Vec3 lp = transform().localPosition();
        transform().SetLocalPosition({lp.x + ref.x - lastRef_.x, lp.y + ref.y - lastRef_.y, lp.z});
        lastRef_ = ref;
    }
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Affine2 m = transform().localToWorldMatrix();
    out[0] = m.Apply({rect_.x, rect_.y});
    out[1] = m.Apply({rect_.x + rect_.width, rect_.y});
    out[2] = m.Apply({rect_.x + rect_.width, rect_.y + rect_.height});
    out[3] = m.Apply({rect_.x, rect_.y + rect_.height});
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    return Rect::Around(c);
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    // Testing in local space follows a rotated rectangle exactly, where screenRect would be too
    // large. Points on the edge count as inside.
    const Vec2 local = transform().localToWorldMatrix().Inverse().Apply(p);
    return local.x >= rect_.x && local.x <= rect_.x + rect_.width && local.y >= rect_.y && local.y <= rect_.y + rect_.height;
}

RectTransform* CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* CreateUIObject(const std::string& name, RectTransform* parent) {
    return CreateUIObject(name, parent ? &parent->transform() : nullptr);
}

}  // namespace engine::ui
