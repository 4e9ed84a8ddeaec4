#pragma once
// Turns one cell's text into a typed value.
#include <optional>
#include <string_view>

#include "levels/sheetdata/CellType.h"

namespace Puzzle {

class CellConverter {
public:
    virtual ~CellConverter() = default;
    /// The value of `type` written by `value`, or nothing.
    virtual std::optional<CellValue> Convert(std::string_view value, const CellType& type) const = 0;
};

}  // namespace Puzzle
