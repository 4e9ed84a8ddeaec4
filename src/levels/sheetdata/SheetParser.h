#pragma once
// Turns cached data into records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/sheetdata/SheetData.h"
#include "levels/sheetdata/SheetSerializeDesc.h"

namespace Puzzle {

class SheetParser {
public:
    virtual ~SheetParser() = default;
    /// The records of every described sheet, or nothing when the data cannot be read (then
    /// `error`, if given, says why).
    virtual std::optional<SheetData> Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                                    std::string_view szData, std::string* error = nullptr) const = 0;
};

}  // namespace Puzzle
