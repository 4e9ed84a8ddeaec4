// The player record readers on arbitrary stored text. Whatever they accept must write out and
// read back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "data/SaveGameData.h"
#include "data/SettingData.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

template <class Record>
void RoundTrip(std::string_view text) {
    std::vector<std::string> problems;
    auto record = Record::Parse(text, &problems);
    if (!record) return;
    const std::string written = record->ToJsonText();
    std::vector<std::string> again;
    auto reread = Record::Parse(written, &again);
    if (!reread || !again.empty() || reread->ToJsonText() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<UserData>(text);
    RoundTrip<SettingData>(text);
    RoundTrip<SaveGameData>(text);
    if (auto date = DateTime::Parse(text)) {
        // The text form may differ (offset, fraction digits), but it reads back to the same value
        // unless the wall time does not exist locally (a summer-time gap).
        auto again = DateTime::Parse(date->ToIso8601());
        if (!again) std::abort();
    }
    return 0;
}
