#pragma once
// The stock cell converter. An empty text gives nothing; numbers and bools that do not parse
// give 0 / false; "x" is the empty list; other list texts are split at commas.
#include "levels/sheetdata/IQGDConverter.h"

namespace Puzzle {

class QGDConverterAOT : public IQGDConverter {
public:
    std::optional<QGDValue> Convert(std::string_view value, const QGDType& type) const override;
};

}  // namespace Puzzle
