/*
 * Writes the promotion record as JSON text and reads it back, one entry per package id. Reading is
 * all or nothing.
 */
#include "crosspromo/CrossPromoSaveData.h"

#include "data/RecordText.h"

namespace ISPlugins::CrossPromo {

std::string CrossPromoSaveData::ToJsonText() const {
    engine::Json map = engine::Json::object();
    for (const auto& [id, entry] : DicCrossPromo) map[id] = entry.ToJson();
    return engine::Json{{"DicCrossPromo", map}}.dump();
}

std::optional<CrossPromoSaveData> CrossPromoSaveData::Parse(const std::string& text, std::vector<std::string>& problems) {
    const auto json = record_text::ParseObject(text, &problems);
    if (!json) return std::nullopt;
    CrossPromoSaveData out;
    auto it = json->find("DicCrossPromo");
    // A record without the member counts as empty, not as broken.
    if (it == json->end()) return out;
    if (!it->is_object()) {
        problems.push_back("member \"DicCrossPromo\" is not an object");
        return std::nullopt;
    }
    for (const auto& [id, value] : it->items()) {
        auto entry = CrossPromoData::FromJson(value, problems);
        // One unreadable entry refuses the whole record. The map key comes from the member name,
        // not from the entry's package_name.
        if (!entry) return std::nullopt;
        out.DicCrossPromo[id] = std::move(*entry);
    }
    return out;
}

}  // namespace ISPlugins::CrossPromo
