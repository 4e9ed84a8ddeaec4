/*
 * Turns the text of one cell into a CellValue of the kind its CellType asks for, and turns a
 * CellValue back into text. Convert branches on the kind; numbers go through parse helpers that
 * trim blanks and accept a text only when all of it is used, and list cells call Convert again for
 * their pieces. Integers are stored in 64 bits whatever their kind, so the kind's width only
 * limits the range accepted. Nothing is kept between calls.
 */
#include "levels/sheetdata/TextCellConverter.h"

#include <cctype>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Chars.h"

namespace Puzzle {

// std::visit picks the overload for the alternative held, and lists recurse. Nesting leaves no
// trace in the text: a list of 1 and the list 2, 3 gives "1,2,3".
std::string CellValue::ToText() const {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(std::uint64_t u) const { return std::to_string(u); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const List& l) const {
            std::string out;
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                out += l[i].ToText();
            }
            return out;
        }
    };
    return std::visit(Visitor{}, v);
}

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Takes one decimal number with optional blanks and plus sign: " +12 " gives 12. Out of range
// counts as failure, so "40000" gives nothing as an int16.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars takes no sign for unsigned types; "-0" is still zero.
    if constexpr (std::is_unsigned_v<T>) {
        if (!text.empty() && text.front() == '-') {
            auto rest = text.substr(1);
            // "-00" passes as zero; a lone "-" and "-5" do not.
            if (!rest.empty() && rest.find_first_not_of('0') == std::string_view::npos) return T{0};
            return std::nullopt;
        }
    }
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Stopping early is a failure: "3.7" halts at the point, so an Int32 cell holding it becomes
    // 0, not 3.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return out;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T out{};
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return out;
}

// Uses the same alternative Convert would store for the kind, so all items of a list stay alike.
CellValue DefaultOf(const CellType& type) {
    using K = CellType::Kind;
    switch (type.kind) {
    case K::Bool: return {false};
    case K::Int16: case K::Int32: case K::Int64: case K::Enum: return {std::int64_t{0}};
    case K::UInt16: case K::UInt32: case K::UInt64: return {std::uint64_t{0}};
    case K::Float: case K::Double: return {0.0};
    case K::List: case K::Array: return {CellValue::List{}};
    case K::Text: case K::Other: break;
    }
    return {std::string{}};
}

// The argument's type settles which alternative `v` holds, so callers widen to 64 bits or double
// first.
template <class T>
std::optional<CellValue> Some(T&& value) {
    std::optional<CellValue> out(std::in_place);
    out->v = std::forward<T>(value);
    return out;
}

}  // namespace

std::optional<CellValue> TextCellConverter::Convert(std::string_view value, const CellType& type) const {
    using K = CellType::Kind;
    // Tested before trimming: a text of blanks goes on, and becomes 0 as a number or stays as it
    // is as Text.
    if (value.empty()) return std::nullopt;
    switch (type.kind) {
    case K::Text: return Some(std::string(value));
    case K::Enum: {
        auto name = Trim(value);
        for (std::size_t i = 0; i < type.enumNames.size(); ++i) {
            // Names win over numbers. A name beyond the end of enumValues stands for its own
            // index.
            if (EqualsIgnoreCase(name, type.enumNames[i]))
                return Some(i < type.enumValues.size() ? type.enumValues[i] : static_cast<std::int64_t>(i));
        }
        if (auto n = ParseInteger<std::int64_t>(value)) return Some(*n);
        return std::nullopt;
    }
    case K::Bool: {
        auto t = Trim(value);
        // Any other text is false, "1" and "yes" included.
        return Some(EqualsIgnoreCase(t, "true"));
    }
    case K::Int16: return Some(std::int64_t{ParseInteger<std::int16_t>(value).value_or(0)});
    case K::Int32: return Some(std::int64_t{ParseInteger<std::int32_t>(value).value_or(0)});
    case K::Int64: return Some(ParseInteger<std::int64_t>(value).value_or(0));
    case K::UInt16: return Some(std::uint64_t{ParseInteger<std::uint16_t>(value).value_or(0)});
    case K::UInt32: return Some(std::uint64_t{ParseInteger<std::uint32_t>(value).value_or(0)});
    case K::UInt64: return Some(ParseInteger<std::uint64_t>(value).value_or(0));
    // Parsed as float, then widened, so "0.1" is stored as about 0.10000000149.
    case K::Float: return Some(double{ParseReal<float>(value).value_or(0.0f)});
    case K::Double: return Some(ParseReal<double>(value).value_or(0.0));
    case K::List:
    case K::Array: {
        CellValue::List items;
        if (!type.element) return std::nullopt;
        // An Array has no such marker: its "x" is converted as a single element.
        if (type.kind == K::List && value == "x") return Some(std::move(items));
        std::size_t start = 0;
        while (true) {
            // For Int32 elements, "1,,3" gives 1, 0, 3 and "5," gives 5, 0.
            std::size_t comma = value.find(',', start);
            auto piece = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // A piece that gives nothing (",," or a trailing comma) stands as the element's default.
            items.push_back(Convert(piece, *type.element).value_or(DefaultOf(*type.element)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return Some(std::move(items));
    }
    case K::Other: break;
    }
    return std::nullopt;
}

}  // namespace Puzzle
