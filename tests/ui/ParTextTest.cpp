// The level-complete popup's par line.
#include <gtest/gtest.h>

#include "ui/PopupComplete.h"

namespace {

TEST(ParText, ShowsTheMovesAndTheShortestSolutionWhenKnown) {
    struct Case {
        int moves;
        std::optional<int> best;
        const char* text;
    };
    // One move takes the singular, and the dash with the best count appears only when best holds a
    // value, so 5 without one stays plain.
    for (const Case& c : {Case{14, 12, "14 moves \u2014 best 12"}, Case{1, 1, "1 move \u2014 best 1"},
                          Case{5, std::nullopt, "5 moves"}})
        EXPECT_EQ(PopupComplete::ParText(c.moves, c.best), c.text);
}

}  // namespace
