#pragma once
// The client's saved promotion state, stored as {"DicCrossPromo": {package id: entry, ...},
// "ShownOrder": [cache name, ...]}: per promoted application the last known entry with its cache
// name and download mark, and the cached media in the order they were last shown on a tile, the
// longest ago first (the cache drops those first). It is also the index of the media cache.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoData.h"

namespace CrossPromotion {

struct CrossPromoSaveData {
    std::map<std::string, CrossPromoData> DicCrossPromo;
    /// Cache names, least recently shown first.
    std::vector<std::string> ShownOrder;

    std::string ToJsonText() const;
    /// Nothing (reasons in problems) for text that is not such a record.
    static std::optional<CrossPromoSaveData> Parse(const std::string& text, std::vector<std::string>& problems);
};

}  // namespace CrossPromotion
