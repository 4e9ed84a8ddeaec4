#pragma once
// The board's one record of birds on their way: every bird of the level with whether a flight
// the player set off (a move, an undo, a release) is still to end, and for each branch whether
// the birds sent to it since its birds last settled and how it stood then.
//
// The branch flies and lands its birds; this record is what the rules ask. It is kept by the
// board as flights start, settle and end.
#include <utility>
#include <vector>

#include "board/Bird.h"
#include "board/Branch.h"
#include "levels/MoveRules.h"

namespace Puzzle {

class Flights {
public:
    using Status = std::vector<std::pair<engine::Ref<Bird>, bool>>;

    /// `bird` takes off for `to` (null: off the board, as a released bird does). A pending
    /// flight ends at its Finished(); a flight of the level's build is not pending.
    void TakeOff(Bird* bird, const Branch* to, bool pending);
    /// The flight of `bird` is over: it settled on its branch or arrived off the board.
    void Finished(const Bird* bird);
    /// The birds of `branch` settled (or its release ended): it waits for nothing sent before,
    /// and stands as `stack` from now on for the rule book.
    void Settled(const Branch& branch, MoveRules::Stack stack);

    /// A bird sent to `branch` since it last settled is still on it (one taken off again, as an
    /// undo in mid-air does, is no longer waited for).
    bool Awaits(const Branch& branch) const;
    /// The stack of `branch` as its birds last settled (empty when they never did).
    MoveRules::Stack AsSettled(const Branch& branch) const;
    bool IsPending(const Bird* bird) const;
    int PendingCount() const;
    /// Every bird of the level in the order it was first sent, with its pending flag.
    const Status& Birds() const { return _birds; }

    void Reserve(std::size_t birds, std::size_t branches);
    void Clear();

private:
    struct Perch {
        engine::Ref<const Branch> branch;
        std::vector<engine::Ref<Bird>> inbound;  // sent since the last settle
        MoveRules::Stack settled{};
    };
    Perch* Find(const Branch& branch);
    /// The perch of `branch`, taking a free one (or a new one) when it has none yet.
    Perch& Slot(const Branch& branch);
    const Perch* Find(const Branch& branch) const;

    // Insertion-ordered so that every walk over the birds is the same from run to run.
    Status _birds;
    std::vector<Perch> _perches;
};

}  // namespace Puzzle
