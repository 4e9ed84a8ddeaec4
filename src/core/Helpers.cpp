/*
 * Groups the digits of a whole number with commas and draws a random string from a list, keeping
 * no state between calls.
 */
#include "core/Helpers.h"

std::string Helpers::FormatMoney(long long amount) {
    const bool negative = amount < 0;
    // The magnitude as unsigned, so the most negative value does not overflow.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (6 left) and i = 4 (3 left).
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string Helpers::RandomValue(const std::vector<std::string>& input) {
    if (input.empty()) return {};
    return input[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(input.size())))];
}
