#pragma once
// The font texts are set in: DejaVu Sans, looked up once in ROOST_FONT_DIR, then in the usual
// font folders of the system.
#include <string>

namespace engine {

struct Fonts {
    /// The font file found at the first call ("" when none: texts are then skipped).
    static std::string Path(bool bold = false);
};

}  // namespace engine
