#pragma once
// The solver's packed stack: 4 bits a bird, the bottom bird in the low nibble, colour codes
// 1..15 (0 = no bird), so a branch is 16 bits. What the rule book reads of a stack is looked
// up per packed value in one table built through the rule book, and the packed move is the
// rule book's move on those values.
#include <cstdint>
#include <span>
#include <vector>

#include "levels/MoveRules.h"

namespace Puzzle::Packed {

using Stack = std::uint16_t;

struct Info {
    std::uint8_t count = 0;
    std::uint8_t top = 0;
    std::uint8_t run = 0;   // same-coloured birds on top
    std::uint8_t runs = 0;  // colour runs in the whole stack
    bool done = false;      // empty or solved
    bool solved = false;    // four of one colour
};

/// One entry per packed value; built before main.
extern const Info* const gInfo;

inline MoveRules::Stack View(Stack v) {
    const Info& i = gInfo[v];
    return {i.count, i.top, i.run};
}

/// Flies the top `k` birds of `from` onto `to` (k as the rule book allows; `f` and `t` their
/// views before the move), then lets a branch that flies away under the rule go.
inline void Fly(Stack& from, Stack& to, int k, MoveRules::Stack f, MoveRules::Stack t, SolveRule rule) {
    from = static_cast<Stack>(from & ((1u << (4 * (f.count - k))) - 1));
    to = static_cast<Stack>(to | (((0x1111u * static_cast<unsigned>(f.top)) & ((1u << (4 * k)) - 1)) << (4 * t.count)));
    if (MoveRules::FliesAway(View(to), rule)) to = 0;
}

/// The tap-move on two packed stacks; false (unchanged) when the rule book forbids it.
inline bool Move(Stack& from, Stack& to, SolveRule rule) {
    const MoveRules::Stack f = View(from), t = View(to);
    const int k = MoveRules::BirdsToFly(f, t, rule);
    if (k == 0) return false;
    Fly(from, to, k, f, t, rule);
    return true;
}

/// Codes 1..15, bottom bird first; at most four.
inline Stack Pack(std::span<const int> codes) {
    Stack v = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) v = static_cast<Stack>(v | (codes[k] << (4 * k)));
    return v;
}

inline std::vector<int> Unpack(Stack v) {
    std::vector<int> codes;
    for (int k = 0; k < MoveRules::STACK_SIZE && ((v >> (4 * k)) & 0xF); ++k) codes.push_back((v >> (4 * k)) & 0xF);
    return codes;
}

}  // namespace Puzzle::Packed
