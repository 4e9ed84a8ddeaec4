#pragma once
// std::from_chars for every arithmetic type. The web build's library parses only integers with
// it; there, reals go through FromCharsC: strtold in the "C" locale with from_chars' rules
// kept (no leading space or '+', no hexadecimal prefix read, the end of what was read, a value out of
// the type's range reported as such).
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
std::from_chars_result FromCharsC(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    // strtold would read "0x10" as sixteen; from_chars reads the 0 and stops at the x.
    std::string text(first, last);
    text = text.substr(0, text.find_first_of("xX"));
    const bool refused = text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r' ||
                         text[0] == '\f' || text[0] == '\v' || text[0] == '+';
    if (refused) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    const bool finite = parsed == parsed && parsed != kInf && parsed != -kInf;
    const long double largest = static_cast<long double>(std::numeric_limits<T>::max());
    if (errno == ERANGE || (finite && (parsed > largest || parsed < -largest))) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, std::errc{}};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) return FromCharsC(first, last, value);
    else return std::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
