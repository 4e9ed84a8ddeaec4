#pragma once
#include "data/UnlockType.h"

namespace Components {

/// The price of a shop item: gems for Gold, videos to watch for Video.
struct UnlockRequirement {
    UnlockType type = UnlockType::Gold;
    int value = 0;

    UnlockRequirement() = default;
    UnlockRequirement(UnlockType type_, int value_) : type(type_), value(value_) {}
    bool operator==(const UnlockRequirement&) const = default;
};

}  // namespace Components
