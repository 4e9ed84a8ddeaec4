#pragma once
// A layer above the whole game, outside every scene: what the platform puts over the app (an ad
// network's full-screen ad and banner). It survives scene loads, is drawn after every canvas,
// and sees pointer events and key presses first; an event it takes never reaches the game.
#include "engine/core/Math.h"

namespace engine {

struct DrawList;

class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    /// Appends its drawing after the game's (screen pixels, bottom-left origin).
    virtual void Draw(DrawList& out) = 0;
    /// A pointer going down or up; true when the layer takes it.
    virtual bool Pointer(Vec2 screen, bool down) = 0;
    /// True while the layer covers the game so that key presses and typed text are its own (a
    /// full-screen ad). Key releases still reach the game, so no key stays held.
    virtual bool TakesKeys() const { return false; }
};

struct Overlay {
    /// The one layer (null: none). The caller keeps it alive while it is set.
    static void Set(OverlayLayer* layer);
    static OverlayLayer* Get();
};

}  // namespace engine
