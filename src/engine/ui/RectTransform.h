#pragma once
// An anchored rectangle in canvas units. Its size follows the parent rectangle between the
// anchors plus sizeDelta; anchoredPosition is the pivot's offset from the anchor reference point.
// The object's Transform holds the actual position (so tweens move UI like anything else): the
// layout pass only shifts it when the anchor reference point moves (a resize), which keeps
// anchoredPosition stable. UI world space is screen pixels, bottom-left origin.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Anchors at one point (both corners equal).
    void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    /// Fills the parent, with insets (left, bottom, right, top) in canvas units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Size from the last layout, in canvas units.
    Vec2 size() const { return {rect_.width, rect_.height}; }
    /// The rectangle in local space with the pivot at the origin (from the last layout).
    Rect rect() const { return rect_; }
    /// Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
    void GetWorldCorners(Vec2 out[4]) const;
    /// The bounding box of the corners, screen pixels.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vec2 p) const;

    /// The layout pass: sizes the rectangle inside its parent's and follows the anchors.
    void Layout(const Rect& parentRect);

private:
    Rect rect_{-50, -50, 100, 100};
    Vec2 lastRef_{0, 0};
};

/// A UI object: a GameObject with a RectTransform.
RectTransform* CreateUIObject(const std::string& name, Transform* parent);
RectTransform* CreateUIObject(const std::string& name, RectTransform* parent);

}  // namespace engine::ui
