/*
 * Lays out UI trees, turns them into draw commands and finds the object under a screen point.
 * Drawing and hit testing both start from the sorted root canvases and lay each one out again
 * before walking it, so they work on rectangles for the current screen size. Layout runs from
 * parent to child because a child's rectangle is resolved against its parent's. Drawing walks the
 * hierarchy depth first, and the hit test reads that same order backwards, so what is drawn last
 * is hit first. The two must keep matching orders.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace engine::ui {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // A scale of 1 stands in for empty sizes, which would otherwise divide by zero or take the log
    // of zero; Layout later divides by the result.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // In log space a doubling and a halving cancel out: 2160 x 960 against 1080 x 1920 gives 1 and
    // -1, so match 0.5 yields scale 1, where averaging the plain ratios 2 and 0.5 would give 1.25.
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(lw, lh, std::clamp(match, 0.f, 1.f)));
}

float Canvas::ExpandScaleFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 1080 x 2400 screen against 1080 x 1920 gives min(1, 1.25) = 1, leaving 480 spare units of
    // height.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

namespace {

// An inactive node ends the walk, so its subtree keeps the rectangles of its last layout. A node
// without a RectTransform hands its parent's rectangle on to its children.
void LayoutNode(GameObject& go, const Rect& parent) {
    if (!go.activeSelf()) return;
    Rect mine = parent;
    // Has to come before Layout, which resolves the anchors written here.
    if (auto* sa = go.GetComponent<SafeArea>(); sa && sa->enabled()) sa->Apply();
    if (auto* rt = go.GetComponent<RectTransform>()) {
        rt->Layout(parent);
        mine = rt->rect();
    }
    // Runs before the descent, so each child is resolved with the size and anchors the row gave
    // it.
    if (auto* h = go.GetComponent<HorizontalLayoutGroup>(); h && h->enabled()) h->Arrange(mine);
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) LayoutNode(t.GetChild(i)->gameObject(), mine);
}

// Particles under a canvas live in its world space (screen pixels); their sizes are canvas units.
void EmitParticles(const ParticleSystem& ps, DrawList& out, float alpha, float scale) {
    const auto kind = ps.sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Dot;
    for (const auto& p : ps.particles()) {
        // A particle without a lifetime counts as finished and takes the end colour and size.
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
        Color col = Lerp(ps.startColor, ps.endColor, t);
        col = {col.r * p.tint.r, col.g * p.tint.g, col.b * p.tint.b, col.a * p.tint.a * alpha};
        if (col.a <= 0) continue;
        // Positions are already in pixels, so only the size needs the canvas scale: 10 units at
        // scale 1.5 become 15 pixels.
        const float size = Lerp(ps.startSize, ps.endSize, t) * scale;
        out.AddQuad(kind, &ps, Affine2::TRS(p.position, p.rotation, {1, 1}), {size, size}, {0.5f, 0.5f}, col,
                    ps.sprite.get());
    }
}

// Alpha is passed by value, so a group's fade multiplies down its own subtree and leaves siblings
// alone: 0.5 inside 0.5 draws at 0.25.
void EmitNode(GameObject& go, DrawList& out, float alpha, float scale) {
    if (!go.activeSelf()) return;
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= std::clamp(g->alpha, 0.f, 1.f);
    // Skips drawing only. CollectTargets doesn't look at alpha, so a fully faded group still takes
    // taps while blocksRaycasts is on.
    if (alpha <= 0) return;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) g->Populate(out, alpha);
        else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) EmitParticles(*ps, out, alpha, scale);
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) EmitNode(t.GetChild(i)->gameObject(), out, alpha, scale);
}

// Visits nodes in the same order as EmitNode, so the last entry is the topmost graphic.
void CollectTargets(GameObject& go, std::vector<const Graphic*>& out) {
    if (!go.activeSelf()) return;
    // Cuts off the whole subtree; a nested group that blocks raycasts can't bring its graphics
    // back.
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) out.push_back(g);
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectTargets(t.GetChild(i)->gameObject(), out);
}

// A disabled handler is passed over, but a control that is merely not interactable still counts.
// That is how a switched-off Button gets the click it answers with onRefusedClick.
bool HandlesPointer(const GameObject& go) {
    for (const auto& c : go.components()) {
        const Component* p = c.get();
        if (!p->isActiveAndEnabled()) continue;
        if (dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
            dynamic_cast<const IPointerClickHandler*>(p) || dynamic_cast<const IDragHandler*>(p))
            return true;
    }
    return false;
}

}  // namespace

void Canvas::Layout() {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    scaleFactor_ = screenMatchMode == ScreenMatchMode::Expand ? ExpandScaleFor(screen, referenceResolution)
                                                              : ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    // Canvas units centred on the origin. A 2160 x 3840 screen at scale 2 gives x -540, y -960,
    // width 1080, height 1920.
    const Rect own{-screen.x / (2 * scaleFactor_), -screen.y / (2 * scaleFactor_), screen.x / scaleFactor_,
                   screen.y / scaleFactor_};
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {0, 0};
        rt->Layout(own);  // centred on the origin: no anchor shift
    }
    // Makes canvas world space equal screen pixels: in that example the corner at -540 lands on
    // -540 * 2 + 1080 = 0. Hit tests, particles and Slider rely on this.
    transform().SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    transform().SetLocalRotation(0);
    transform().SetLocalScale({scaleFactor_, scaleFactor_, 1});
    // LayoutNode starts at the children, so the canvas object's own row is arranged here.
    if (auto* h = GetComponent<HorizontalLayoutGroup>(); h && h->enabled()) h->Arrange(own);
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) LayoutNode(t.GetChild(i)->gameObject(), own);
}

std::vector<Canvas*> Canvas::Ordered() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        // The search starts at the parent so that a canvas can't find itself.
        const Transform* p = c->transform().parent();
        if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: part of its parent
        roots.push_back(c);
    }
    // A stable sort keeps canvases of equal sortingOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::UpdateAll() {
    for (Canvas* c : Ordered()) c->Layout();
}

void Canvas::CollectAll(DrawList& out) {
    for (Canvas* c : Ordered()) {
        c->Layout();
        EmitNode(c->gameObject(), out, 1, c->scaleFactor());
    }
}

GameObject* Canvas::RaycastAll(Vec2 screen) {
    auto canvases = Ordered();
    std::vector<const Graphic*> targets;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        canvas->Layout();
        targets.clear();
        CollectTargets(canvas->gameObject(), targets);
        for (auto g = targets.rbegin(); g != targets.rend(); ++g) {
            const RectTransform* rt = (*g)->rectTransform();
            if (!rt || !rt->ContainsScreenPoint(screen)) continue;
            // Climbs from the graphic to the nearest handler, so a tap on a button's label reaches
            // the button. The canvas object itself is tried before the climb stops.
            for (Transform* t = &(*g)->transform(); t; t = t->parent()) {
                if (HandlesPointer(t->gameObject())) return &t->gameObject();
                if (&t->gameObject() == &canvas->gameObject()) break;
            }
            // A graphic with no handler is still returned, so it shields whatever lies beneath it.
            return &(*g)->gameObject();
        }
    }
    return nullptr;
}

void HorizontalLayoutGroup::Arrange(const Rect& rect) {
    std::vector<RectTransform*> kids;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        if (auto* rt = child.GetComponent<RectTransform>()) kids.push_back(rt);
    }
    // Also protects the unsigned size() - 1 and the division by the child count below.
    if (kids.empty()) return;
    const float innerW = rect.width - padding.left - padding.right;
    const float innerH = rect.height - padding.top - padding.bottom;
    const float gaps = spacing * static_cast<float>(kids.size() - 1);
    if (childForceExpandWidth) {
        // Two children in 300 units with spacing 20 get (300 - 20) / 2 = 140 each. Gaps wider than
        // the row give 0, not a negative width.
        const float w = std::max(0.f, (innerW - gaps) / static_cast<float>(kids.size()));
        for (auto* k : kids) k->sizeDelta.x = w;
    }
    if (childControlHeight)
        for (auto* k : kids) k->sizeDelta.y = innerH;
    float total = gaps;
    for (auto* k : kids) total += k->sizeDelta.x;
    const int col = static_cast<int>(childAlignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(childAlignment) / 3;  // 0 upper, 1 middle, 2 lower
    // The column takes none, half or all of the free space. With two 100-wide children, spacing 20
    // and a row from -150 to 150, centring starts at -150 + (300 - 220) / 2 = -110, and central
    // pivots land at -60 and 60.
    float x = rect.x + padding.left + (innerW - total) * 0.5f * static_cast<float>(col);
    for (auto* k : kids) {
        // Both anchors share one point so that sizeDelta is the full size, as the sums here
        // assume.
        k->anchorMin = k->anchorMax = {0.5f, 0.5f};
        // Positions are relative to the centre anchor of this rectangle.
        const float cx = x + k->sizeDelta.x * k->pivot.x - (rect.x + rect.width * 0.5f);
        float cy;
        const float h = k->sizeDelta.y;
        if (row == 0) cy = rect.y + rect.height - padding.top - h * (1 - k->pivot.y);
        else if (row == 2) cy = rect.y + padding.bottom + h * k->pivot.y;
        else cy = rect.y + padding.bottom + innerH * 0.5f - h * (0.5f - k->pivot.y);
        cy -= rect.y + rect.height * 0.5f;
        k->Layout(rect);  // settle the anchor reference before placing
        k->SetAnchoredPosition({cx, cy});
        x += k->sizeDelta.x + spacing;
    }
}

void SafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect safe = Screen::safeArea();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Anchors are fractions, so canvas scale drops out: a safe area from y 100 to 1900 on a
    // 2000-pixel screen gives 0.05 and 0.95. This matches the screen only if the parent covers it.
    rt->anchorMin = {safe.x / w, safe.y / h};
    rt->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace engine::ui
