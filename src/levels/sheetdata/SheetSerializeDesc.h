#pragma once
// A sheet descriptor with its record class resolved; what the serializer works from.
#include <memory>
#include <string>

#include "levels/sheetdata/QGDRecordRegistry.h"
#include "levels/sheetdata/QGDSheetDesc.h"

namespace Puzzle {

struct SheetSerializeDesc {
    std::string SheetName;
    /// Null when the descriptor names a class nobody registered; such a sheet reads no rows.
    std::shared_ptr<const QGDRecordClass> TargetType;

    static SheetSerializeDesc From(const QGDSheetDesc& desc) {
        return SheetSerializeDesc{desc.SheetName(), QGDRecordRegistry::Instance().Find(desc.TargetClass())};
    }
};

}  // namespace Puzzle
