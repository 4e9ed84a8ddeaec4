/*
 * Turns a level into a graph of boards and answers questions on it. PackLevel gives each colour a
 * small code and sorts the packed branches, so boards alike up to branch order become equal keys.
 * Reach starts from that board and tries every pair of branches, appending new boards to the list
 * it is walking. LostBoards then follows the stored edges backwards from the won boards. Reach
 * does not keep the code table, so BoardData has to be given the one PackLevel returns for the
 * same level.
 */
#include "Reachable.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "levels/PackedStack.h"

namespace roost_levels {

namespace {

using Puzzle::MoveRules;

// Insertion sort, from the highest value down: a move changes two branches of a sorted board.
void Sort(SortedBoard& s) {
    for (int i = 1; i < s.n; ++i) {
        const std::uint16_t v = s.b[static_cast<std::size_t>(i)];
        int j = i - 1;
        for (; j >= 0 && s.b[static_cast<std::size_t>(j)] < v; --j) s.b[static_cast<std::size_t>(j + 1)] = s.b[static_cast<std::size_t>(j)];
        s.b[static_cast<std::size_t>(j + 1)] = v;
    }
}

struct BoardHash {
    std::size_t operator()(const SortedBoard& s) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < s.n; ++i) h = (h ^ s.b[i]) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

bool Won(const SortedBoard& s) {
    for (int i = 0; i < s.n; ++i)
        if (!Puzzle::Packed::gInfo[s.b[i]].done) return false;
    return true;
}

}  // namespace

std::pair<SortedBoard, std::vector<int>> PackLevel(const Puzzle::LevelData& level, Puzzle::SolveRule rule, bool* fits) {
    SortedBoard s;
    // Codes start at 1, so slot 0 holds -1 as a filler and colourOf can be indexed by the code
    // itself. Birds 7, 7, 3 get codes 1, 1, 2 and leave {-1, 7, 3}.
    std::vector<int> colourOf{-1};
    std::map<int, int> code;
    *fits = level.size() <= static_cast<std::size_t>(MoveRules::MAX_BRANCHES);
    if (!*fits) return {s, colourOf};
    s.n = static_cast<int>(level.size());
    for (int i = 0; i < s.n; ++i) {
        const auto& branch = level[static_cast<std::size_t>(i)];
        if (branch.size() > static_cast<std::size_t>(MoveRules::STACK_SIZE)) *fits = false;
        std::vector<int> codes;
        for (int c : branch) {
            auto [it, added] = code.emplace(c, static_cast<int>(code.size()) + 1);
            if (added) colourOf.push_back(c);
            codes.push_back(it->second);
        }
        if (code.size() > 15 || !*fits) {
            *fits = false;
            return {s, colourOf};
        }
        s.b[static_cast<std::size_t>(i)] = Puzzle::Packed::Pack(codes);
        // A branch built solved has flown away under the classic rule before the first move.
        if (MoveRules::FliesAway(Puzzle::Packed::View(s.b[static_cast<std::size_t>(i)]), rule)) s.b[static_cast<std::size_t>(i)] = 0;
    }
    Sort(s);
    return {s, colourOf};
}

std::optional<ReachableBoards> Reach(const Puzzle::LevelData& level, Puzzle::SolveRule rule, std::size_t maxBoards) {
    bool fits = false;
    auto [start, colourOf] = PackLevel(level, rule, &fits);
    if (!fits) return std::nullopt;
    ReachableBoards out;
    std::unordered_map<SortedBoard, std::uint32_t, BoardHash> index;
    index.emplace(start, 0);
    out.boards.push_back(start);
    // The list doubles as the work queue: boards found in this loop are appended and visited
    // later, breadth first. One won and one next entry is pushed per visit, so all three vectors
    // share an index.
    for (std::size_t at = 0; at < out.boards.size(); ++at) {
        // A copy, because the push_back below may move the list's storage.
        const SortedBoard s = out.boards[at];
        out.won.push_back(Won(s));
        std::vector<std::uint32_t> next;
        // A won board is not played on, so its next stays empty; a dead end is a board with an
        // empty next that is not won.
        if (!out.won.back())
            for (int f = 0; f < s.n; ++f)
                for (int t = 0; t < s.n; ++t) {
                    if (f == t) continue;
                    SortedBoard m = s;
                    if (!Puzzle::Packed::Move(m.b[f], m.b[t], rule)) continue;
                    Sort(m);
                    if (m == s) continue;  // the same board up to branch order: no move
                    auto [it, added] = index.emplace(m, static_cast<std::uint32_t>(out.boards.size()));
                    if (added) {
                        // Checked only for a new board, so a level with exactly maxBoards boards
                        // still passes.
                        if (out.boards.size() >= maxBoards) return std::nullopt;
                        out.boards.push_back(m);
                    }
                    if (std::find(next.begin(), next.end(), it->second) == next.end()) next.push_back(it->second);
                }
        out.next.push_back(std::move(next));
    }
    return out;
}

std::vector<std::uint32_t> LostBoards(const ReachableBoards& reach) {
    const std::size_t n = reach.boards.size();
    std::vector<std::vector<std::uint32_t>> back(n);
    for (std::size_t i = 0; i < n; ++i)
        for (auto j : reach.next[i]) back[j].push_back(static_cast<std::uint32_t>(i));
    std::vector<bool> winnable(n, false);
    std::deque<std::uint32_t> open;
    for (std::size_t i = 0; i < n; ++i)
        if (reach.won[i]) {
            winnable[i] = true;
            open.push_back(static_cast<std::uint32_t>(i));
        }
    // Breadth first against the moves. A board is marked as it is queued, so it enters the queue
    // once even when boards lead back to each other. What stays unmarked has no path to a win.
    while (!open.empty()) {
        auto j = open.front();
        open.pop_front();
        for (auto i : back[j])
            if (!winnable[i]) {
                winnable[i] = true;
                open.push_back(i);
            }
    }
    std::vector<std::uint32_t> lost;
    for (std::size_t i = 0; i < n; ++i)
        if (!winnable[i]) lost.push_back(static_cast<std::uint32_t>(i));
    return lost;
}

Puzzle::LevelData BoardData(const ReachableBoards& reach, std::uint32_t board, const std::vector<int>& colourOfCode) {
    const SortedBoard& s = reach.boards[board];
    Puzzle::LevelData out(static_cast<std::size_t>(s.n));
    for (int i = 0; i < s.n; ++i)
        for (int c : Puzzle::Packed::Unpack(s.b[static_cast<std::size_t>(i)]))
            out[static_cast<std::size_t>(i)].push_back(colourOfCode[static_cast<std::size_t>(c)]);
    return out;
}

}  // namespace roost_levels
