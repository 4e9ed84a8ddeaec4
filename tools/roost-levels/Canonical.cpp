#include "Canonical.h"

#include <algorithm>
#include <map>

namespace roost_levels {

namespace {

// A branch as it reads under a partial renaming: its size, then its birds bottom first, a
// colour not yet renamed taking the next free name in reading order.
Form Encode(const std::vector<int>& branch, const std::map<int, int>& names) {
    Form out{static_cast<int>(branch.size())};
    std::map<int, int> local = names;
    for (int c : branch) {
        auto [it, added] = local.emplace(c, static_cast<int>(local.size()));
        out.push_back(it->second);
    }
    return out;
}

void Extend(const Puzzle::LevelData& level, std::vector<bool>& used, std::map<int, int>& names, Form& prefix,
            Form& best, bool& haveBest) {
    // Every full form of a level has the same length: a prefix already past the best is dropped.
    if (haveBest && std::lexicographical_compare(best.begin(), best.begin() + static_cast<long>(prefix.size()),
                                                 prefix.begin(), prefix.end()))
        return;
    bool any = false;
    Form least;
    std::vector<std::size_t> ties;
    for (std::size_t b = 0; b < level.size(); ++b) {
        if (used[b]) continue;
        Form e = Encode(level[b], names);
        if (!any || e < least) {
            least = e;
            ties = {b};
            any = true;
        } else if (e == least) {
            ties.push_back(b);
        }
    }
    if (!any) {
        if (!haveBest || prefix < best) best = prefix;
        haveBest = true;
        return;
    }
    // Branches that are literally the same lead to the same forms: try one of them.
    std::vector<std::vector<int>> tried;
    for (std::size_t b : ties) {
        if (std::find(tried.begin(), tried.end(), level[b]) != tried.end()) continue;
        tried.push_back(level[b]);
        used[b] = true;
        std::map<int, int> saved = names;
        for (int c : level[b]) names.emplace(c, static_cast<int>(names.size()));
        std::size_t keep = prefix.size();
        prefix.insert(prefix.end(), least.begin(), least.end());
        Extend(level, used, names, prefix, best, haveBest);
        prefix.resize(keep);
        names = std::move(saved);
        used[b] = false;
    }
}

}  // namespace

Form CanonicalForm(const Puzzle::LevelData& level) {
    std::vector<bool> used(level.size(), false);
    std::map<int, int> names;
    Form prefix, best;
    bool haveBest = false;
    Extend(level, used, names, prefix, best, haveBest);
    return best;
}

std::vector<Form> OneSwapForms(const Puzzle::LevelData& level) {
    std::vector<std::pair<std::size_t, std::size_t>> at;
    for (std::size_t b = 0; b < level.size(); ++b)
        for (std::size_t k = 0; k < level[b].size(); ++k) at.emplace_back(b, k);
    std::vector<Form> out;
    Puzzle::LevelData copy = level;
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            int& x = copy[at[i].first][at[i].second];
            int& y = copy[at[j].first][at[j].second];
            if (x == y) continue;
            std::swap(x, y);
            out.push_back(CanonicalForm(copy));
            std::swap(x, y);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace roost_levels
