#include "engine/render/FrameReuse.h"

#include <SDL.h>

#include <cstring>

namespace engine {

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
    if (sameSize && !cachedKeys_.empty() && list.clearColor == cachedClear_ && CommonPrefix(keys_, cachedKeys_) == cachedKeys_.size() &&
        stillSame(cachedKeys_.size())) {
        std::memcpy(target.pixels, cached_->pixels, static_cast<size_t>(target.pitch) * static_cast<size_t>(target.h));
        plan.start = cachedKeys_.size();
    } else {
        plan.snapshotAt = CommonPrefix(keys_, lastKeys_);
    }
    lastKeys_.swap(keys_);
    return plan;
}

void FrameReuse::Snapshot(const DrawList& list, std::size_t count, const SDL_Surface& target) {
    if (!cached_ || cached_->w != target.w || cached_->h != target.h) {
        if (cached_) SDL_FreeSurface(cached_);
        cached_ = SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, target.format->format);
        if (!cached_) return;
    }
    std::memcpy(cached_->pixels, target.pixels, static_cast<size_t>(target.pitch) * static_cast<size_t>(target.h));
    // lastKeys_ already holds this frame's keys.
    cachedKeys_.assign(lastKeys_.begin(), lastKeys_.begin() + static_cast<std::ptrdiff_t>(count));
    cachedClear_ = list.clearColor;
}

bool FrameReuse::Shows(const Sprite* sprite) const {
    for (const auto& k : cachedKeys_)
        if (k.sprite == sprite) return true;
    return false;
}

void FrameReuse::Drop() {
    if (cached_) SDL_FreeSurface(cached_);
    cached_ = nullptr;
    cachedKeys_.clear();
    lastKeys_.clear();
}

}  // namespace engine
