#include "levels/LevelSolver.h"

#include <cstddef>
#include <deque>
#include <map>

namespace Puzzle {
namespace {

using Stacks = std::vector<std::vector<int>>;

bool Full(const std::vector<int>& b) {
    if (b.size() != 4) return false;
    for (int id : b)
        if (id != b[0]) return false;
    return true;
}

bool Won(const Stacks& s) {
    for (const auto& b : s)
        if (!b.empty() && !Full(b)) return false;
    return true;
}

}  // namespace

SolveResult LevelSolver::Solve(const Stacks& start, std::size_t maxStates) const {
    SolveResult result;
    std::map<Stacks, std::pair<Stacks, SolverMove>> parent;
    std::deque<Stacks> open{start};
    parent[start] = {start, {-1, -1}};
    while (!open.empty()) {
        Stacks s = open.front();
        open.pop_front();
        if (Won(s)) {
            for (Stacks at = s; at != start; at = parent[at].first) result.moves.insert(result.moves.begin(), parent[at].second);
            result.status = SolveResult::Status::Solved;
            return result;
        }
        for (std::size_t a = 0; a < s.size(); ++a)
            for (std::size_t b = 0; b < s.size(); ++b) {
                if (a == b || s[a].empty() || s[b].size() >= 4 || Full(s[a])) continue;
                if (!s[b].empty() && s[b].back() != s[a].back()) continue;
                Stacks next = s;
                while (!next[a].empty() && next[b].size() < 4 && (next[b].empty() || next[b].back() == next[a].back())) {
                    next[b].push_back(next[a].back());
                    next[a].pop_back();
                }
                if (_rule == SolveRule::Classic && Full(next[b])) next[b].clear();
                if (parent.size() >= maxStates) return result;
                if (parent.emplace(next, std::make_pair(s, SolverMove{int(a), int(b)})).second) open.push_back(next);
            }
    }
    result.status = SolveResult::Status::Unsolvable;
    return result;
}

}  // namespace Puzzle
