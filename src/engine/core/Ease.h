/*
 * Maps a tween's time to its progress through one switch over the named curves. Time is clamped
 * first, so the helpers in ease_detail can assume 0 to 1. Progress is not clamped: the Back and
 * Elastic curves leave that range on purpose.
 */
#pragma once
// Easing curves: pure functions from normalised time [0, 1] to progress. Most end at 1; the
// Flash family pulses and comes back. Tweens use OutQuad when no ease is set.
#include <cmath>

namespace engine {

enum class Ease : unsigned char {
    Unset,  // the default ease
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    OutElastic,
    Flash, InFlash, OutFlash, InOutFlash,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
inline float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// A flash goes 0 -> 1 -> 0 `periods` times; the In/Out variants bias where the time is spent.
inline float Flash(float t, float periods, int bias) {
    const float phase = t * periods;
    const float frac = phase - std::floor(phase);
    float shaped = frac;
    if (bias < 0) shaped = frac * frac;
    if (bias > 0) shaped = 1 - (1 - frac) * (1 - frac);
    // Replaces the value the line above computed, since a bias of 2 is also greater than 0. The
    // peak is where shaped is 0.5: t = 0.5 here, about 0.71 for bias -1 and 0.29 for bias 1.
    if (bias == 2) shaped = frac < 0.5f ? 2 * frac * frac : 1 - 2 * (1 - frac) * (1 - frac);
    return std::sin(shaped * kPi);
}
}  // namespace ease_detail

inline float Evaluate(Ease ease, float t) {
    using namespace ease_detail;
    if (t <= 0) t = 0;
    if (t >= 1) t = 1;
    switch (ease) {
        case Ease::Unset:  // the default ease, kDefaultEase
        case Ease::OutQuad: return t * (2 - t);
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        // Starts backwards: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { const float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
        case Ease::InOutBack: {
            // Each half is scaled down by two, so a larger constant keeps the overshoot near 0.1,
            // as in InBack.
            const float s = kBack * 1.525f;
            if (t < 0.5f) { const float u = 2 * t; return u * u * ((s + 1) * u - s) / 2; }
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::OutElastic: {
            // At t = 1 the formula gives about 1.0005, so the ends are returned exactly.
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        }
        case Ease::Flash: return Flash(t, 1, 2);
        case Ease::InFlash: return Flash(t, 1, -1);
        case Ease::OutFlash: return Flash(t, 1, 1);
        case Ease::InOutFlash: return Flash(t, 1, 2);
    }
    // Reached only by a value that is no enumerator; without a default case the compiler can warn
    // about a forgotten ease.
    return t;
}

}  // namespace engine
