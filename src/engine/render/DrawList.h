#pragma once
// What one frame draws, described without touching any graphics library: textured or solid
// quads and text runs in screen pixels (bottom-left origin), in painter's order. The scene is
// turned into a list here; only the render backend turns the list into pixels.
//
// World order: renderers sort by sorting group, then sortingOrder, then hierarchy order. An
// enabled SortingGroup makes its subtree one entry of its parent context, sorted by the group's
// own order; inside the group its renderers sort among themselves. The screen-space trees (the
// UI canvases) follow.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class Component;
class GameObject;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawCommand {
    enum class Kind { Sprite, Solid, Dot, Text };
    Kind kind = Kind::Sprite;
    /// The component that asked for it (tests and debugging read it).
    const Component* source = nullptr;
    /// Held by its component for the whole frame.
    const Sprite* sprite = nullptr;
    /// Screen pixels at uv (0,0), (1,0), (1,1), (0,1) of the drawn part; uv (0,0) is the
    /// sprite's bottom-left. Mirroring shows as corners in the other winding.
    Vec2 corners[4];
    Vec2 uv0{0, 0}, uv1{1, 1};
    Color color;
    // Text runs: laid out in `rect` (screen pixels) at fontSize pixels.
    std::string text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    Rect rect;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = Color::Hex(0x8fd3f4);
    int width = 0, height = 0;  // the screen this list was made for

    void Clear() { commands.clear(); }
    DrawCommand& Add(DrawCommand::Kind kind, const Component* source);
    /// A quad of `size` whose pivot sits at the origin of `m`'s space (corners through `m`).
    DrawCommand& AddQuad(DrawCommand::Kind kind, const Component* source, const Affine2& m, Vec2 size, Vec2 pivot,
                         Color color, const Sprite* sprite);
};

/// World renderers of every loaded scene through `camera`, in draw order.
void CollectWorld(DrawList& out, const Camera& camera);
/// A whole frame for the current screen: the main camera's background and world, then the UI.
void BuildFrame(DrawList& out);
/// The map from world units to screen pixels of an orthographic camera.
Affine2 WorldToScreenMatrix(const Camera& camera);
/// The screen rectangle (pixels, bottom-left origin) that the sprites and posed skeletons of an
/// object and its active children cover through `camera`, as the frame draws them now (particles
/// left out); nothing when they draw nothing.
std::optional<Rect> DrawnScreenBounds(const GameObject& root, const Camera& camera);

}  // namespace engine
