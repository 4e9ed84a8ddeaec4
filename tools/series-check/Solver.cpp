/*
 * Finds shortest solutions of branch boards and measures how random play on them ends. A branch is
 * 16 bits, four per bird with the bottom bird lowest and 0 for a free place. BoardOf packs a
 * level, Settled applies the rule to the opening position, and the breadth-first search and both
 * playout functions then advance with Play and test with Won. Visited boards pass through KeyOf,
 * which forgets branch order, into a StateSet whose ids also index parallel vectors. Branch
 * numbers on a board rebuilt from a key are therefore sorted positions, not the level's.
 */
#include "Solver.hpp"

#include <algorithm>
#include <bit>
#include <map>

namespace seriescheck {
namespace {

// Counts the nibbles in use, which works because colours start at 1 and birds leave no gaps:
// 0x0211 has bit width 10, and (10 + 3) / 4 gives 3. An empty branch gives 0.
inline int Length(std::uint16_t b) { return (std::bit_width(static_cast<unsigned>(b)) + 3) / 4; }
// The branch must not be empty: a length of 0 would make the shift negative. Callers test for 0
// first.
inline int TopColour(std::uint16_t b, int length) { return (b >> (4 * (length - 1))) & 0xF; }
// Birds of the top colour that sit together at the top, and so move together. For 0x2213 the top
// is 2 and the nibble below matches, then 1 stops the count at 2.
inline int RunLength(std::uint16_t b, int length) {
    const int top = TopColour(b, length);
    int run = 1;
    while (run < length && ((b >> (4 * (length - 1 - run))) & 0xF) == top) ++run;
    return run;
}
// Packs `count` birds of one colour from the bottom up: colour 2 three times is 0x0222.
inline std::uint16_t Birds(int colour, int count) {
    std::uint16_t out = 0;
    for (int i = 0; i < count; ++i) out = static_cast<std::uint16_t>(out | (colour << (4 * i)));
    return out;
}

// Twelve 16-bit branches, four to a word. The branch count is not part of the key, so keys compare
// meaningfully only between boards of the same count.
struct Key {
    std::uint64_t w[3];
    bool operator==(const Key&) const = default;
};

// Sorting makes boards that differ only in branch order share one key, which keeps the searches
// from visiting each permutation separately. Empty branches are 0 and sort to the end, just like
// the unused places.
Key KeyOf(const Board& board) {
    std::array<std::uint16_t, kBranchesMax> sorted{};
    std::copy_n(board.branch.begin(), board.count, sorted.begin());
    // Insertion sort, descending: twelve values at most, and a move disturbs only two.
    for (int i = 1; i < board.count; ++i) {
        const std::uint16_t v = sorted[i];
        int j = i;
        while (j > 0 && sorted[j - 1] < v) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = v;
    }
    Key key{};
    for (int i = 0; i < kBranchesMax; ++i) key.w[i / 4] |= static_cast<std::uint64_t>(sorted[i]) << (16 * (i % 4));
    return key;
}

// Restores a board equal to the original up to branch order. `count` has to come from the caller,
// since trailing zeros may be empty branches or unused places.
Board BoardOfKey(const Key& key, int count) {
    Board board;
    board.count = count;
    for (int i = 0; i < count; ++i) board.branch[i] = static_cast<std::uint16_t>(key.w[i / 4] >> (16 * (i % 4)));
    return board;
}

// Both ends of the result are used, the low bits for the slot and the high 32 for the tag, so the
// last steps fold the high half down and mix once more.
inline std::uint64_t HashOf(const Key& key) {
    std::uint64_t h = key.w[0] * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ (key.w[1] * 0xC2B2AE3D27D4EB4Full);
    h ^= (h >> 31) ^ (key.w[2] * 0x165667B19E3779F9ull);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// Append-only state list with an open-addressing index: a state's id is its discovery order,
// so each breadth-first layer is one contiguous range of ids.
class StateSet {
public:
    StateSet() { slots_.assign(1u << 16, 0); }
    // The id of `key`, inserting it when new (`inserted` tells which).
    std::uint32_t Find(const Key& key, bool& inserted) {
        // Growing at 70 percent full keeps free slots in the table, and the probe loop below
        // relies on meeting one to end for a new key.
        if ((states_.size() + 1) * 10 > slots_.size() * 7) Grow();
        const std::uint64_t h = HashOf(key);
        const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
        // The slot count starts as a power of two and only doubles, so this mask replaces a
        // modulo.
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                const auto id = static_cast<std::uint32_t>(states_.size());
                states_.push_back(key);
                // A slot holds the tag above and the id plus one below; the plus one keeps state 0
                // from looking like a free slot.
                slots_[i] = (static_cast<std::uint64_t>(tag) << 32) | (id + 1ull);
                inserted = true;
                return id;
            }
            // The tag filters out most mismatches without touching the state list, but equal tags
            // can belong to different keys, so the full key decides.
            if (static_cast<std::uint32_t>(slot >> 32) == tag) {
                const auto id = static_cast<std::uint32_t>(slot & 0xFFFFFFFFu) - 1;
                if (states_[id] == key) {
                    inserted = false;
                    return id;
                }
            }
        }
    }
    // The reference lasts only until the next insertion, which may move the list. The searches
    // copy the board out before calling Find.
    const Key& operator[](std::size_t id) const { return states_[id]; }
    std::size_t size() const { return states_.size(); }

private:
    void Grow() {
        std::vector<std::uint64_t> bigger(slots_.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::uint64_t slot : slots_) {
            if (slot == 0) continue;
            const auto id = static_cast<std::uint32_t>(slot & 0xFFFFFFFFu) - 1;
            // The slot keeps only the upper half of the hash, so the position has to be computed
            // again from the stored key. Tag and id stay as they are.
            std::size_t i = HashOf(states_[id]) & mask;
            while (bigger[i] != 0) i = (i + 1) & mask;
            bigger[i] = slot;
        }
        slots_.swap(bigger);
    }
    std::vector<Key> states_;
    std::vector<std::uint64_t> slots_;
};

}  // namespace

// A value of at least 0x1000 has its fourth place taken; then all four must equal the bottom bird.
// 0x3333 passes, while 0x0333 and an empty branch do not.
bool SolvedBranch(std::uint16_t b) { return b >= 0x1000 && b == Birds(b & 0xF, kSlots); }

// Renumbers colours from 1 in order of first appearance, leaving 0 for free places: a first branch
// 7,7,2 becomes 0x0211. A nibble has room for fifteen colours and a branch for four birds, so the
// level must stay within that.
Board BoardOf(const Level& level) {
    std::map<int, int> names;
    Board board;
    board.count = static_cast<int>(level.branches.size());
    for (int i = 0; i < board.count; ++i) {
        std::uint16_t b = 0;
        for (std::size_t slot = 0; slot < level.branches[i].size(); ++slot) {
            auto [it, fresh] = names.emplace(level.branches[i][slot], static_cast<int>(names.size()) + 1);
            b = static_cast<std::uint16_t>(b | (it->second << (4 * slot)));
        }
        board.branch[i] = b;
    }
    return board;
}

// Lists every move by branch position, including those that lead to equivalent boards; NextBoards
// filters these. The top run moves as far as it fits: a run of 3 onto a matching branch holding 2
// moves 2 birds and is marked as partial.
std::vector<Move> LegalMoves(const Board& board, Rule rule) {
    std::vector<Move> moves;
    for (int from = 0; from < board.count; ++from) {
        const std::uint16_t source = board.branch[from];
        if (source == 0) continue;
        if (rule == Rule::Challenge && SolvedBranch(source)) continue;  // locked until the win
        const int length = Length(source);
        const int colour = TopColour(source, length);
        const int run = RunLength(source, length);
        for (int to = 0; to < board.count; ++to) {
            if (to == from) continue;
            const std::uint16_t target = board.branch[to];
            int fit = kSlots;
            if (target != 0) {
                const int held = Length(target);
                if (held == kSlots || TopColour(target, held) != colour) continue;
                fit = kSlots - held;
            }
            const int birds = std::min(run, fit);
            moves.push_back({from, to, birds, birds < run});
        }
    }
    return moves;
}

// Does not check the move, which must be legal for this board. Taking 2 birds from 0x2213 keeps
// 0x0013, and landing them on 0x0002 gives 0x0222.
Board Play(const Board& board, const Move& move, Rule rule) {
    Board next = board;
    const std::uint16_t source = board.branch[move.from];
    const std::uint16_t target = board.branch[move.to];
    const int length = Length(source);
    const int colour = TopColour(source, length);
    const int kept = length - move.birds;
    next.branch[move.from] = static_cast<std::uint16_t>(source & ((1u << (4 * kept)) - 1));
    const std::uint16_t landed =
        static_cast<std::uint16_t>(target | (Birds(colour, move.birds) << (4 * Length(target))));
    // Under the classic rule a completed branch empties at once and becomes a free target. Under
    // the challenge rule it stays, and LegalMoves then refuses it as a source.
    next.branch[move.to] = (rule == Rule::Classic && SolvedBranch(landed)) ? 0 : landed;
    return next;
}

// Play clears only the branch a move lands on, so branches already complete at the start must be
// emptied here before any search or playout.
Board Settled(const Board& board, Rule rule) {
    Board out = board;
    if (rule == Rule::Classic)
        for (int i = 0; i < out.count; ++i)
            if (SolvedBranch(out.branch[i])) out.branch[i] = 0;
    return out;
}

// Holds for both rules: completed branches may have been emptied or may still stand. A board with
// no birds counts as won.
bool Won(const Board& board) {
    for (int i = 0; i < board.count; ++i)
        if (board.branch[i] != 0 && !SolvedBranch(board.branch[i])) return false;
    return true;
}

// Breadth-first, one move per layer, so the first layer that yields a win gives the shortest
// length. Without `trackPartial` it returns at the first win and leaves `partialNeeded` untouched;
// with it, the whole layer is finished so that every win of that length is seen.
Search ShortestSolution(const Board& startBoard, Rule rule, std::size_t maxStates, bool trackPartial) {
    Search result;
    const Board start = Settled(startBoard, rule);
    if (Won(start)) {
        result.outcome = Search::Outcome::Solved;
        result.moves = 0;
        return result;
    }
    StateSet set;
    // Per state: 1 when a shortest path to it exists that never moves only part of a run.
    std::vector<std::uint8_t> whole;
    bool inserted = false;
    set.Find(KeyOf(start), inserted);
    whole.push_back(1);
    std::size_t layerBegin = 0;
    int depth = 0;
    const int count = start.count;
    while (true) {
        const std::size_t layerEnd = set.size();
        // The last layer added no new board, so everything reachable has been expanded without a
        // win.
        if (layerBegin == layerEnd) {
            result.outcome = Search::Outcome::Unsolvable;
            result.states = set.size();
            return result;
        }
        bool won = false;
        bool wonWhole = false;
        for (std::size_t id = layerBegin; id < layerEnd; ++id) {
            const Board board = BoardOfKey(set[id], count);
            const bool wholeHere = whole[id] != 0;
            bool emptySeen = false;
            for (int from = 0; from < count; ++from) {
                const std::uint16_t source = board.branch[from];
                if (source == 0) continue;
                if (rule == Rule::Challenge && SolvedBranch(source)) continue;
                const int length = Length(source);
                const int colour = TopColour(source, length);
                const int run = RunLength(source, length);
                const bool oneColour = run == length;
                // Reset for each source, because different sources moved to an empty branch give
                // different boards.
                emptySeen = false;
                for (int to = 0; to < count; ++to) {
                    if (to == from) continue;
                    const std::uint16_t target = board.branch[to];
                    int fit = kSlots;
                    if (target == 0) {
                        // Every empty branch gives the same state; a one-coloured source gives its own.
                        if (emptySeen || oneColour) continue;
                        emptySeen = true;
                    } else {
                        const int held = Length(target);
                        if (held == kSlots || TopColour(target, held) != colour) continue;
                        fit = kSlots - held;
                    }
                    const int birds = std::min(run, fit);
                    const Board next = Play(board, {from, to, birds, birds < run}, rule);
                    // A path stays whole only if each of its moves took the full run.
                    const bool wholeNext = wholeHere && birds == run;
                    if (Won(next)) {
                        won = true;
                        wonWhole = wonWhole || wholeNext;
                        if (!trackPartial) {
                            result.outcome = Search::Outcome::Solved;
                            result.moves = depth + 1;
                            result.states = set.size();
                            return result;
                        }
                        // Won boards are not stored: the search ends with this layer, so they
                        // would never be expanded.
                        continue;
                    }
                    const std::uint32_t nextId = set.Find(KeyOf(next), inserted);
                    if (inserted) {
                        whole.push_back(wholeNext ? 1 : 0);
                    } else if (nextId >= layerEnd && wholeNext) {
                        whole[nextId] = 1;  // also reached at this depth without a partial move
                    }
                }
            }
            // Checked once per expanded board, so the set may end a little above the limit.
            if (set.size() > maxStates) {
                result.outcome = Search::Outcome::Undecided;
                result.states = set.size();
                return result;
            }
        }
        ++depth;
        if (won) {
            result.outcome = Search::Outcome::Solved;
            result.moves = depth;
            // True when every shortest solution contains at least one move that splits a run.
            result.partialNeeded = !wonWhole;
            result.states = set.size();
            return result;
        }
        layerBegin = layerEnd;
    }
}

// Combines two numbers into one seed. The arguments are not interchangeable, since only `a` is
// multiplied before the sum.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Fills the state with SplitMix64 steps. Each word comes from a different `x` through a one-to-one
// mix, so even seed 0 cannot produce the all-zero state in which the generator would stay stuck.
Random::Random(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : s_) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

// The xoshiro256** step; the order of the updates is part of the algorithm, and changing it
// changes every seeded result.
std::uint64_t Random::Next() {
    const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
}

// Scales the upper 32 random bits to 0 .. count - 1 without a division: with count 3, the value
// 0x80000000 gives 1. `count` must be positive.
int Random::Below(int count) {
    return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(count)) >> 32);
}

namespace {

// The distinct boards, branch order ignored, that one legal move leads to, less the board
// itself: a move that only trades branch contents (or puts a one-coloured branch on an empty
// one) is no move for a player in a hurry.
std::vector<Board> NextBoards(const Board& board, Rule rule) {
    const Key here = KeyOf(board);
    std::vector<Key> keys;
    std::vector<Board> out;
    for (const Move& move : LegalMoves(board, rule)) {
        Board next = Play(board, move, rule);
        const Key key = KeyOf(next);
        // Dropping repeats also sets the odds: each distinct result is drawn equally often,
        // however many moves lead to it.
        if (key == here || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        out.push_back(next);
    }
    return out;
}

}  // namespace

// All games draw from one generator, so the result depends only on the arguments. Games cut off by
// `maxMoves` add to `played` alone.
Playouts RandomPlayouts(const Board& startBoard, Rule rule, int count, std::uint64_t seed, int maxMoves) {
    Playouts out;
    Random random(seed);
    const Board start = Settled(startBoard, rule);
    for (int game = 0; game < count; ++game) {
        Board board = start;
        ++out.played;
        for (int step = 0;; ++step) {
            // The win test comes before the limit, so a win on the last allowed move counts. A
            // stuck board reached on that move does not count as a dead end, and ExactPlayouts
            // follows the same convention.
            if (Won(board)) {
                ++out.wins;
                break;
            }
            if (step == maxMoves) break;  // still open: neither a win nor a dead end
            const std::vector<Board> next = NextBoards(board, rule);
            if (next.empty()) {
                ++out.deadEnds;
                break;
            }
            board = next[static_cast<std::size_t>(random.Below(static_cast<int>(next.size())))];
        }
    }
    return out;
}

// Computes the odds that RandomPlayouts samples, by listing every reachable board and then working
// through the moves left. Returns nothing once more than `maxBoards` boards turn up.
std::optional<Playouts> ExactPlayouts(const Board& startBoard, Rule rule, int maxMoves, std::size_t maxBoards) {
    StateSet boards;
    bool inserted = false;
    const Board start = Settled(startBoard, rule);
    boards.Find(KeyOf(start), inserted);
    std::vector<std::vector<std::uint32_t>> next;
    std::vector<char> won;
    // The set grows while the loop runs, and the loop ends when no board is left to expand. Ids
    // are visited in order, which keeps `won` and `next` aligned with them.
    for (std::size_t id = 0; id < boards.size(); ++id) {
        const Board board = BoardOfKey(boards[id], start.count);
        won.push_back(Won(board) ? 1 : 0);
        next.emplace_back();
        if (won.back()) continue;
        for (const Board& b : NextBoards(board, rule)) {
            next.back().push_back(boards.Find(KeyOf(b), inserted));
            if (boards.size() > maxBoards) return std::nullopt;
        }
    }
    // chance[id] = {dead, won} for a playout at `id` with `left` moves still allowed.
    const std::size_t n = boards.size();
    std::vector<std::array<double, 2>> chance(n), after(n);
    // With no moves left only a won board is decided; a stuck one still counts as open.
    for (std::size_t id = 0; id < n; ++id) chance[id] = {0.0, won[id] ? 1.0 : 0.0};
    for (int left = 1; left <= maxMoves; ++left) {
        for (std::size_t id = 0; id < n; ++id) {
            if (won[id]) after[id] = {0.0, 1.0};
            else if (next[id].empty()) after[id] = {1.0, 0.0};
            else {
                std::array<double, 2> sum{0.0, 0.0};
                // Successors are equally likely, so the chances are averaged. With one won and one
                // stuck successor, one move left gives {0, 0.5}, and two moves left give {0.5,
                // 0.5}.
                for (std::uint32_t to : next[id]) sum = {sum[0] + chance[to][0], sum[1] + chance[to][1]};
                const double k = static_cast<double>(next[id].size());
                after[id] = {sum[0] / k, sum[1] / k};
            }
        }
        // Each round depends only on the one before, so once a round changes nothing, further
        // moves cannot either.
        const bool settled = after == chance;
        chance.swap(after);
        if (settled) break;
    }
    Playouts out;
    out.exact = true;
    // The start was inserted first and has id 0. Whatever the two shares lack to 1 is the chance
    // of still being open at the limit.
    out.exactDead = chance[0][0];
    out.exactWon = chance[0][1];
    return out;
}

}  // namespace seriescheck
