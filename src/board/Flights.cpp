/*
 * Take-offs, landings and settles feed two lists: birds with a pending flag, and perches, one per
 * branch. TakeOff() writes to both, but they close separately: Finished() lowers a bird's flag,
 * while Settled() empties a branch's inbound list and replaces its stack. Lookups are linear scans
 * by address.
 */
#include "board/Flights.h"

#include <algorithm>

namespace Puzzle {

void Flights::TakeOff(Bird* bird, const Branch* to, bool pending) {
    if (!bird) return;
    auto at = std::find_if(_birds.begin(), _birds.end(), [bird](const auto& e) { return e.first.raw() == bird; });
    // A bird sent again keeps its place in the order; just its flag is overwritten.
    if (at == _birds.end())
        _birds.emplace_back(bird, pending);
    else
        at->second = pending;
    if (!to) return;
    Perch& perch = Slot(*to);
    perch.inbound.emplace_back(bird);
}

void Flights::Finished(const Bird* bird) {
    for (auto& entry : _birds)
        if (entry.first.raw() == bird) {
            entry.second = false;
            return;
        }
}

void Flights::Settled(const Branch& branch, MoveRules::Stack stack) {
    Perch& perch = Slot(branch);
    // Awaits() turns false here even for birds still marked pending, since the flags are left
    // alone.
    perch.inbound.clear();
    perch.settled = stack;
}

bool Flights::Awaits(const Branch& branch) const {
    const Perch* perch = Find(branch);
    if (!perch) return false;
    // Inbound entries are not removed when a bird leaves again, so membership is checked against
    // the branch itself.
    return std::any_of(perch->inbound.begin(), perch->inbound.end(),
                       [&branch](const engine::Ref<Bird>& bird) { return bird && branch.Contains(bird.get()); });
}

MoveRules::Stack Flights::AsSettled(const Branch& branch) const {
    const Perch* perch = Find(branch);
    return perch ? perch->settled : MoveRules::Stack{};
}

bool Flights::IsPending(const Bird* bird) const {
    for (const auto& [b, pending] : _birds)
        if (b.raw() == bird) return pending;
    return false;
}

int Flights::PendingCount() const {
    // Entries whose reference no longer holds a bird are skipped, so they cannot keep the count
    // above zero.
    return static_cast<int>(std::count_if(_birds.begin(), _birds.end(), [](const auto& e) { return e.second && e.first; }));
}

void Flights::Reserve(std::size_t birds, std::size_t branches) {
    _birds.reserve(birds);
    _perches.reserve(branches);
}

void Flights::Clear() {
    _birds.clear();
    // The perches stay as free slots with their buffers, so the next level's flights reuse
    // them instead of allocating again.
    for (auto& perch : _perches) {
        // A null branch is what marks the perch as free for Slot().
        perch.branch = {};
        perch.inbound.clear();
        perch.settled = {};
    }
}

Flights::Perch& Flights::Slot(const Branch& branch) {
    // Searching for the branch's own perch first keeps it from getting a second one.
    if (Perch* perch = Find(branch)) return *perch;
    for (auto& perch : _perches)
        if (!perch.branch.raw()) {
            perch.branch = engine::Ref<const Branch>(&branch);
            return perch;
        }
    // Growing the vector can move the perches, so a reference from an earlier call must not be
    // kept.
    return _perches.emplace_back(Perch{engine::Ref<const Branch>(&branch), {}, {}});
}

Flights::Perch* Flights::Find(const Branch& branch) {
    for (auto& perch : _perches)
        if (perch.branch.raw() == &branch) return &perch;
    return nullptr;
}

const Flights::Perch* Flights::Find(const Branch& branch) const {
    for (const auto& perch : _perches)
        if (perch.branch.raw() == &branch) return &perch;
    return nullptr;
}

}  // namespace Puzzle
