/*
 * Avoids redrawing the unchanged start of a frame by keeping a copy of its pixels. Begin compares
 * the leading commands with the kept ones: on a match it restores the pixels and reports how many
 * commands they cover, otherwise it proposes where to take a new copy. Snapshot takes that copy,
 * and Touched records what is drawn over it afterwards, which Begin relies on to restore only
 * those spans.
 */
#include "engine/render/FrameReuse.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

// The source component is not part of the key, so the same quad from another component still
// matches.
bool FrameReuse::CommandKey::operator==(const CommandKey& o) const {
    if (kind != o.kind || sprite != o.sprite || !(uv0 == o.uv0) || !(uv1 == o.uv1) || !(color == o.color)) return false;
    for (int i = 0; i < 4; ++i)
        if (!(corners[i] == o.corners[i])) return false;
    return true;
}

std::size_t FrameReuse::CommonPrefix(const std::vector<CommandKey>& a, const std::vector<CommandKey>& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

void FrameReuse::MakeKeys(const DrawList& list) {
    keys_.clear();
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Text) break;  // texts end the cacheable start
        keys_.push_back({c.kind, c.sprite, {c.corners[0], c.corners[1], c.corners[2], c.corners[3]}, c.uv0, c.uv1, c.color});
    }
}

FrameReuse::Plan FrameReuse::Begin(const DrawList& list, SDL_Surface& target, const std::function<bool(std::size_t)>& stillSame) {
    Plan plan;
    if (!enabled_) return plan;
    MakeKeys(list);
    const bool sameSize = cached_ && cached_->w == target.w && cached_->h == target.h;
    // The kept start must match in full, since its pixels already contain all of its commands;
    // extra commands after it do no harm. stillSame is asked last, only once the keys agree.
    if (sameSize && !cachedKeys_.empty() && list.clearColor == cachedClear_ && CommonPrefix(keys_, cachedKeys_) == cachedKeys_.size() &&
        stillSame(cachedKeys_.size())) {
        if (touchedAll_ || touchedLo_.size() != static_cast<size_t>(target.h)) {
            std::memcpy(target.pixels, cached_->pixels, static_cast<size_t>(target.pitch) * static_cast<size_t>(target.h));
        } else {
            // Only the rows' parts drawn over since: the rest of the target still is the kept start.
            for (int y = 0; y < target.h; ++y) {
                const int lo = touchedLo_[static_cast<size_t>(y)], hi = std::min(touchedHi_[static_cast<size_t>(y)], target.w);
                if (lo >= hi) continue;
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(target.pitch) + static_cast<size_t>(lo) * 4;
                std::memcpy(static_cast<char*>(target.pixels) + at, static_cast<const char*>(cached_->pixels) + at,
                            static_cast<size_t>(hi - lo) * 4);
            }
        }
        Untouched(target.h);
        plan.start = cachedKeys_.size();
    } else {
        // The stretch shared with the previous frame is the candidate for keeping; it is 0 when
        // the first command differs.
        plan.snapshotAt = CommonPrefix(keys_, lastKeys_);
    }
    lastKeys_.swap(keys_);
    return plan;
}

// Needs Begin to have run for the same list, and count must not exceed the keys it made.
void FrameReuse::Snapshot(const DrawList& list, std::size_t count, const SDL_Surface& target) {
    if (!cached_ || cached_->w != target.w || cached_->h != target.h) {
        if (cached_) SDL_FreeSurface(cached_);
        cached_ = SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, target.format->format);
        // With cached_ null, Begin finds no match, so frames are simply drawn in full.
        if (!cached_) return;
    }
    std::memcpy(cached_->pixels, target.pixels, static_cast<size_t>(target.pitch) * static_cast<size_t>(target.h));
    Untouched(target.h);
    // lastKeys_ already holds this frame's keys.
    cachedKeys_.assign(lastKeys_.begin(), lastKeys_.begin() + static_cast<std::ptrdiff_t>(count));
    cachedClear_ = list.clearColor;
}

bool FrameReuse::Shows(const Sprite* sprite) const {
    for (const auto& k : cachedKeys_)
        if (k.sprite == sprite) return true;
    return false;
}

void FrameReuse::Untouched(int rows) {
    touchedAll_ = false;
    // An empty span per row: lo lies beyond hi, so Begin skips the row until Touched widens it.
    touchedLo_.assign(static_cast<size_t>(rows), 1 << 30);
    touchedHi_.assign(static_cast<size_t>(rows), 0);
}

// x1 and y1 are exclusive. Each row keeps a single span, so touching 10 to 20 and then 50 to 60
// marks 10 to 60.
void FrameReuse::Touched(int x0, int y0, int x1, int y1) {
    if (touchedAll_) return;
    const int rows = static_cast<int>(touchedLo_.size());
    y0 = std::max(y0, 0);
    y1 = std::min(y1, rows);
    x0 = std::max(x0, 0);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        int& lo = touchedLo_[static_cast<size_t>(y)];
        int& hi = touchedHi_[static_cast<size_t>(y)];
        lo = std::min(lo, x0);
        hi = std::max(hi, x1);
    }
}

void FrameReuse::Drop() {
    // No spans are tracked from here until Snapshot makes a new copy and resets them.
    touchedAll_ = true;
    if (cached_) SDL_FreeSurface(cached_);
    cached_ = nullptr;
    cachedKeys_.clear();
    lastKeys_.clear();
}

}  // namespace engine
