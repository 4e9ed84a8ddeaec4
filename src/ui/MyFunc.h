#pragma once
// Small helpers shared by the screens.
#include <string>
#include <vector>

#include "engine/Runtime.h"

struct MyFunc {
    /// Whole number with "," between groups of three digits: 1234567 -> "1,234,567".
    static std::string FormatMoney(long long value) {
        const bool negative = value < 0;
        // Work on the magnitude as unsigned so the most negative value does not overflow.
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
        std::string digits = std::to_string(magnitude), out;
        const int n = static_cast<int>(digits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) out += ',';
            out += digits[static_cast<size_t>(i)];
        }
        return negative ? "-" + out : out;
    }
    /// In place: each position i from the first swapped with a uniform position in [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(engine::Random::Range(i, count))]);
    }
    /// Moves the last element to the front.
    template <class T>
    static void InsertToBottom(std::vector<T>& list) {
        if (list.size() < 2) return;
        T last = std::move(list.back());
        list.pop_back();
        list.insert(list.begin(), std::move(last));
    }
};
