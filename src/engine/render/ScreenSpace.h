#pragma once
// A tree drawn in screen space over the world: its root object holds a ScreenSpaceRoot (the UI
// toolkit's canvas is one). The world walk of the draw list leaves such trees out; BuildFrame
// draws them after the world and before the overlay, through the collector their kind hands
// in when a root is made.
#include "engine/core/Component.h"

namespace engine {

struct DrawList;

class ScreenSpaceRoot : public Component {
public:
    /// Appends every screen-space tree of the kind, in its own order.
    using Collector = void (*)(DrawList& out);
    /// The collector of the roots made so far (null: none was made).
    static Collector collector();

protected:
    explicit ScreenSpaceRoot(Collector collect);
};

}  // namespace engine
