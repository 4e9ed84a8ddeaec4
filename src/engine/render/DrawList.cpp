/*
 * Turns the loaded scenes into a flat list of screen-space quads. A frame is built by walking the
 * object trees into sortable groups, then sorting each group and emitting its entries, descending
 * into nested groups where they fall. The sorting scratch is shared between frames, whereas
 * measuring an object's bounds runs the same drawing code with scratch of its own. Screen-space
 * content and the overlay are appended after the world, so they paint over it.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Overlay.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/ScreenSpace.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The reference points into the vector, so it holds only until the next command is added.
DrawCommand& DrawList::Add(DrawCommand::Kind kind, const Component* source) {
    DrawCommand& c = commands.emplace_back();
    c.kind = kind;
    c.source = source;
    return c;
}

// The pivot is a fraction of the size: size (2, 1) with pivot (0.5, 0) spans x from -1 to 1 and y
// from 0 to 1 before `m` is applied. Corners run bottom-left, bottom-right, top-right, top-left,
// matching the uv order of DrawCommand.
DrawCommand& DrawList::AddQuad(DrawCommand::Kind kind, const Component* source, const Affine2& m, Vec2 size, Vec2 pivot,
                               Color color, const Sprite* sprite) {
    DrawCommand& c = Add(kind, source);
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    c.corners[0] = m.Apply({x0, y0});
    c.corners[1] = m.Apply({x0 + size.x, y0});
    c.corners[2] = m.Apply({x0 + size.x, y0 + size.y});
    c.corners[3] = m.Apply({x0, y0 + size.y});
    c.color = color;
    c.sprite = sprite;
    return c;
}

// Scales about the view's bottom-left corner. With the camera at x = 1, size 5 and a 1080 by 1920
// screen, halfW is 2.8125, sx is 192 and the x offset is 348, so world x = 1 lands on pixel 540,
// the middle.
Affine2 WorldToScreenMatrix(const Camera& camera) {
    const Vec3 c = camera.transform().position();
    const float halfH = camera.orthographicSize, halfW = camera.orthographicSize * camera.aspect();
    const float sx = static_cast<float>(Screen::width()) / (2 * halfW);
    const float sy = static_cast<float>(Screen::height()) / (2 * halfH);
    return {sx, 0, 0, sy, (halfW - c.x) * sx, (halfH - c.y) * sy};
}

namespace {

struct SortEntry {
    int order;
    // Position in the walk. It is unique within a frame, so ties in order resolve the same way
    // each time although std::sort is not stable.
    int seq;
    const Component* renderer;  // null for a nested group
    int group;
};

// Scratch kept between frames so that sorting allocates nothing once warm.
struct Sorter {
    std::vector<std::vector<SortEntry>> groups;
    // Groups below this index belong to the current frame; those above are kept for their
    // capacity.
    size_t used = 0;
    int seq = 0;
    std::vector<SkeletonDrawPart> parts;

    // Returns an index, not a reference, since adding a group can move the others.
    int NewGroup() {
        if (used == groups.size()) groups.emplace_back();
        groups[used].clear();
        return static_cast<int>(used++);
    }

    void Walk(GameObject& go, int group) {
        if (!go.activeSelf() || go.pendingDestroy()) return;
        if (go.GetComponent<ScreenSpaceRoot>()) return;  // drawn in screen space, particles included
        if (auto* sg = go.GetComponent<SortingGroup>(); sg && sg->enabled()) {
            // Made before the parent's entry is pushed, because NewGroup may reallocate `groups`.
            // Reassigning the by-value `group` sends this object's renderers and its subtree into
            // the new group, while siblings stay in the parent's.
            const int inner = NewGroup();
            groups[static_cast<size_t>(group)].push_back({sg->sortingOrder, seq++, nullptr, inner});
            group = inner;
        }
        for (const auto& comp : go.components()) {
            const Component* c = comp.get();
            // A disabled component is left out, but the object's children are still walked.
            if (!c->enabled()) continue;
            int order;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) order = s->sortingOrder;
            else if (auto* m = dynamic_cast<const MeshRenderer*>(c)) order = m->sortingOrder;
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) order = p->sortingOrder;
            else continue;
            groups[static_cast<size_t>(group)].push_back({order, seq++, c, -1});
        }
        Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), group);
    }

    // Draws a group from the lowest order to the highest, a nested group taking its whole
    // content's place at one entry. Entries with orders 2, 0, 2 come out as second, first, third.
    void Emit(int group, DrawList& out, const Affine2& toScreen) {
        auto& entries = groups[static_cast<size_t>(group)];
        std::sort(entries.begin(), entries.end(),
                  [](const SortEntry& a, const SortEntry& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
        // Entries may grow the group table while nested groups emit: index, don't hold references.
        for (size_t i = 0; i < groups[static_cast<size_t>(group)].size(); ++i) {
            const SortEntry e = groups[static_cast<size_t>(group)][i];
            if (e.renderer) Draw(*e.renderer, out, toScreen);
            else Emit(e.group, out, toScreen);
        }
    }

    // Components of other types add nothing, so a caller may pass whatever an object holds.
    void Draw(const Component& c, DrawList& out, const Affine2& toScreen) {
        if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
            if (!s->sprite || s->color.a <= 0) return;
            const Affine2 m = toScreen * s->transform().localToWorldMatrix();
            auto& cmd = out.AddQuad(DrawCommand::Kind::Sprite, s, m, s->drawSize(), s->sprite->pivot, s->color, s->sprite.get());
            // Swapping the uv ends mirrors the picture inside an unchanged quad; the pivot and
            // corners stay where they were.
            if (s->flipX) std::swap(cmd.uv0.x, cmd.uv1.x);
            if (s->flipY) std::swap(cmd.uv0.y, cmd.uv1.y);
            return;
        }
        if (auto* mr = dynamic_cast<const MeshRenderer*>(&c)) {
            const auto* skeleton = mr->gameObject().GetComponent<SkeletonAnimation>();
            if (!skeleton) return;
            parts.clear();
            skeleton->CollectDrawParts(parts);
            if (parts.empty()) return;
            const Affine2 m = toScreen * mr->transform().localToWorldMatrix();
            for (const auto& part : parts) {
                if (!part.sprite || part.color.a <= 0) continue;
                // Applied right to left: the part's placement in the skeleton, then the object's
                // world matrix, then the screen map.
                out.AddQuad(DrawCommand::Kind::Sprite, mr, m * part.local, part.sprite->worldSize(), part.sprite->pivot,
                            part.color, part.sprite.get());
            }
            return;
        }
        if (auto* ps = dynamic_cast<const ParticleSystem*>(&c)) {
            const auto kind = ps->sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Dot;
            for (const auto& p : ps->particles()) {
                // Share of life spent: age 0.5 of lifetime 2 gives 0.25, so a size going from 1 to
                // 0 is 0.75. A lifetime of zero counts as finished, which avoids dividing by it.
                const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
                Color col = Lerp(ps->startColor, ps->endColor, t);
                col = {col.r * p.tint.r, col.g * p.tint.g, col.b * p.tint.b, col.a * p.tint.a};
                if (col.a <= 0) continue;
                const float size = Lerp(ps->startSize, ps->endSize, t);
                // A round dot looks the same at any angle: keep it upright (cheaper to draw).
                const Affine2 m = toScreen * Affine2::TRS(p.position, ps->sprite ? p.rotation : 0, {1, 1});
                // The particle's position goes straight through the screen map, without the
                // system's own transform, so it is taken as world units.
                out.AddQuad(kind, ps, m, {size, size}, {0.5f, 0.5f}, col, ps->sprite.get());
            }
        }
    }
};

Sorter& sorter() {
    static Sorter s;
    return s;
}

}  // namespace

std::optional<Rect> DrawnScreenBounds(const GameObject& root, const Camera& camera) {
    // The walk below checks only activeSelf from the root down, so inactive ancestors have to be
    // caught here.
    if (!root.activeInHierarchy()) return std::nullopt;
    DrawList quads;
    Sorter s;
    const Affine2 toScreen = WorldToScreenMatrix(camera);
    // Every renderer of the subtree, in any order: only the corners count.
    const auto walk = [&](const GameObject& go, auto& self) -> void {
        if (!go.activeSelf() || go.pendingDestroy()) return;
        for (const auto& comp : go.components())
            if (comp->enabled() && !dynamic_cast<const ParticleSystem*>(comp.get())) s.Draw(*comp, quads, toScreen);
        const Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i) self(t.GetChild(i)->gameObject(), self);
    };
    walk(root, walk);
    if (quads.commands.empty()) return std::nullopt;
    // Starts from a real corner rather than zero, which would stretch the box to the screen's
    // origin.
    float x0 = quads.commands[0].corners[0].x, x1 = x0, y0 = quads.commands[0].corners[0].y, y1 = y0;
    for (const auto& c : quads.commands)
        for (const Vec2& p : c.corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void CollectWorld(DrawList& out, const Camera& camera) {
    Sorter& s = sorter();
    // Resetting the count, not the vector, lets the groups reuse their memory.
    s.used = 0;
    s.seq = 0;
    // One root group serves all loaded scenes, so sorting orders compare across scenes and ties
    // follow the scene order.
    const int root = s.NewGroup();
    for (Scene* scene : Runtime::Get().scenes().loaded())
        for (int i = 0; i < scene->rootCount(); ++i) s.Walk(*scene->GetRoot(i), root);
    s.Emit(root, out, WorldToScreenMatrix(camera));
}

namespace {
ScreenSpaceRoot::Collector g_screenSpace = nullptr;
}  // namespace

// The collector is shared by all roots: the last one constructed sets it, and BuildFrame calls it
// once per frame rather than once per root.
ScreenSpaceRoot::ScreenSpaceRoot(Collector collect) { g_screenSpace = collect; }

ScreenSpaceRoot::Collector ScreenSpaceRoot::collector() { return g_screenSpace; }

void BuildFrame(DrawList& out) {
    out.Clear();
    out.width = Screen::width();
    out.height = Screen::height();
    // Without a main camera no world is drawn and clearColor keeps its earlier value, since Clear
    // empties only the commands.
    if (Camera* cam = Camera::main()) {
        out.clearColor = cam->backgroundColor;
        CollectWorld(out, *cam);
    }
    if (ScreenSpaceRoot::Collector collect = ScreenSpaceRoot::collector()) collect(out);
    if (OverlayLayer* overlay = Overlay::Get()) overlay->Draw(out);
}

}  // namespace engine
