#pragma once
// Shared steps of the player record readers: the text must be one JSON object.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace record_text {

/// The object, or nothing (with the reason in problems) for text that is not a JSON object.
inline std::optional<engine::Json> ParseObject(std::string_view text, std::vector<std::string>* problems) {
    // A record is two levels deep; anything far deeper is not one of ours.
    if (!engine::JsonDepthWithin(text, 32)) {
        if (problems) problems->push_back("the text nests too deeply");
        return std::nullopt;
    }
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (problems) problems->push_back(json.is_discarded() ? "the text is not JSON" : "the text is not a JSON object");
        return std::nullopt;
    }
    return json;
}

inline void Report(std::vector<std::string>&& found, std::vector<std::string>* problems) {
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
}

}  // namespace record_text
