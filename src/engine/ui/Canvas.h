#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world. It is laid out in canvas
// units scaled from the 1080 x 1920 reference: scaleFactor blends (in log space) the width and
// height ratios by matchWidthOrHeight (0: match width, 1: match height). Canvases draw by
// sortingOrder, then hierarchy order; inside one, children draw in hierarchy order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenSpace.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Graphic;

class Canvas : public ScreenSpaceRoot {
public:
    Canvas() : ScreenSpaceRoot(&Canvas::CollectAll) {}
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    /// MatchWidthOrHeight blends by matchWidthOrHeight; Expand scales so the whole reference
    /// fits (the smaller of the two ratios), leaving extra room on the longer side.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    /// Canvas units to screen pixels, from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    static float ExpandScaleFor(Vec2 screen, Vec2 reference);

    /// Lays out every canvas for the current screen (before drawing and hit tests).
    static void UpdateAll();
    static void CollectAll(DrawList& out);
    /// The topmost graphic that takes taps under a screen point, resolved to the object that
    /// handles pointer events (the graphic's own object or an ancestor), or null.
    static GameObject* RaycastAll(Vec2 screen);
    /// Root canvases in draw order.
    static std::vector<Canvas*> Ordered();

    void Layout();

private:
    float scaleFactor_ = 1;
};

}  // namespace engine::ui
