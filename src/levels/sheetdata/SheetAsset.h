#pragma once
// A packaged sheet data object: the text of one spreadsheet (cached data) plus the sheets it
// holds, turned into typed records on demand. The cached data can be swapped at run time (the
// level catalogue does so for remote level sets); records change only at the next
// Init/DeserializeData, and a read that fails leaves the records as they were.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "levels/sheetdata/SheetParser.h"
#include "levels/sheetdata/SheetDesc.h"

namespace Puzzle {

class SheetAsset {
public:
    SheetAsset() = default;
    SheetAsset(std::vector<SheetDesc> sheets, std::string cachedJsonData)
        : _sheets(std::move(sheets)), _cachedJsonData(std::move(cachedJsonData)) {}

    /// Keeps the owner and serializer, then reads the cached data.
    bool Init(engine::Ref<engine::Object> parent, std::shared_ptr<const SheetParser> serializer);
    /// False for an empty text, with no serializer, or when the text cannot be read (logged).
    bool DeserializeData(const std::string& data);

    /// The records of a sheet in row order; empty (with a warning) when the sheet is missing.
    template <class T>
    std::vector<T> GetSheet(const std::string& sheet) const {
        std::vector<T> out;
        if (!_cachedData) return out;
        const SheetRows* rows = _cachedData->Find(sheet);
        if (!rows) {
            engine::Log::Warning(fmt::format("[QGDAsset] GetSheet : Cannot to find '{}' in cached data ...", sheet));
            return out;
        }
        out.reserve(rows->size());
        for (const auto& [id, record] : rows->rows())
            if (const auto* typed = dynamic_cast<const T*>(record.get())) out.push_back(*typed);
        return out;
    }

    const std::vector<SheetDesc>& Sheets() const { return _sheets; }
    const std::string& CachedJsonData() const { return _cachedJsonData; }
    void SetCachedJsonData(std::string data) { _cachedJsonData = std::move(data); }
    /// The records by sheet and row id; nothing before the first successful read.
    const std::optional<SheetData>& CachedData() const { return _cachedData; }
    engine::Object* Parent() const { return _parent.get(); }

private:
    std::vector<SheetDesc> _sheets;
    std::string _cachedJsonData;
    std::optional<SheetData> _cachedData;
    engine::Ref<engine::Object> _parent;
    std::shared_ptr<const SheetParser> _serializer;
};

}  // namespace Puzzle
