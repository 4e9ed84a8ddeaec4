// The tutorial file reader on arbitrary text: it never throws or crashes, and whatever it accepts
// is a tutorial that can run (a name, a level, at least one task of a known kind).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tutorial/TutorialFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto content = Tutorial::ParseTutorialFile(text);
    const auto& kinds = Tutorial::TaskKinds();
    const auto& levels = Tutorial::ConfigLevelNames();
    for (const auto& t : content.tutorials) {
        if (t.name.empty() || t.tasks.empty()) std::abort();
        if (t.levelFrom.empty() ? t.level < 1 : std::find(levels.begin(), levels.end(), t.levelFrom) == levels.end())
            std::abort();
        for (const auto& task : t.tasks)
            if (task.name.empty() || std::find(kinds.begin(), kinds.end(), task.kind) == kinds.end()) std::abort();
    }
    return 0;
}
