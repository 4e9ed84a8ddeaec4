/*
 * Keeps one process-wide, non-owning pointer to the layer above the game.
 */
#include "engine/core/Overlay.h"

namespace engine {

namespace {
OverlayLayer* g_layer = nullptr;
}

void Overlay::Set(OverlayLayer* layer) { g_layer = layer; }
OverlayLayer* Overlay::Get() { return g_layer; }

}  // namespace engine
