#pragma once
// Small helpers shared by the screens and the board: money text, in-place shuffles, stack and
// list utilities.
#include <algorithm>
#include <cstddef>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

struct Helpers {
    /// Whole number with "," between groups of three digits: 1234567 -> "1,234,567".
    static std::string FormatMoney(long long amount);

    /// In place: each position i from the first swapped with a uniform position in [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Range(i, count);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    /// Puts the item at the bottom of the stack, the others keeping their order.
    template <class T>
    static void InsertToBottom(std::stack<T>& stack, T item) {
        RecursiveStack(stack, std::move(item));
    }

    /// Empty: push the item; else pop the top, recurse, push the top back. Depth is the stack's
    /// size, which the game keeps to a branch's four birds.
    template <class T>
    static std::stack<T>& RecursiveStack(std::stack<T>& stack, T item) {
        if (stack.empty()) {
            stack.push(std::move(item));
            return stack;
        }
        T top = std::move(stack.top());
        stack.pop();
        RecursiveStack(stack, std::move(item));
        stack.push(std::move(top));
        return stack;
    }

    /// Consecutive chunks of nSize items, the last one shorter; nothing for nSize <= 0.
    template <class T>
    static std::vector<std::vector<T>> Split(const std::vector<T>& list, int nSize) {
        std::vector<std::vector<T>> out;
        if (nSize <= 0) return out;
        for (size_t i = 0; i < list.size(); i += static_cast<size_t>(nSize)) {
            const size_t end = std::min(list.size(), i + static_cast<size_t>(nSize));
            out.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return out;
    }

    /// A uniformly drawn element; the empty string for an empty list.
    static std::string RandomValue(const std::vector<std::string>& input);
};
