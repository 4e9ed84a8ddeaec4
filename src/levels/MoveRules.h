#pragma once
// The rule book of a move, read by the board, the solver and the level tool alike so that
// they cannot drift apart. A tap-move flies the top run of one branch onto an empty branch or
// onto the same colour, bird by bird while it fits. Under the classic rule a branch that
// becomes four of one colour flies away (and is empty afterwards); under the challenge rule it
// stays, full and no longer selectable. A level is won when every branch is empty or four of
// one colour.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "levels/LevelData.h"

namespace Puzzle {

/// The two series differ only in what a branch of four of one colour does.
enum class SolveRule { Classic = 0, Challenge = 1 };

struct MoveRules {
    static constexpr int STACK_SIZE = 4;
    static constexpr int MAX_BRANCHES = 12;

    /// What the rule reads of a stack.
    struct Stack {
        int count = 0;  ///< birds on the branch
        int top = 0;    ///< colour of the top bird; meaningless when empty
        int run = 0;    ///< same-coloured birds on top (CanMove does not read it)
    };

    /// The stack of a branch given bottom bird first.
    static constexpr Stack Of(std::span<const int> birds) {
        Stack s;
        s.count = static_cast<int>(birds.size());
        if (birds.empty()) return s;
        s.top = birds.back();
        while (s.run < s.count && birds[birds.size() - 1 - static_cast<std::size_t>(s.run)] == s.top) ++s.run;
        return s;
    }

    /// Four birds of one colour.
    static constexpr bool IsSolved(Stack s) { return s.count == STACK_SIZE && s.run == STACK_SIZE; }

    /// May the top run of `from` land on `to`: `from` holds a bird, and `to` is empty, or not
    /// full and shows the same colour on top.
    static constexpr bool CanMove(Stack from, Stack to) {
        if (from.count == 0) return false;
        if (to.count == 0) return true;
        return to.count < STACK_SIZE && to.top == from.top;
    }

    /// A solved branch stays put under the challenge rule (under the classic one it has flown).
    static constexpr bool CanLeave(Stack from, SolveRule rule) { return !(rule == SolveRule::Challenge && IsSolved(from)); }

    /// Of an allowed move, the birds that fly: the top run, as many as fit.
    static constexpr int BirdsThatFit(Stack from, Stack to) { return std::min(from.run, STACK_SIZE - to.count); }

    /// Birds that fly in one tap-move; 0 when it is not allowed.
    static constexpr int BirdsToFly(Stack from, Stack to, SolveRule rule) {
        return CanLeave(from, rule) && CanMove(from, to) ? BirdsThatFit(from, to) : 0;
    }

    /// Under the classic rule a branch that is four of one colour flies away.
    static constexpr bool FliesAway(Stack s, SolveRule rule) { return rule == SolveRule::Classic && IsSolved(s); }

    /// Every branch empty or four of one colour.
    static bool IsWon(const LevelData& level) {
        return std::all_of(level.begin(), level.end(), [](const std::vector<int>& b) { return b.empty() || IsSolved(Of(b)); });
    }

    /// Applies one tap-move to level data; false (unchanged) when the rule forbids it. Under
    /// the classic rule a branch built solved has flown away before the first move.
    static bool Apply(LevelData& level, int from, int to, SolveRule rule) {
        const int n = static_cast<int>(level.size());
        if (from < 0 || to < 0 || from >= n || to >= n || from == to) return false;
        if (rule == SolveRule::Classic)
            for (auto& b : level)
                if (FliesAway(Of(b), rule)) b.clear();
        auto& a = level[static_cast<std::size_t>(from)];
        auto& b = level[static_cast<std::size_t>(to)];
        const int k = BirdsToFly(Of(a), Of(b), rule);
        if (k == 0) return false;
        b.insert(b.end(), static_cast<std::size_t>(k), a.back());
        a.resize(a.size() - static_cast<std::size_t>(k));
        if (FliesAway(Of(b), rule)) b.clear();
        return true;
    }
};

}  // namespace Puzzle
