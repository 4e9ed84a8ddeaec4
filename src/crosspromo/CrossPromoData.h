#pragma once
// One promoted application as the server sends it and as the client stores it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace CrossPromotion {

struct CrossPromoData {
    /// Address of the media file (image or video).
    std::string url_asset;
    /// The promoted application's package id: the key of the saved record.
    std::string package_name;
    /// 0 = image, 1 = video.
    int type = 0;
    /// A higher value than the saved one means the media changed.
    int v = 0;
    /// The media file's name in the cache; always made by the client, never taken from outside.
    std::string unique_hash;
    /// The media file for this entry has arrived.
    bool download_success = false;

    static constexpr int TYPE_IMAGE = 0;
    static constexpr int TYPE_VIDEO = 1;

    engine::Json ToJson() const;
    /// Members matched by name; missing ones keep their defaults, a member of the wrong type is
    /// a problem (listed) and the entry is refused.
    static std::optional<CrossPromoData> FromJson(const engine::Json& json, std::vector<std::string>& problems);
};

}  // namespace CrossPromotion
