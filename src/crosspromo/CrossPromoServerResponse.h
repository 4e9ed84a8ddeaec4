#pragma once
// The server's answer to the promotion list request: {"success": bool, "data": [entries]}, the
// entries in display order.
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoData.h"

namespace CrossPromotion {

struct CrossPromoServerResponse {
    bool success = false;
    std::vector<CrossPromoData> data;

    /// The most entries taken from one answer; the rest are ignored.
    static constexpr size_t MAX_ENTRIES = 50;

    /// Nothing (reason in *error) for text that is not such an object or has a member of the
    /// wrong type anywhere.
    static std::optional<CrossPromoServerResponse> Parse(const std::string& text, std::string* error);
};

}  // namespace CrossPromotion
