#pragma once
// JSON through nlohmann-json. Json keeps members in insertion order, which is what stored
// records and assets are written in.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;

/// Whether arrays and objects in the text nest no deeper than maxDepth. Outside text can be
/// checked with this before parsing: writing or copying a parsed value recurses once per level.
inline bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}
}  // namespace engine
