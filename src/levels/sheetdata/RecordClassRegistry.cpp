/*
 * Keeps record classes in one process-wide map; a class already handed out by Find outlives its
 * replacement.
 */
#include "levels/sheetdata/RecordClassRegistry.h"

namespace Puzzle {

RecordClassRegistry& RecordClassRegistry::Instance() {
    static RecordClassRegistry registry;
    return registry;
}

void RecordClassRegistry::Register(RecordClass recordClass) {
    // Copied first because the assignment evaluates its right side, which moves recordClass,
    // before the subscript.
    auto name = recordClass.name;
    classes_[name] = std::make_shared<const RecordClass>(std::move(recordClass));
}

std::shared_ptr<const RecordClass> RecordClassRegistry::Find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

}  // namespace Puzzle
