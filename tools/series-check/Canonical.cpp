/*
 * Turns a board into a string that depends neither on its colour names nor on its branch order,
 * and lists the boards one swap away. CanonicalForm renumbers the colours, then searches: Refine
 * splits them into classes, and while a class still holds several, each member in turn is put
 * first and the search goes one step deeper. When every class holds one colour, the class numbers
 * serve as letters, FormOf writes the board, and the least string seen stays in best. best and
 * leaves are shared by the whole recursion of one call.
 */
#include "Canonical.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace seriescheck {
namespace {

// Counts finished namings over one whole call, not per depth. Eight colours that each fill a
// branch of their own give 8! = 40320 and pass; nine give 362880 and throw.
constexpr long kLeafLimit = 200000;

// Colours renamed 0..K-1 (any order: the form does not depend on it).
struct Plain {
    std::vector<std::vector<int>> branches;
    int colours = 0;
};

Plain PlainOf(const Branches& branches) {
    Plain plain;
    std::map<int, int> names;
    for (const auto& branch : branches) {
        auto& out = plain.branches.emplace_back();
        for (int colour : branch) {
            // emplace leaves a known colour's entry alone, so the size becomes a name only for a
            // new one: {7,7,3},{3} becomes {0,0,1},{1}.
            auto [it, fresh] = names.emplace(colour, static_cast<int>(names.size()));
            out.push_back(it->second);
        }
    }
    plain.colours = static_cast<int>(names.size());
    return plain;
}

// Splits colour classes by the branches each colour stands in, described through the classes of
// the birds there, until no class splits further. New class numbers are ranks of descriptions,
// so they depend on the board's shape, never on the colours' names.
std::vector<int> Refine(const Plain& plain, std::vector<int> classes) {
    int classCount = 0;
    {
        auto sorted = classes;
        std::sort(sorted.begin(), sorted.end());
        classCount = static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
    while (true) {
        std::vector<std::vector<int>> descriptions(plain.colours);
        for (int colour = 0; colour < plain.colours; ++colour) {
            std::vector<std::vector<int>> seen;
            for (const auto& branch : plain.branches) {
                if (std::find(branch.begin(), branch.end(), colour) == branch.end()) continue;
                std::vector<int> view;
                // The size goes first so that views joined end to end cannot be read in two ways;
                // -1 marks the colour's own places.
                view.push_back(static_cast<int>(branch.size()));
                for (int bird : branch) view.push_back(bird == colour ? -1 : classes[bird]);
                seen.push_back(std::move(view));
            }
            // Sorting drops the order of the branches from the description.
            std::sort(seen.begin(), seen.end());
            auto& description = descriptions[colour];
            // With the old class in front, colours of different classes never merge, so an
            // unchanged count means that no class was split.
            description.push_back(classes[colour]);
            for (const auto& view : seen) description.insert(description.end(), view.begin(), view.end());
        }
        auto ranked = descriptions;
        std::sort(ranked.begin(), ranked.end());
        ranked.erase(std::unique(ranked.begin(), ranked.end()), ranked.end());
        std::vector<int> next(plain.colours);
        for (int colour = 0; colour < plain.colours; ++colour)
            next[colour] = static_cast<int>(std::lower_bound(ranked.begin(), ranked.end(), descriptions[colour]) -
                                            ranked.begin());
        const int nextCount = static_cast<int>(ranked.size());
        classes = std::move(next);
        if (nextCount == classCount) return classes;
        classCount = nextCount;
    }
}

std::string FormOf(const Plain& plain, const std::vector<int>& names) {
    std::vector<std::string> branches;
    for (const auto& branch : plain.branches) {
        std::string text;
        for (int bird : branch) text.push_back(static_cast<char>('a' + names[bird]));
        branches.push_back(text.empty() ? "x" : text);
    }
    std::sort(branches.begin(), branches.end());
    std::string form;
    for (const auto& branch : branches) {
        if (!form.empty()) form.push_back(' ');
        form += branch;
    }
    return form;
}

void Search(const Plain& plain, const std::vector<int>& classes, std::string& best, long& leaves) {
    const std::vector<int> refined = Refine(plain, classes);
    std::map<int, std::vector<int>> members;
    for (int colour = 0; colour < plain.colours; ++colour) members[refined[colour]].push_back(colour);
    for (const auto& [id, colours] : members) {
        if (colours.size() < 2) continue;
        // The first class of alike colours: each of them in turn goes first of its kind.
        for (int chosen : colours) {
            // Doubling keeps the order of the classes and makes room to put the chosen colour
            // first: classes 0,1,1 with the second colour chosen become 1,2,3.
            std::vector<int> split(plain.colours);
            for (int colour = 0; colour < plain.colours; ++colour)
                split[colour] = refined[colour] * 2 + (colour == chosen ? 0 : 1);
            Search(plain, split, best, leaves);
        }
        // Later classes wait for the deeper calls, which refine again first and may split them
        // without a trial.
        return;
    }
    if (++leaves > kLeafLimit) throw std::runtime_error("board too symmetric for the canonical form");
    const std::string form = FormOf(plain, refined);
    if (best.empty() || form < best) best = form;
}

}  // namespace

std::string CanonicalForm(const Branches& branches) {
    const Plain plain = PlainOf(branches);
    std::string best;
    long leaves = 0;
    Search(plain, std::vector<int>(plain.colours, 0), best, leaves);
    if (plain.colours == 0) best = FormOf(plain, {});
    return best;
}

std::vector<Branches> OneSwapAway(const Branches& branches) {
    std::vector<std::pair<int, int>> places;
    for (int b = 0; b < static_cast<int>(branches.size()); ++b)
        for (int s = 0; s < static_cast<int>(branches[b].size()); ++s) places.emplace_back(b, s);
    std::vector<Branches> out;
    // j starts after i, so each pair of places is taken once, also within one branch; a swap of
    // equal colours would give the same board back and is skipped.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const auto [bi, si] = places[i];
            const auto [bj, sj] = places[j];
            if (branches[bi][si] == branches[bj][sj]) continue;
            Branches swapped = branches;
            std::swap(swapped[bi][si], swapped[bj][sj]);
            out.push_back(std::move(swapped));
        }
    return out;
}

}  // namespace seriescheck
