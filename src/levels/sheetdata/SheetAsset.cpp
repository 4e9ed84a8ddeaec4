/*
 * Turns an asset's cached text into sheet data through a parser supplied at Init, and reports the
 * outcome as a SheetRead, where no error means success. Init stores the parser before it reads,
 * because DeserializeData depends on it.
 */
#include "levels/sheetdata/SheetAsset.h"

namespace Puzzle {

std::string SheetRead::Describe() const {
    if (!_error) return "";
    switch (*_error) {
        case SheetReadError::EmptyText: return "it is empty";
        case SheetReadError::NoParser: return "it has no parser";
        // Leaves the switch for the final return, the one message that carries the parser's
        // detail.
        case SheetReadError::Unreadable: break;
    }
    return "it cannot be read (" + _detail + ")";
}

SheetRead SheetAsset::Init(engine::Ref<engine::Object> parent, std::shared_ptr<const SheetParser> serializer) {
    _parent = std::move(parent);
    _serializer = std::move(serializer);
    return DeserializeData(_cachedJsonData);
}

SheetRead SheetAsset::DeserializeData(const std::string& data) {
    if (data.empty()) return {SheetReadError::EmptyText, ""};
    if (!_serializer) {
        engine::Log::Warning("[QGDAsset] DeserializeData : _serialized is null");
        return {SheetReadError::NoParser, ""};
    }
    std::vector<SheetSerializeDesc> descs;
    descs.reserve(_sheets.size());
    for (const auto& sheet : _sheets) {
        descs.push_back(SheetSerializeDesc::From(sheet));
        // An unknown class is a warning, not a failure, so the other sheets can still be read.
        if (!descs.back().TargetType)
            engine::Log::Warning(fmt::format("[QGDAsset] DeserializeData : no record class named '{}' for sheet '{}'",
                                             sheet.TargetClass(), sheet.SheetName()));
    }
    std::string error;
    auto result = _serializer->Deserialize(descs, data, &error);
    if (!result) {
        engine::Log::Error(fmt::format("[QGDAsset] DeserializeData : cannot read the cached data ({})", error));
        return {SheetReadError::Unreadable, error};
    }
    // Reached after a successful read, so a failed one leaves the earlier data in place.
    _cachedData = std::move(*result);
    return {};
}

}  // namespace Puzzle
