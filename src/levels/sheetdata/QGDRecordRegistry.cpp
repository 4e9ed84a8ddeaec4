/*
 * Holds one registry for the whole process; registering a name again swaps the map entry, while
 * callers holding the earlier shared pointer keep the old class alive.
 */
#include "levels/sheetdata/QGDRecordRegistry.h"

namespace Puzzle {

QGDRecordRegistry& QGDRecordRegistry::Instance() {
    static QGDRecordRegistry registry;
    return registry;
}

void QGDRecordRegistry::Register(QGDRecordClass recordClass) {
    // Copied first, because the move below may empty recordClass.
    auto name = recordClass.name;
    classes_[name] = std::make_shared<const QGDRecordClass>(std::move(recordClass));
}

std::shared_ptr<const QGDRecordClass> QGDRecordRegistry::Find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

}  // namespace Puzzle
