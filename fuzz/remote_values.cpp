// The remote configuration parsers: the fetched values text, bool and 64-bit int texts, and
// "time_config".
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GameConfig.h"
#include "data/ConfigTable.h"
#include "engine/core/Log.h"
#include "sdk/firebase/RemoteConfig.h"

namespace rc = firebase::remote_config;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// An independent reading of the int rule, to compare with.
std::optional<std::int64_t> ReferenceLong(std::string_view t) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    // from_chars takes a leading '-' but no '+', so one '+' is dropped unless another sign follows
    // it. "+7" reads as 7, while "+-7" and "++7" keep their '+' and are refused below.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // trailing text: "12x" gives 12 with end at the 'x'. A number too big for 64 bits fails
    // through ec.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (rc::ParseLong(text) != ReferenceLong(text)) std::abort();
    const auto b = rc::ParseBoolean(text);
    // Five is the length of "false"; the size is that of the raw text, so surrounding spaces count
    // too.
    if (b && text.size() > 5) std::abort();

    const rc::ConfigValue value("fuzz", std::string(text), rc::ValueSource::RemoteValue);
    try {
        (void)value.BooleanValue();
    } catch (const rc::ConfigValueError&) {
        // The accessor may throw only for text that ParseBoolean refused as well.
        if (b) std::abort();
    }
    // Only ConfigValueError is caught, so another exception type would leave the function and end
    // the run.
    try {
        (void)value.LongValue();
        (void)value.DoubleValue();
    } catch (const rc::ConfigValueError&) {
    }

    std::string error;
    if (auto values = rc::ParseRemoteValues(text, error)) {
        // Every value reads as text; typed reads either parse or throw, never worse.
        for (const auto& [key, v] : *values) {
            const rc::ConfigValue remote(key, v, rc::ValueSource::RemoteValue);
            try {
                (void)remote.LongValue();
            } catch (const rc::ConfigValueError&) {
            }
            try {
                (void)remote.BooleanValue();
            } catch (const rc::ConfigValueError&) {
            }
        }
    } else if (error.empty()) {
        // A refusal has to give its reason.
        std::abort();
    }
    // A message left by ParseRemoteValues would otherwise trip the success check below, or hide a
    // refusal without a reason.
    error.clear();
    if (auto map = config_table::ParseTimeConfig(text, &error)) {
        if (!error.empty()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
