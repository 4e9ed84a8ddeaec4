#pragma once
// How the simulated ad networks look on screen (sdk/AdSim.h): the banner as a strip at the
// bottom edge with its reported height, and a full-screen ad as a dimmed screen with a card in
// the game's colours naming the network and the format, its countdown, the moment a reward is
// earned, and a close button once the countdown is over. While a full-screen ad shows, every
// touch and key press goes to it.
#include "engine/core/Overlay.h"
#include "engine/render/Screen.h"

namespace sdk {

class AdOverlay : public engine::OverlayLayer {
public:
    void Draw(engine::DrawList& out) override;
    bool Pointer(engine::Vec2 screen, bool down) override;
    bool TakesKeys() const override;

    /// The close button's place on a screen of that size (pixels, bottom-left origin).
    static engine::Rect CloseButton(int width, int height);
};

}  // namespace sdk
