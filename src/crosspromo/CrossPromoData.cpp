/*
 * Converts a promotion entry to and from JSON under the same member names, so FromJson can read
 * back what ToJson wrote.
 */
#include "crosspromo/CrossPromoData.h"

#include "data/JsonFields.h"

namespace CrossPromotion {

engine::Json CrossPromoData::ToJson() const {
    return engine::Json{{"url_asset", url_asset}, {"package_name", package_name}, {"type", type},
                        {"v", v},                 {"unique_hash", unique_hash},   {"download_success", download_success}};
}

std::optional<CrossPromoData> CrossPromoData::FromJson(const engine::Json& json, std::vector<std::string>& problems) {
    if (!json.is_object()) {
        problems.push_back("an entry is not a JSON object: " + json.dump().substr(0, 200));
        return std::nullopt;
    }
    // The list may already hold messages about earlier entries, so failure is judged by growth: 2
    // before and 3 after refuses this entry.
    const size_t before = problems.size();
    CrossPromoData d;
    json_fields::Read(json, "url_asset", d.url_asset, problems);
    json_fields::Read(json, "package_name", d.package_name, problems);
    json_fields::Read(json, "type", d.type, problems);
    json_fields::Read(json, "v", d.v, problems);
    json_fields::Read(json, "unique_hash", d.unique_hash, problems);
    json_fields::Read(json, "download_success", d.download_success, problems);
    // Tested after the last read, so problems with several members can be reported together.
    if (problems.size() != before) return std::nullopt;
    return d;
}

}  // namespace CrossPromotion
