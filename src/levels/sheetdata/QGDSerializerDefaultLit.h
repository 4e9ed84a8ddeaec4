#pragma once
// Reads the cached data format: a JSON object whose members are sheets, each an array of row
// objects whose members are cells. Rows are matched to record members by exact name; a row's id
// is its "id" member (any letter case) when the record has one and it is not empty, else its
// position. Data that is not an object of arrays, a row that is not an object, or a repeated
// row id in one sheet fails the whole read.
#include <memory>

#include "levels/sheetdata/IQGDConverter.h"
#include "levels/sheetdata/IQGDSerializer.h"

namespace Puzzle {

class QGDSerializerDefaultLit : public IQGDSerializer {
public:
    explicit QGDSerializerDefaultLit(std::shared_ptr<const IQGDConverter> converter) : _converter(std::move(converter)) {}

    std::optional<QGDSheetData> Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc, std::string_view szData,
                                            std::string* error = nullptr) const override;

private:
    std::shared_ptr<const IQGDConverter> _converter;
};

}  // namespace Puzzle
