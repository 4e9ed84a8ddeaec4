#pragma once
// Reads the cached data format: a JSON object whose members are sheets, each an array of row
// objects whose members are cells. Rows are matched to record members by exact name; a row's id
// is its "id" member (any letter case) when the record has one and it is not empty, else its
// position. Data that is not an object of arrays, a row that is not an object, or a repeated
// row id in one sheet fails the whole read.
#include <memory>

#include "levels/sheetdata/CellConverter.h"
#include "levels/sheetdata/SheetParser.h"

namespace Puzzle {

class JsonSheetParser : public SheetParser {
public:
    explicit JsonSheetParser(std::shared_ptr<const CellConverter> converter) : _converter(std::move(converter)) {}

    std::optional<SheetData> Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc, std::string_view szData,
                                            std::string* error = nullptr) const override;

private:
    std::shared_ptr<const CellConverter> _converter;
};

}  // namespace Puzzle
