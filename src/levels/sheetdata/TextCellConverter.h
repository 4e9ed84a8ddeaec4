#pragma once
// The stock cell converter. An empty text gives nothing; numbers and bools that do not parse
// give 0 / false; "x" is the empty list; other list texts are split at commas.
#include "levels/sheetdata/CellConverter.h"

namespace Puzzle {

class TextCellConverter : public CellConverter {
public:
    std::optional<CellValue> Convert(std::string_view value, const CellType& type) const override;
};

}  // namespace Puzzle
