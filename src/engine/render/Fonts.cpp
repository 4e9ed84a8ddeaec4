/*
 * Searches the disk for the regular and bold font files and remembers both paths for the rest of
 * the process.
 */
#include "engine/render/Fonts.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string FindFont(bool bold) {
    namespace fs = std::filesystem;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    if (const char* env = std::getenv("ROOST_FONT_DIR"); env && *env) {
        const fs::path p = fs::path(env) / name;
        if (fs::is_regular_file(p)) return p.string();
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
        const fs::path p = fs::path(dir) / name;
        // The error code overload keeps an unreadable folder from throwing, so the search goes on.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    // Another layout of the font folders: look for the file anywhere under them.
    std::error_code ec;
    // An error sets ec and ends the walk, which then gives an empty path.
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == name) return it->path().string();
    return {};
}
}  // namespace

std::string Fonts::Path(bool bold) {
    // Both weights are searched on the first call, whichever is asked for; later changes to
    // ROOST_FONT_DIR have no effect.
    static const std::string regular = FindFont(false), heavy = FindFont(true);
    return bold ? heavy : regular;
}

}  // namespace engine
