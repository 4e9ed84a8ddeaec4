/*
 * Moves ints, bools, texts, int lists and int maps between JSON and record fields, reporting bad
 * input as text instead of throwing. The Read overloads are chosen by the field's type, and the
 * list and map readers pass each element through the int overload, so one range rule covers them
 * all. Both collect into a local container first and touch the caller's field only when every
 * element was good. WriteIntMap produces the form that ReadIntMap accepts.
 */
#pragma once
// Reading record members from JSON: a member that is present and of the right type fills the
// field; a missing member leaves it alone; a member of the wrong type leaves it alone and adds a
// problem to the list. Ints must be integral JSON numbers inside the 32-bit range.
#include <climits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Json.h"

namespace json_fields {

using Problems = std::vector<std::string>;

inline void Read(const engine::Json& obj, const char* name, int& field, Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (it->is_number_integer()) {
        // The parser holds non-negative integers as unsigned, so each signedness is compared in
        // its own type before narrowing. 3000000000 lands here, exceeds INT_MAX and falls through
        // to the problem below; 2.0 is a floating-point number and fails the integer test above.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(INT_MAX)) {
                field = static_cast<int>(v);
                return;
            }
        } else {
            const auto v = it->get<std::int64_t>();
            if (v >= INT_MIN && v <= INT_MAX) {
                field = static_cast<int>(v);
                return;
            }
        }
    }
    problems.push_back(fmt::format("member \"{}\" is not a 32-bit integer: {}", name, it->dump()));
}

inline void Read(const engine::Json& obj, const char* name, bool& field, Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    // No conversion from numbers: a stored 0 or 1 is reported and the field keeps its value.
    if (it->is_boolean()) {
        field = it->get<bool>();
        return;
    }
    problems.push_back(fmt::format("member \"{}\" is not a bool: {}", name, it->dump()));
}

inline void Read(const engine::Json& obj, const char* name, std::string& field, Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
        return;
    }
    problems.push_back(fmt::format("member \"{}\" is not a text: {}", name, it->dump()));
}

/// A JSON array of 32-bit integers; replaces the whole list.
inline void Read(const engine::Json& obj, const char* name, std::vector<int>& field, Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (it->is_array()) {
        std::vector<int> values;
        values.reserve(it->size());
        Problems inner;
        for (const auto& item : *it) {
            int v = 0;
            engine::Json wrap = engine::Json::object();
            // The int overload looks a member up by name, so the element is wrapped in a
            // one-member object. Its message would name "v", so inner serves only as a failure
            // flag and the caller gets one problem for the whole list.
            wrap["v"] = item;
            Read(wrap, "v", v, inner);
            if (!inner.empty()) break;
            values.push_back(v);
        }
        if (inner.empty()) {
            // [1,"a",3] stops at "a" and leaves the old list whole, while an empty array does
            // replace it with an empty list.
            field = std::move(values);
            return;
        }
    }
    problems.push_back(fmt::format("member \"{}\" is not a list of 32-bit integers: {}", name, it->dump()));
}

/// Decimal member names to ints ({"4":2}); fills `map` (entries read before a bad one stay out).
template <class Map>
inline void ReadIntMap(const engine::Json& obj, const char* name, Map& map, Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (it->is_object()) {
        Map values;
        bool ok = true;
        for (const auto& [k, v] : it->items()) {
            int key = 0;
            size_t used = 0;
            try {
                const long parsed = std::stol(k, &used, 10);
                // stol stops at the first non-digit and also skips leading blanks and a plus sign.
                // Comparing used with the length rejects "4x", and the first-character test
                // rejects " 4" and "+4". Text with no digits or beyond long makes stol throw,
                // which ends in the same catch.
                if (used != k.size() || parsed < INT_MIN || parsed > INT_MAX || k.empty() ||
                    !(k[0] == '-' || (k[0] >= '0' && k[0] <= '9')))
                    throw std::invalid_argument(k);
                key = static_cast<int>(parsed);
            } catch (const std::exception&) {
                ok = false;
                break;
            }
            int value = 0;
            Problems inner;
            engine::Json wrap = engine::Json::object();
            wrap["v"] = v;
            Read(wrap, "v", value, inner);
            if (!inner.empty()) {
                ok = false;
                break;
            }
            // Different names can give the same id, such as "4" and "04"; the one visited later
            // wins.
            values.insert_or_assign(key, value);
        }
        if (ok) {
            // Merges rather than replaces: a map holding 0:1 that reads {"4":2} ends with both
            // entries, and an id present on both sides takes the stored value.
            for (const auto& [k, v] : values) map.insert_or_assign(k, v);
            return;
        }
    }
    problems.push_back(fmt::format("member \"{}\" is not a map of decimal ids to integers: {}", name, it->dump()));
}

template <class Map>
inline engine::Json WriteIntMap(const Map& map) {
    // Starting from an object makes an empty map come out as {} and not null, which ReadIntMap
    // would report.
    engine::Json obj = engine::Json::object();
    for (const auto& [k, v] : map) obj[std::to_string(k)] = v;
    return obj;
}

}  // namespace json_fields
