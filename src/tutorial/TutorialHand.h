#pragma once
// The tutorial's pointing hand, a screen-space object: its transform's position is a screen
// point in pixels (bottom-left origin). Every instruction replaces the one before it: the hand
// is activated and whatever movement was still running on it is stopped without completing.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tutorial {

class TutorialHand : public engine::Component {
public:
    /// Distance and time of one tap of the looping tap-here motion.
    static constexpr float TAP_DEPTH = 10;
    static constexpr float TAP_TIME = 0.5f;

    /// A tap-here animation at `position` (screen pixels), looping until replaced or hidden.
    void SuggestClickTarget(engine::Vec3 position);
    /// Keeps the tap-here animation on a target that moves on screen (the window resized or
    /// gone fullscreen, the board laid out anew): `where` gives the target's screen point now,
    /// or nothing to stay put. Any later instruction ends it.
    void Follow(std::function<std::optional<engine::Vec3>()> where);
    /// Glides from where the hand is to `position` over `duration` s, then calls `callback`.
    /// The callback never runs if the glide is replaced or the hand is hidden or destroyed.
    void MoveTo(engine::Vec3 position, float duration, std::function<void()> callback);
    void Hide();

    /// Where the last instruction sends the hand (screen pixels), for automation and tests.
    engine::Vec3 target() const { return _target; }
    bool IsShowing() const;

    void LateUpdate() override;

private:
    void Begin();
    void StartTapping(engine::Vec3 position);
    engine::Vec3 _target{};
    std::function<std::optional<engine::Vec3>()> _follow;
};

}  // namespace Tutorial
