// The cell converter: every target type, with the texts that matter (empty, unparsable,
// out of range, the empty-list marker).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "levels/sheetdata/TextCellConverter.h"

namespace {

using Puzzle::TextCellConverter;
using Puzzle::CellType;
using K = CellType::Kind;

// One row of the table: a cell's text, the type it is read as and the result expected. The name
// becomes part of the test's name.
struct Case {
    const char* name;
    std::string text;
    CellType type;
    std::optional<std::string> expected;  // ToText of the value; nothing = no value
};

// The names stand for their positions, so Rows is 0 and Columns is 1. The enum cases below expect
// those numbers as text.
CellType Enum() { return CellType::EnumOf({"Rows", "Columns"}); }

class ConverterTable : public ::testing::TestWithParam<Case> {};

// Compares values through ToText, so one test body serves every target type.
TEST_P(ConverterTable, ConvertsTheCellText) {
    const Case& c = GetParam();
    auto value = TextCellConverter().Convert(c.text, c.type);
    if (!c.expected) {
        // The streamed message is evaluated only when the check fails, which is exactly when there
        // is a value to print.
        EXPECT_FALSE(value.has_value()) << value->ToText();
    } else {
        // Must be fatal, because the next line dereferences the value.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->ToText(), *c.expected);
    }
}

// Empty text gives no value, whereas text that does not parse as a number, or is out of range,
// gives zero: 2147483648 is one above the Int32 maximum and 40000 is above the Int16 maximum of
// 32767. Inside a list an empty piece counts as zero, so "1,,2," has four pieces and reads
// 1,0,2,0. A lone x means an empty list, but in an array it is an ordinary piece that fails to
// parse and gives one zero. The lambda names the tests after the cases, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cells, ConverterTable,
    ::testing::Values(
        Case{"TextAsIs", " a,b ", CellType::Of(K::Text), " a,b "},
        Case{"EmptyTextIsNothing", "", CellType::Of(K::Text), std::nullopt},
        Case{"EmptyIntIsNothing", "", CellType::Of(K::Int32), std::nullopt},
        Case{"EmptyListIsNothing", "", CellType::ListOf(CellType::Of(K::Int32)), std::nullopt},
        Case{"EnumByNameAnyCase", "cOLUMNS", Enum(), "1"},
        Case{"EnumByNumber", "0", Enum(), "0"},
        Case{"EnumUnknownIsNothing", "Diagonal", Enum(), std::nullopt},
        Case{"BoolTrue", " True ", CellType::Of(K::Bool), "true"},
        Case{"BoolOtherTextIsFalse", "yes", CellType::Of(K::Bool), "false"},
        Case{"IntPlain", "42", CellType::Of(K::Int32), "42"},
        Case{"IntSignsAndSpaces", " -7 ", CellType::Of(K::Int32), "-7"},
        Case{"IntPlusSign", "+5", CellType::Of(K::Int32), "5"},
        Case{"IntGarbageIsZero", "12abc", CellType::Of(K::Int32), "0"},
        Case{"IntOverflowIsZero", "2147483648", CellType::Of(K::Int32), "0"},
        Case{"Int16OverflowIsZero", "40000", CellType::Of(K::Int16), "0"},
        Case{"Int64Large", "9223372036854775807", CellType::Of(K::Int64), "9223372036854775807"},
        Case{"UnsignedNegativeIsZero", "-1", CellType::Of(K::UInt32), "0"},
        Case{"UInt64Large", "18446744073709551615", CellType::Of(K::UInt64), "18446744073709551615"},
        Case{"DoubleParses", "1.5", CellType::Of(K::Double), "1.5"},
        Case{"FloatGarbageIsZero", "one", CellType::Of(K::Float), "0"},
        Case{"ListX", "x", CellType::ListOf(CellType::Of(K::Int32)), ""},
        Case{"ListInOrder", "3,3,1,2", CellType::ListOf(CellType::Of(K::Int32)), "3,3,1,2"},
        Case{"ListSingle", "7", CellType::ListOf(CellType::Of(K::Int32)), "7"},
        Case{"ListEmptyPiecesAreZero", "1,,2,", CellType::ListOf(CellType::Of(K::Int32)), "1,0,2,0"},
        Case{"ListOfText", "a,b", CellType::ListOf(CellType::Of(K::Text)), "a,b"},
        Case{"ArrayHasNoEmptyMarker", "x", CellType::ArrayOf(CellType::Of(K::Int32)), "0"},
        Case{"ArraySplits", "4,5", CellType::ArrayOf(CellType::Of(K::Int64)), "4,5"},
        Case{"OtherTypeIsNothing", "1", CellType::Of(K::Other), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
