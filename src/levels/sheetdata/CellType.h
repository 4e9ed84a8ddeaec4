#pragma once
// What a record member holds, as far as the sheet reader cares: the target type a cell text is
// converted to, and the converted value. Record classes describe their members with these
// instead of run-time reflection.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Puzzle {

struct CellType {
    enum class Kind { Text, Enum, Bool, Int16, Int32, Int64, UInt16, UInt32, UInt64, Float, Double, List, Array, Other };

    Kind kind = Kind::Other;
    /// Enumerations: member names by value (value = position unless enumValues says otherwise).
    std::vector<std::string> enumNames;
    std::vector<std::int64_t> enumValues;
    /// Lists and arrays: the element type.
    std::shared_ptr<const CellType> element;

    static CellType Of(Kind k) { return CellType{k, {}, {}, nullptr}; }
    static CellType ListOf(CellType e) { return CellType{Kind::List, {}, {}, std::make_shared<const CellType>(std::move(e))}; }
    static CellType ArrayOf(CellType e) { return CellType{Kind::Array, {}, {}, std::make_shared<const CellType>(std::move(e))}; }
    static CellType EnumOf(std::vector<std::string> names, std::vector<std::int64_t> values = {}) {
        return CellType{Kind::Enum, std::move(names), std::move(values), nullptr};
    }
};

/// A converted cell. Integers of every width travel as int64/uint64, reals as double, an
/// enumeration as its numeric value, lists and arrays as a vector of their elements.
struct CellValue {
    using List = std::vector<CellValue>;
    std::variant<std::string, bool, std::int64_t, std::uint64_t, double, List> v;

    /// The text form used for row ids ("3", "true", "1.5", lists joined by commas).
    std::string ToText() const;
};

}  // namespace Puzzle
