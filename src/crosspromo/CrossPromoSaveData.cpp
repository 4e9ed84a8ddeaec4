/*
 * Turns the saved promotion record into JSON text and back. Parse gives up at the first entry it
 * cannot read and returns nothing, with the reasons in problems, while a damaged ShownOrder merely
 * comes out shorter or empty. An empty order is left out of the text and read back as empty.
 */
#include "crosspromo/CrossPromoSaveData.h"

#include "data/RecordText.h"

namespace CrossPromotion {

std::string CrossPromoSaveData::ToJsonText() const {
    engine::Json map = engine::Json::object();
    for (const auto& [id, entry] : DicCrossPromo) map[id] = entry.ToJson();
    engine::Json record{{"DicCrossPromo", map}};
    if (!ShownOrder.empty()) record["ShownOrder"] = ShownOrder;
    return record.dump();
}

std::optional<CrossPromoSaveData> CrossPromoSaveData::Parse(const std::string& text, std::vector<std::string>& problems) {
    const auto json = record_text::ParseObject(text, &problems);
    if (!json) return std::nullopt;
    CrossPromoSaveData out;
    // The order only decides what the cache drops first: one that cannot be read is forgotten.
    if (auto order = json->find("ShownOrder"); order != json->end() && order->is_array())
        for (const auto& name : *order)
            if (name.is_string()) out.ShownOrder.push_back(name.get<std::string>());
    auto it = json->find("DicCrossPromo");
    // A record without this member is valid and has no entries; a member of another type rejects
    // the record.
    if (it == json->end()) return out;
    if (!it->is_object()) {
        problems.push_back("member \"DicCrossPromo\" is not an object");
        return std::nullopt;
    }
    for (const auto& [id, value] : it->items()) {
        auto entry = CrossPromoData::FromJson(value, problems);
        if (!entry) return std::nullopt;
        out.DicCrossPromo[id] = std::move(*entry);
    }
    return out;
}

}  // namespace CrossPromotion
