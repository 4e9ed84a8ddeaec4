/*
 * Draws the simulated ads over the game and takes the input while a full-screen one shows. It
 * keeps no state: every call asks AdSim what is on screen, so the picture follows the simulation's
 * clock. Draw runs last over a filled draw list and may throw that list away. Pointer passes a
 * release on the close button back to AdSim, which decides whether the ad may close.
 */
#include "sdk/AdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "sdk/AdSim.h"

namespace sdk {

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::Rect;

// The game's palette: night plum, cream, leaf green, berry.
constexpr Color kDim = Color::Hex(0x140c1e);
constexpr Color kCard = Color::Hex(0x2a1a3a);
constexpr Color kCardEdge = Color::Hex(0xf6c453);
constexpr Color kCream = Color::Hex(0xfff4dc);
constexpr Color kLeaf = Color::Hex(0x7cc46a);
constexpr Color kBerry = Color::Hex(0xe0546b);
constexpr Color kBanner = Color::Hex(0x1b1226);

// Corners run from bottom left to bottom right, top right and top left, with y growing upwards.
void Solid(engine::DrawList& out, Rect r, Color c) {
    DrawCommand& cmd = out.Add(DrawCommand::Kind::Solid, nullptr);
    cmd.corners[0] = {r.x, r.y};
    cmd.corners[1] = {r.x + r.width, r.y};
    cmd.corners[2] = {r.x + r.width, r.y + r.height};
    cmd.corners[3] = {r.x, r.y + r.height};
    cmd.color = c;
}

void Label(engine::DrawList& out, Rect r, const std::string& text, float size, Color c, bool bold = false) {
    DrawCommand& cmd = out.Add(DrawCommand::Kind::Text, nullptr);
    cmd.corners[0] = {r.x, r.y};
    cmd.corners[1] = {r.x + r.width, r.y};
    cmd.corners[2] = {r.x + r.width, r.y + r.height};
    cmd.corners[3] = {r.x, r.y + r.height};
    // Text needs the rectangle as well as the corners, as its alignment and wrapping are worked
    // out inside a box.
    cmd.rect = r;
    cmd.text = text;
    cmd.fontSize = size;
    cmd.alignment = engine::TextAnchor::MiddleCenter;
    cmd.bold = bold;
    cmd.wrap = true;
    cmd.color = c;
}

const char* FormatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        default: return "App-open ad";
    }
}

}  // namespace

// Draw and Pointer both use this rectangle, so the button is touched where it is seen. On 1080 x
// 1920 it is 453.6 x 115.2 at (313.2, 576). The 48 pixel floor counts below a height of 800, where
// 6% would be too small to hit.
Rect AdOverlay::CloseButton(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float bw = w * 0.42f, bh = std::max(48.f, h * 0.06f);
    return {(w - bw) / 2, h * 0.30f, bw, bh};
}

void AdOverlay::Draw(engine::DrawList& out) {
    AdSim& sim = AdSim::Get();
    // A list that carries no size of its own is measured by the screen.
    const float w = static_cast<float>(out.width > 0 ? out.width : engine::Screen::width());
    const float h = static_cast<float>(out.height > 0 ? out.height : engine::Screen::height());
    const ScreenAd* ad = sim.onScreen();
    if (const auto* banner = sim.banner(); banner && !ad) {
        // The strip is held to a quarter of the height, so on a 600 pixel screen a 200 pixel
        // banner is drawn 150 high.
        const float bh = std::min(banner->heightPx, h / 4);
        Solid(out, {0, 0, w, bh}, kBanner);
        Solid(out, {0, bh - 3, w, 3}, kCardEdge);
        Label(out, {0, bh * 0.5f, w, bh * 0.4f}, fmt::format("{} banner", NetworkTitle(banner->network)), bh * 0.26f, kCream, true);
        Label(out, {0, bh * 0.1f, w, bh * 0.35f}, banner->unitId, bh * 0.16f, kCream.WithAlpha(0.6f));
    }
    if (!ad) return;
    // The smaller ratio is used so that text fits in both directions: 540 x 1920 gives 0.5,
    // although the height alone would give 1.
    const float unit = std::min(w / 1080.f, h / 1920.f);
    // A full-screen ad is opaque, as on a phone: nothing of the game under it needs drawing.
    out.commands.clear();
    out.clearColor = kDim;
    const Rect card{w * 0.08f, h * 0.24f, w * 0.84f, h * 0.50f};
    // The edge is a larger rectangle drawn first; the card covers all but a rim of 6 units.
    Solid(out, {card.x - 6 * unit, card.y - 6 * unit, card.width + 12 * unit, card.height + 12 * unit}, kCardEdge);
    Solid(out, card, kCard);
    Label(out, {card.x, card.y + card.height * 0.80f, card.width, card.height * 0.14f}, NetworkTitle(ad->network), 80 * unit,
          kCardEdge, true);
    Label(out, {card.x, card.y + card.height * 0.66f, card.width, card.height * 0.12f}, FormatTitle(ad->format), 58 * unit, kCream);
    Label(out, {card.x, card.y + card.height * 0.56f, card.width, card.height * 0.08f}, ad->unitId, 32 * unit,
          kCream.WithAlpha(0.6f));

    const double left = sim.Countdown();
    const bool rewarded = ad->format == AdFormat::Rewarded || ad->format == AdFormat::RewardedInterstitial;
    std::string status;
    Color statusColor = kCream;
    // The order matters: an earned reward is announced even while the countdown still runs. An ad
    // without a reward that has run out matches no case and shows no status.
    if (rewarded && ad->rewardEarned) {
        status = "Reward earned!";
        statusColor = kLeaf;
    } else if (ad->settings.outcome == ShowOutcome::WaitForScript && left <= 0) {
        status = "Waiting for the viewer";
    } else if (left > 0) {
        // Rounded up, so 0.2 seconds left still reads 1 and the text does not reach 0 before the
        // close button appears.
        const int secs = static_cast<int>(std::ceil(left));
        status = rewarded ? fmt::format("Reward in {} s", secs) : fmt::format("Ad ends in {} s", secs);
    }
    Label(out, {card.x, card.y + card.height * 0.38f, card.width, card.height * 0.14f}, status, 64 * unit, statusColor, true);
    // The countdown bar.
    const double total = std::max(0.001, ad->settings.duration);
    // With 5 seconds in total and 2 left the bar is 0.6 full. The floor on the total avoids a
    // division by zero: a duration of 0 leaves 0 and gives a full bar.
    const float filled = static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0));
    const Rect bar{card.x + card.width * 0.1f, card.y + card.height * 0.30f, card.width * 0.8f, 18 * unit};
    Solid(out, bar, kCream.WithAlpha(0.2f));
    Solid(out, {bar.x, bar.y, bar.width * filled, bar.height}, rewarded ? kLeaf : kCardEdge);
    // The same condition under which TapClose accepts a tap.
    if (left <= 0) {
        const Rect close = CloseButton(static_cast<int>(w), static_cast<int>(h));
        Solid(out, close, kBerry);
        Label(out, close, "Close", 52 * unit, kCream, true);
    }
}

// Only a release can close the ad. One that comes during the countdown is refused by TapClose but
// is still swallowed here.
bool AdOverlay::Pointer(engine::Vec2 screen, bool down) {
    AdSim& sim = AdSim::Get();
    if (!sim.onScreen()) return false;
    if (!down && CloseButton(engine::Screen::width(), engine::Screen::height()).Contains(screen.x, screen.y)) sim.TapClose();
    return true;  // the ad covers the game: nothing below sees the touch
}

// Nor a key: Return under a rewarded video would press the dialog it covers.
bool AdOverlay::TakesKeys() const { return AdSim::Get().onScreen() != nullptr; }

}  // namespace sdk
