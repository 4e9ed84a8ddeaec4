#pragma once
// Turns one cell's text into a typed value.
#include <optional>
#include <string_view>

#include "levels/sheetdata/QGDType.h"

namespace Puzzle {

class IQGDConverter {
public:
    virtual ~IQGDConverter() = default;
    /// The value of `type` written by `value`, or nothing.
    virtual std::optional<QGDValue> Convert(std::string_view value, const QGDType& type) const = 0;
};

}  // namespace Puzzle
