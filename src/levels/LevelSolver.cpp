#include "levels/LevelSolver.h"

#include "levels/PackedStack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <queue>

#include <fmt/format.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Puzzle {

namespace {

constexpr int kMaxBranches = MoveRules::MAX_BRANCHES;
constexpr int kStack = MoveRules::STACK_SIZE;
constexpr int kMaxColours = 15;  // 4 bits per bird, 0 = no bird

const std::array<Packed::Info, 65536>& InfoTable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<Packed::Info, 65536>>();
        for (unsigned v = 0; v < 65536; ++v) {
            int codes[kStack];
            int count = 0;
            while (count < kStack && ((v >> (4 * count)) & 0xF)) {
                codes[count] = static_cast<int>((v >> (4 * count)) & 0xF);
                ++count;
            }
            const MoveRules::Stack s = MoveRules::Of(std::span<const int>(codes, static_cast<std::size_t>(count)));
            Packed::Info& i = (*t)[v];
            i.count = static_cast<std::uint8_t>(s.count);
            i.top = static_cast<std::uint8_t>(s.top);
            i.run = static_cast<std::uint8_t>(s.run);
            i.runs = count ? 1 : 0;
            for (int k = 1; k < count; ++k)
                if (codes[k] != codes[k - 1]) ++i.runs;
            i.solved = MoveRules::IsSolved(s);
            i.done = count == 0 || i.solved;
        }
        return t;
    }();
    return *table;
}

}  // namespace

// Looked up on every move: a plain pointer, so the hot loops pay no initialisation guard.
const Packed::Info* const Packed::gInfo = InfoTable().data();

namespace {

using Packed::gInfo;
using BranchInfo = Packed::Info;

struct Key {
    std::uint64_t w[3] = {0, 0, 0};
    bool operator==(const Key& o) const { return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2]; }
};

struct Board {
    int n = 0;
    std::uint16_t b[kMaxBranches] = {};
};

void Canonicalise(Board& s) {
    // Insertion sort, descending: successors differ from a sorted parent in two places.
    for (int i = 1; i < s.n; ++i) {
        std::uint16_t v = s.b[i];
        int j = i - 1;
        while (j >= 0 && s.b[j] < v) {
            s.b[j + 1] = s.b[j];
            --j;
        }
        s.b[j + 1] = v;
    }
}

Key Pack(const Board& s) {
    Key k;
    for (int i = 0; i < s.n; ++i) k.w[i >> 2] |= std::uint64_t{s.b[i]} << (16 * (i & 3));
    return k;
}

Board Unpack(const Key& k, int n) {
    Board s;
    s.n = n;
    for (int i = 0; i < n; ++i) s.b[i] = static_cast<std::uint16_t>(k.w[i >> 2] >> (16 * (i & 3)));
    return s;
}

std::uint64_t Hash(const Key& k) {
    std::uint64_t h = k.w[0] * 0x9E3779B97F4A7C15ull;
    h ^= (k.w[1] + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (k.w[2] + 0x165667B19E3779F9ull) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    return h;
}

// Large search tables are read at random; on 4 KiB pages nearly every read also misses the
// TLB. Big blocks are therefore 2 MiB aligned and offered to the kernel as huge pages.
template <class T>
struct BigTableAllocator {
    using value_type = T;
    BigTableAllocator() = default;
    template <class U>
    BigTableAllocator(const BigTableAllocator<U>&) {}
    T* allocate(std::size_t n) {
        std::size_t bytes = n * sizeof(T);
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        if (bytes < kHuge) return static_cast<T*>(::operator new(bytes));
        bytes = (bytes + kHuge - 1) / kHuge * kHuge;
        void* p = ::operator new(bytes, std::align_val_t{kHuge});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(p, bytes, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        if (n * sizeof(T) < kHuge) ::operator delete(p);
        else ::operator delete(p, std::align_val_t{kHuge});
    }
    template <class U>
    bool operator==(const BigTableAllocator<U>&) const { return true; }
};

template <class T>
using BigVector = std::vector<T, BigTableAllocator<T>>;

// Visited states in insertion order with their parents, and an open-addressed index over
// them. The states are kept in blocks, so a growing search never copies them nor holds two
// copies at once. A slot is 32 bits: the node number and six further bits of the key's hash,
// so that most probes past other states end without reading their node; slot positions come
// from the top hash bits, and the index grows by hashing the nodes again.
class StateSet {
public:
    static constexpr int kIndexBits = 26;
    static constexpr std::size_t kMaxNodes = (std::size_t{1} << kIndexBits) - 2;

    StateSet() { slots_.assign(std::size_t{1} << bits_, 0); }
    /// Index of the new node, or -1 if already present (or the set cannot grow further).
    std::int64_t Insert(const Key& k, std::uint32_t parent) { return Insert(k, Hash(k), parent); }
    std::int64_t Insert(const Key& k, std::uint64_t h, std::uint32_t parent) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        if (size_ >= kMaxNodes) return -1;
        const std::uint32_t tag = Tag(h);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Position(h);; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = tag | static_cast<std::uint32_t>(size_ + 1);
                Append(k, parent);
                return static_cast<std::int64_t>(size_ - 1);
            }
            if ((slot & kTagMask) == tag && node(Node(slot)) == k) return -1;
        }
    }
    bool Contains(const Key& k) const {
        const std::uint64_t h = Hash(k);
        const std::uint32_t tag = Tag(h);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Position(h);; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return false;
            if ((slot & kTagMask) == tag && node(Node(slot)) == k) return true;
        }
    }
    /// Starts loading the slot a key will probe, so a batch of lookups overlaps its misses.
    void Prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[Position(h)]); }
    /// Starts loading the node a slot points at when its tag matches (a likely duplicate).
    void PrefetchNode(std::uint64_t h) const {
        const std::uint32_t slot = slots_[Position(h)];
        if (slot && (slot & kTagMask) == Tag(h)) __builtin_prefetch(&node(Node(slot)));
    }
    const Key& node(std::size_t i) const { return keys_[i >> kBlockBits][i & (kBlock - 1)]; }
    std::uint32_t parent(std::size_t i) const { return parents_[i >> kBlockBits][i & (kBlock - 1)]; }
    std::size_t size() const { return size_; }

private:
    static constexpr int kBlockBits = 18;  // 6 MiB of keys: three huge pages
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
    static constexpr std::uint32_t kTagMask = ~((std::uint32_t{1} << kIndexBits) - 1);

    std::size_t Position(std::uint64_t h) const { return static_cast<std::size_t>(h >> (64 - bits_)); }
    // The low hash bits, which the position (the top bits) does not use.
    static std::uint32_t Tag(std::uint64_t h) { return static_cast<std::uint32_t>(h) << kIndexBits; }
    static std::size_t Node(std::uint32_t slot) { return static_cast<std::size_t>((slot & ~kTagMask) - 1); }
    void Append(const Key& k, std::uint32_t parent) {
        if ((size_ >> kBlockBits) == keys_.size()) {
            // The first block grows as needed (most searches are small); later ones are whole.
            keys_.emplace_back().reserve(size_ ? kBlock : 1 << 12);
            parents_.emplace_back().reserve(size_ ? kBlock : 1 << 12);
        }
        keys_.back().push_back(k);
        parents_.back().push_back(parent);
        ++size_;
    }
    void Grow() {
        ++bits_;
        BigVector<std::uint32_t> bigger(std::size_t{1} << bits_, 0);
        slots_.swap(bigger);
        bigger = {};
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = 0; j < size_; ++j) {
            const std::uint64_t h = Hash(node(j));
            std::size_t i = Position(h);
            while (slots_[i]) i = (i + 1) & mask;
            slots_[i] = Tag(h) | static_cast<std::uint32_t>(j + 1);
        }
    }
    std::vector<BigVector<Key>> keys_;
    std::vector<BigVector<std::uint32_t>> parents_;
    std::size_t size_ = 0;
    BigVector<std::uint32_t> slots_;
    int bits_ = 13;
};

struct Encoded {
    Board board;  // in level order (not sorted)
    std::string error;
};

// Colour ids become 1..15 in order of appearance; only equality matters to the rule.
Encoded Encode(const LevelData& level, SolveRule rule) {
    Encoded e;
    if (level.size() > static_cast<std::size_t>(kMaxBranches)) {
        e.error = fmt::format("{} branches (at most {})", level.size(), kMaxBranches);
        return e;
    }
    std::map<int, int> codes;
    e.board.n = static_cast<int>(level.size());
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i].size() > static_cast<std::size_t>(kStack)) {
            e.error = fmt::format("branch {} holds {} birds (at most {})", i + 1, level[i].size(), kStack);
            return e;
        }
        std::uint16_t v = 0;
        for (std::size_t k = 0; k < level[i].size(); ++k) {
            auto [it, added] = codes.emplace(level[i][k], static_cast<int>(codes.size()) + 1);
            if (it->second > kMaxColours) {
                e.error = fmt::format("more than {} colours", kMaxColours);
                return e;
            }
            v |= static_cast<std::uint16_t>(it->second << (4 * k));
        }
        // A branch built full of one colour flies away at its first settle in classic play.
        if (MoveRules::FliesAway(Packed::View(v), rule)) v = 0;
        e.board.b[i] = v;
    }
    return e;
}

bool Won(const Board& s) {
    const BranchInfo* info = gInfo;
    if (s.n && s.b[0] == 0) return true;  // canonical boards sort empty branches last
    for (int i = 0; i < s.n; ++i)
        if (!info[s.b[i]].done) return false;
    return true;
}

// The tap-move from -> to on a board (any order), or false when the rule forbids it.
inline bool Step(const Board& s, int from, int to, SolveRule rule, bool partial, Board& out) {
    if (from == to) return false;
    if (!partial) {
        const MoveRules::Stack fv = Packed::View(s.b[from]), tv = Packed::View(s.b[to]);
        if (MoveRules::CanMove(fv, tv) && MoveRules::BirdsThatFit(fv, tv) < fv.run) return false;
    }
    out = s;
    return Packed::Move(out.b[from], out.b[to], rule);
}

// A canonical board as sixteen 16-bit lanes, largest first: the branches, then lanes that
// stay empty. A successor differs from its sorted parent in two branches, so instead of
// sorting it again, the two old values are taken out and the two new ones put in, each a
// few operations on all lanes at once with no branch to mispredict.
#if defined(__SSE2__) && !defined(ROOST_SOLVER_PORTABLE_LANES)
struct Lanes {
    __m128i lo, hi;  // lanes 0..7 and 8..15

    static Lanes Load(const std::uint16_t* b) {  // twelve values
        Lanes l;
        l.lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        l.hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 8));
        return l;
    }
    void Store(std::uint64_t w[3]) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), lo);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w + 2), hi);
    }
    // Unsigned 16-bit max and min from the saturating subtraction (SSE2 has no unsigned form).
    static __m128i Max(__m128i a, __m128i b) { return _mm_add_epi16(_mm_subs_epu16(a, b), b); }
    static __m128i Min(__m128i a, __m128i b) { return _mm_sub_epi16(a, _mm_subs_epu16(a, b)); }
    // One copy of `u` (present) taken out: lanes above it stay, the rest move up one lane.
    Lanes Remove(std::uint16_t u) const {
        const __m128i us = _mm_set1_epi16(static_cast<short>(u));
        const __m128i zero = _mm_setzero_si128();
        const __m128i downLo = _mm_or_si128(_mm_srli_si128(lo, 2), _mm_slli_si128(hi, 14));
        const __m128i downHi = _mm_srli_si128(hi, 2);
        // v[i] > u keeps v[i]; otherwise v[i + 1], which is never larger than v[i].
        const __m128i keepLo = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(lo, us), zero), lo);
        const __m128i keepHi = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(hi, us), zero), hi);
        return {Max(downLo, keepLo), Max(downHi, keepHi)};
    }
    // `x` put in at its place: out[i] = max(v[i], min(v[i - 1], x)), v[-1] the largest value.
    Lanes Insert(std::uint16_t x) const {
        const __m128i xs = _mm_set1_epi16(static_cast<short>(x));
        const __m128i upLo = _mm_or_si128(_mm_slli_si128(lo, 2), _mm_cvtsi32_si128(0xFFFF));
        const __m128i upHi = _mm_or_si128(_mm_slli_si128(hi, 2), _mm_srli_si128(lo, 14));
        return {Max(lo, Min(upLo, xs)), Max(hi, Min(upHi, xs))};
    }
};
#else
struct Lanes {
    std::uint16_t v[16] = {};

    static Lanes Load(const std::uint16_t* b) {
        Lanes l;
        std::memcpy(l.v, b, 12 * sizeof(std::uint16_t));
        return l;
    }
    void Store(std::uint64_t w[3]) const { std::memcpy(w, v, 12 * sizeof(std::uint16_t)); }
    Lanes Remove(std::uint16_t u) const {
        Lanes o;
        for (int i = 0; i < 15; ++i) o.v[i] = v[i] > u ? v[i] : v[i + 1];
        return o;
    }
    Lanes Insert(std::uint16_t x) const {
        Lanes o;
        for (int i = 0; i < 16; ++i) o.v[i] = std::max(v[i], std::min(i ? v[i - 1] : std::uint16_t{0xFFFF}, x));
        return o;
    }
};
#endif

// A branch that is neither empty nor four of one colour.
inline int Open(std::uint16_t v) { return v != (v & 0xF) * 0x1111u; }

// Calls f(from, to, next canonical board as a key, whether it is won) for every useful move of
// a canonical board, in a fixed order: by source branch, then by target branch.
// Moves of a whole one-coloured stack onto an empty branch are skipped (same state), and of
// several empty branches only the first is tried (they are interchangeable).
template <class F>
inline void ForEachMove(const Board& s, SolveRule rule, bool partial, F&& f) {
    int n = 0;  // non-empty branches; sorted, so they come first
    int open = 0;
    // Per colour, the branches with that colour on top and room left: the targets of a move.
    std::uint16_t onto[kMaxColours + 1] = {};
    while (n < s.n && s.b[n]) {
        const Packed::Info& i = gInfo[s.b[n]];
        open += Open(s.b[n]);
        if (i.count < kStack) onto[i.top] = static_cast<std::uint16_t>(onto[i.top] | (1u << n));
        ++n;
    }
    const bool anyEmpty = n < s.n;
    const Lanes all = Lanes::Load(s.b);
    for (int from = 0; from < n; ++from) {
        const MoveRules::Stack fv = Packed::View(s.b[from]);
        if (!MoveRules::CanLeave(fv, rule)) continue;
        const Packed::Stack old = s.b[from];
        const Lanes rest = all.Remove(old);
        const int openRest = open - Open(old);
        auto emit = [&](int to, MoveRules::Stack tv, const Lanes& others) {
            const int k = MoveRules::BirdsThatFit(fv, tv);
            if (!partial && k < fv.run) return;
            Packed::Stack a = old, b = s.b[to];
            const int openOthers = openRest - Open(b);
            Packed::Fly(a, b, k, fv, tv, rule);
            Key key;
            others.Insert(a).Insert(b).Store(key.w);
            f(from, to, key, openOthers + Open(a) + Open(b) == 0);
        };
        for (unsigned targets = onto[fv.top] & ~(1u << from); targets; targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            emit(to, Packed::View(s.b[to]), rest.Remove(s.b[to]));
        }
        // Empty branches are interchangeable: try the first; a one-coloured stack gains nothing.
        if (anyEmpty && fv.run != fv.count) emit(n, MoveRules::Stack{}, rest);
    }
}

int Bound(const Board& s) {
    const BranchInfo* info = gInfo;
    int h = 0;
    int bottoms[16] = {};
    for (int i = 0; i < s.n; ++i) {
        const BranchInfo& bi = info[s.b[i]];
        if (!bi.count) continue;
        h += bi.runs - 1;
        ++bottoms[s.b[i] & 0xF];
    }
    for (int c = 1; c < 16; ++c)
        if (bottoms[c] > 1) h += bottoms[c] - 1;
    return h;
}

// Turns a chain of canonical states back into moves on the level's own branch order.
std::vector<SolverMove> Replay(const Board& start, const StateSet& set, std::size_t goal, SolveRule rule, bool partial) {
    std::vector<Key> chain;
    for (std::size_t i = goal; i != 0; i = set.parent(i)) chain.push_back(set.node(i));
    std::reverse(chain.begin(), chain.end());
    std::vector<SolverMove> moves;
    Board actual = start;
    Board next;
    for (const Key& want : chain) {
        bool found = false;
        for (int from = 0; from < actual.n && !found; ++from)
            for (int to = 0; to < actual.n && !found; ++to) {
                if (!Step(actual, from, to, rule, partial, next)) continue;
                Board sorted = next;
                Canonicalise(sorted);
                if (Pack(sorted) == want) {
                    moves.push_back({from, to});
                    actual = next;
                    found = true;
                }
            }
        if (!found) break;  // cannot happen: every chain link is a legal move
    }
    return moves;
}

// The opening every search shares: encode the level and settle the cases that need no search.
// True when `r` is already the answer (a bad level, or one that is won as it stands).
bool Begin(const LevelData& level, SolveRule rule, SolveResult& r, Board& start, Board& canon) {
    Encoded e = Encode(level, rule);
    if (!e.error.empty()) {
        r.status = SolveResult::Status::BadLevel;
        r.error = e.error;
        return true;
    }
    start = e.board;
    canon = start;
    Canonicalise(canon);
    if (Won(canon)) {
        r.status = SolveResult::Status::Solved;
        r.minimal = true;
        return true;
    }
    return false;
}

}  // namespace

SolveResult LevelSolver::Shortest(const LevelData& level, std::size_t maxStates) const {
    return ShortestWithin(level, maxStates, -1);
}

std::optional<bool> LevelSolver::SolvableWithin(const LevelData& level, int maxMoves, std::size_t maxStates) const {
    SolveResult r = ShortestWithin(level, maxStates, maxMoves);
    if (r.status == SolveResult::Status::GaveUp || r.status == SolveResult::Status::BadLevel) return std::nullopt;
    return r.solved();
}

SolveResult LevelSolver::ShortestWithin(const LevelData& level, std::size_t maxStates, int maxDepth) const {
    SolverSearch search(*this, level, SolverSearch::Kind::Shortest, maxStates, maxDepth);
    search.Step(UINT64_MAX);
    return search.result();
}

SolveResult LevelSolver::Any(const LevelData& level, std::size_t maxStates) const {
    SolverSearch search(*this, level, SolverSearch::Kind::Any, maxStates);
    search.Step(UINT64_MAX);
    return search.result();
}

struct SolverSearch::State {
    Kind kind;
    SolveRule rule;
    bool partial;
    const std::atomic<bool>* stop;
    std::size_t maxStates;
    int maxDepth;
    Board start;
    int n = 0;
    StateSet set;
    // Shortest: states are numbered in breadth-first order, depth d ends where depth d + 1
    // begins; `next` is the state to expand next.
    std::size_t next = 0;
    std::size_t depthEnd = 1;
    int depth = 0;
    // Successors of one state are hashed as a batch and their slots prefetched before any
    // is looked up: the visited set is far larger than the caches, so this is what bounds speed.
    struct Succ {
        Key key;
        std::uint64_t hash;
        bool won;
    };
    std::vector<Succ> batch;
    // Any: the depth-first stack of states still to visit, and the children of one state.
    struct Pending {
        Key key;
        std::uint32_t parent;
    };
    std::vector<Pending> stack;
    struct Candidate {
        int score;
        Key key;
    };
    std::vector<Candidate> children;

    bool Stopped(std::uint64_t explored) const {
        return stop && (explored & 1023) == 0 && stop->load(std::memory_order_relaxed);
    }
};

SolverSearch::SolverSearch(const LevelSolver& solver, const LevelData& level, Kind kind, std::size_t maxStates, int maxDepth) {
    Board start, canon;
    if (Begin(level, solver._rule, _result, start, canon)) {
        _done = true;
        return;
    }
    _state.reset(new State{kind, solver._rule, solver._partial, solver._stop, maxStates, maxDepth, start});
    State& st = *_state;
    st.n = start.n;
    if (kind == Kind::Shortest) {
        st.set.Insert(Pack(canon), 0);
        st.batch.reserve(kMaxBranches * kMaxBranches);
    } else {
        st.stack.push_back({Pack(canon), 0});
    }
}

SolverSearch::~SolverSearch() = default;

bool SolverSearch::Step(std::uint64_t steps) {
    if (_done) return true;
    _done = _state->kind == Kind::Shortest ? StepShortest(steps) : StepAny(steps);
    if (_done) _state.reset();  // the tables can be large
    return _done;
}

bool SolverSearch::StepShortest(std::uint64_t steps) {
    State& st = *_state;
    SolveResult& r = _result;
    StateSet& set = st.set;
    const int n = st.n;
    std::int64_t goal = -1;
    // The loop's counters live in locals while it runs.
    std::size_t i = st.next, depthEnd = st.depthEnd;
    int depth = st.depth;
    for (; i < set.size() && goal < 0; ++i) {
        if (steps == 0) {
            st.next = i;
            st.depthEnd = depthEnd;
            st.depth = depth;
            return false;
        }
        --steps;
        if (i == depthEnd) {
            ++depth;
            depthEnd = set.size();
        }
        if (st.maxDepth >= 0 && depth >= st.maxDepth) break;
        Board s = Unpack(set.node(i), n);
        if (st.Stopped(++r.explored)) {
            r.status = SolveResult::Status::GaveUp;
            return true;
        }
        st.batch.clear();
        ForEachMove(s, st.rule, st.partial, [&](int, int, const Key& k, bool won) {
            std::uint64_t h = Hash(k);
            set.Prefetch(h);
            st.batch.push_back({k, h, won});
        });
        r.generated += st.batch.size();
        for (const State::Succ& c : st.batch) set.PrefetchNode(c.hash);
        for (const State::Succ& c : st.batch) {
            std::int64_t idx = set.Insert(c.key, c.hash, static_cast<std::uint32_t>(i));
            if (idx >= 0 && c.won) {
                goal = idx;
                break;
            }
        }
        if (goal < 0 && set.size() > st.maxStates) {
            r.status = SolveResult::Status::GaveUp;
            return true;
        }
    }
    if (goal < 0) {
        r.status = SolveResult::Status::Unsolvable;
        return true;
    }
    r.status = SolveResult::Status::Solved;
    r.minimal = true;
    r.moves = Replay(st.start, set, static_cast<std::size_t>(goal), st.rule, st.partial);
    return true;
}

bool SolverSearch::StepAny(std::uint64_t steps) {
    State& st = *_state;
    SolveResult& r = _result;
    StateSet& set = st.set;
    const BranchInfo* info = gInfo;
    const int n = st.n;
    auto& stack = st.stack;
    auto& children = st.children;
    while (!stack.empty()) {
        if (steps == 0) return false;
        --steps;
        State::Pending p = stack.back();
        stack.pop_back();
        std::int64_t idx = set.Insert(p.key, p.parent);
        if (idx < 0) continue;
        if (st.Stopped(++r.explored)) {
            r.status = SolveResult::Status::GaveUp;
            return true;
        }
        Board s = Unpack(p.key, n);
        if (Won(s)) {
            r.status = SolveResult::Status::Solved;
            r.moves = Replay(st.start, set, static_cast<std::size_t>(idx), st.rule, st.partial);
            return true;
        }
        if (set.size() > st.maxStates) {
            r.status = SolveResult::Status::GaveUp;
            return true;
        }
        children.clear();
        ForEachMove(s, st.rule, st.partial, [&](int from, int to, const Key& k, bool) {
            ++r.generated;
            if (set.Contains(k)) return;
            // Completing or joining a colour first, a move onto an empty branch last.
            const BranchInfo& fi = info[s.b[from]];
            const BranchInfo& ti = info[s.b[to]];
            int score = ti.count == 0 ? 0 : 2;
            if (ti.count + fi.run >= kStack && ti.count) score = 4;
            if (fi.run == fi.count) score += 1;  // empties the source
            children.push_back({score, k});
        });
        std::stable_sort(children.begin(), children.end(),
                         [](const State::Candidate& a, const State::Candidate& b) { return a.score < b.score; });
        for (const auto& c : children) stack.push_back({c.key, static_cast<std::uint32_t>(idx)});
    }
    r.status = SolveResult::Status::Unsolvable;
    return true;
}

SolveResult LevelSolver::BestFirst(const LevelData& level, std::size_t maxStates, int weight) const {
    SolveResult r;
    Board start, canon;
    if (Begin(level, _rule, r, start, canon)) return r;
    struct Open {
        int f;
        int g;
        std::uint32_t node;
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    StateSet set;
    std::priority_queue<Open> open;
    set.Insert(Pack(canon), 0);
    open.push({weight * Bound(canon), 0, 0});
    const int n = start.n;
    while (!open.empty()) {
        Open o = open.top();
        open.pop();
        if (Stopped(++r.explored)) {
            r.status = SolveResult::Status::GaveUp;
            return r;
        }
        Board s = Unpack(set.node(o.node), n);
        std::int64_t goal = -1;
        ForEachMove(s, _rule, _partial, [&](int, int, const Key& k, bool won) {
            ++r.generated;
            if (goal >= 0) return;
            std::int64_t idx = set.Insert(k, o.node);
            if (idx < 0) return;
            if (won) {
                goal = idx;
                return;
            }
            open.push({o.g + 1 + weight * Bound(Unpack(k, n)), o.g + 1, static_cast<std::uint32_t>(idx)});
        });
        if (goal >= 0) {
            r.status = SolveResult::Status::Solved;
            r.moves = Replay(start, set, static_cast<std::size_t>(goal), _rule, _partial);
            return r;
        }
        if (set.size() > maxStates) {
            r.status = SolveResult::Status::GaveUp;
            return r;
        }
    }
    r.status = SolveResult::Status::Unsolvable;
    return r;
}

SolveResult LevelSolver::Solve(const LevelData& level, std::size_t maxShortestStates) const {
    SolveResult r = Shortest(level, maxShortestStates);
    if (r.status != SolveResult::Status::GaveUp) return r;
    std::uint64_t explored = r.explored, generated = r.generated;
    r = BestFirst(level, maxShortestStates * 2, 2);
    if (r.status == SolveResult::Status::GaveUp) r = Any(level, maxShortestStates * 5);
    r.explored += explored;
    r.generated += generated;
    return r;
}

bool LevelSolver::Apply(LevelData& level, SolverMove move) const { return MoveRules::Apply(level, move.from, move.to, _rule); }

bool LevelSolver::IsWon(const LevelData& level) { return MoveRules::IsWon(level); }

int LevelSolver::LowerBound(const LevelData& level) {
    Encoded e = Encode(level, SolveRule::Challenge);
    if (!e.error.empty()) return 0;
    return Bound(e.board);
}

}  // namespace Puzzle
