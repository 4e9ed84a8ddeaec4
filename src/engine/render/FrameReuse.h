#pragma once
// In memory, the start of a frame that did not change since the last one (the background, the
// perches at rest) is kept as a picture: the next frame with the same start begins from it
// instead of drawing those commands again. The start ends at the first text.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Surface;

namespace engine {

class FrameReuse {
public:
    ~FrameReuse() { Drop(); }

    struct Plan {
        std::size_t start = 0;       ///< commands already in the target (0: draw everything)
        std::size_t snapshotAt = 0;  ///< keep the target after this many commands (0: don't)
    };
    /// Decides how this frame begins; a kept start is copied into `target` at once. `stillSame`
    /// says whether the first n commands would still be drawn as they were when kept.
    Plan Begin(const DrawList& list, SDL_Surface& target, const std::function<bool(std::size_t)>& stillSame);
    /// Keeps the target as the start of the list's first `count` commands.
    void Snapshot(const DrawList& list, std::size_t count, const SDL_Surface& target);
    /// Whether the kept start shows the sprite (it is not drawn while reused, but it will be).
    bool Shows(const Sprite* sprite) const;
    /// The target changed within [x0, x1) x [y0, y1) since the kept start was last copied into
    /// it or taken from it: the next reuse copies the kept start back there (and only there).
    void Touched(int x0, int y0, int x1, int y1);
    /// The target may differ anywhere from the kept start.
    void TouchedAll() { touchedAll_ = true; }

    void SetEnabled(bool on) {
        enabled_ = on;
        if (!on) cachedKeys_.clear();
    }
    bool enabled() const { return enabled_; }
    /// Forgets everything kept.
    void Drop();

private:
    struct CommandKey {
        DrawCommand::Kind kind;
        const Sprite* sprite;
        Vec2 corners[4];
        Vec2 uv0, uv1;
        Color color;
        bool operator==(const CommandKey& o) const;
    };
    static std::size_t CommonPrefix(const std::vector<CommandKey>& a, const std::vector<CommandKey>& b);
    void MakeKeys(const DrawList& list);

    std::vector<CommandKey> lastKeys_, keys_, cachedKeys_;
    Color cachedClear_;
    void Untouched(int rows);

    SDL_Surface* cached_ = nullptr;
    bool enabled_ = true;
    // Per row of the target, the columns [touchedLo_, touchedHi_) that may differ from the kept
    // start (empty when lo >= hi); all of it when touchedAll_.
    std::vector<int> touchedLo_, touchedHi_;
    bool touchedAll_ = true;
};

}  // namespace engine
