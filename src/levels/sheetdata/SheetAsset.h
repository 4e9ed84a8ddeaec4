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

/// Why a sheet text was not read.
enum class SheetReadError {
    EmptyText,   ///< there was no text (a missing asset)
    NoParser,    ///< the asset was given no parser
    Unreadable,  ///< the parser refused the text; its words are the detail
};

/// What reading a sheet text came to: true when read, else the error and the parser's words,
/// so that the caller (the level catalogue, with a remote text in hand) can say why it refuses it.
class SheetRead {
public:
    SheetRead() = default;
    SheetRead(SheetReadError error, std::string detail) : _error(error), _detail(std::move(detail)) {}
    explicit operator bool() const { return !_error; }
    std::optional<SheetReadError> error() const { return _error; }
    const std::string& detail() const { return _detail; }
    /// For a log line: "it is empty", "it has no parser", "it cannot be read (<detail>)"; "" when read.
    std::string Describe() const;

private:
    std::optional<SheetReadError> _error;
    std::string _detail;
};

class SheetAsset {
public:
    SheetAsset() = default;
    SheetAsset(std::vector<SheetDesc> sheets, std::string cachedJsonData)
        : _sheets(std::move(sheets)), _cachedJsonData(std::move(cachedJsonData)) {}

    /// Keeps the owner and serializer, then reads the cached data.
    SheetRead Init(engine::Ref<engine::Object> parent, std::shared_ptr<const SheetParser> serializer);
    /// Fails for an empty text, with no serializer, or when the text cannot be read (logged).
    SheetRead DeserializeData(const std::string& data);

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
