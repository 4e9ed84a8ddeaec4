#pragma once
// A sheet descriptor with its record class resolved; what the serializer works from.
#include <memory>
#include <string>

#include "levels/sheetdata/RecordClassRegistry.h"
#include "levels/sheetdata/SheetDesc.h"

namespace Puzzle {

struct SheetSerializeDesc {
    std::string SheetName;
    /// Null when the descriptor names a class nobody registered; such a sheet reads no rows.
    std::shared_ptr<const RecordClass> TargetType;

    static SheetSerializeDesc From(const SheetDesc& desc) {
        return SheetSerializeDesc{desc.SheetName(), RecordClassRegistry::Instance().Find(desc.TargetClass())};
    }
};

}  // namespace Puzzle
