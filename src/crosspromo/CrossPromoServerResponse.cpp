/*
 * Reads the server's list strictly: one bad entry among those examined rejects the whole answer,
 * so the caller gets no partial list. Problems gather in one vector, and the first of them becomes
 * the error text.
 */
#include "crosspromo/CrossPromoServerResponse.h"

#include <fmt/format.h>

#include "data/JsonFields.h"
#include "data/RecordText.h"
#include "engine/core/Log.h"

namespace CrossPromotion {

std::optional<CrossPromoServerResponse> CrossPromoServerResponse::Parse(const std::string& text, std::string* error) {
    std::vector<std::string> problems;
    auto fail = [&]() -> std::optional<CrossPromoServerResponse> {
        if (error) *error = "unreadable response: " + (problems.empty() ? std::string("?") : problems.front());
        return std::nullopt;
    };
    const auto json = record_text::ParseObject(text, &problems);
    if (!json) return fail();
    CrossPromoServerResponse r;
    json_fields::Read(*json, "success", r.success, problems);
    if (!problems.empty()) return fail();
    // A missing or null list is accepted and leaves data empty.
    if (auto it = json->find("data"); it != json->end() && !it->is_null()) {
        if (!it->is_array()) {
            problems.push_back("member \"data\" is not a list");
            return fail();
        }
        if (it->size() > MAX_ENTRIES)
            engine::Log::Warning(fmt::format("Cross promo list has {} entries; only the first {} are used", it->size(),
                                             MAX_ENTRIES));
        // Of 60 entries, indexes 0 to 49 are parsed; a malformed one at 50 or beyond does not
        // spoil the answer.
        for (size_t i = 0; i < it->size() && i < MAX_ENTRIES; ++i) {
            auto entry = CrossPromoData::FromJson((*it)[i], problems);
            if (!entry) {
                // The index shows which entry was at fault: the third gives "data[2]: <reason>".
                problems.front() = fmt::format("data[{}]: {}", i, problems.front());
                return fail();
            }
            // The download mark is the client's own; whatever the server says about it is ignored.
            entry->download_success = false;
            r.data.push_back(std::move(*entry));
        }
    }
    return r;
}

}  // namespace CrossPromotion
