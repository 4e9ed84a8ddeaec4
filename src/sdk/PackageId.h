#pragma once
// Application package ids as the platforms write them: dotted identifiers of letters, digits and
// '_' ("com.example.app_2"). Ids come from the promotion server and end up in addresses handed
// to the system, so anything else is refused.
#include <string_view>

namespace sdk {

inline bool IsPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    bool segmentStart = true;
    for (const char c : id) {
        if (c == '.') {
            if (segmentStart) return false;  // empty segment: ".a", "a..b"
            segmentStart = true;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
        segmentStart = false;
    }
    return !segmentStart;  // no trailing '.'
}

}  // namespace sdk
