// The level-complete popup's par line.
#include <gtest/gtest.h>

#include "ui/PopupComplete.h"

namespace {

// Each number says what it is: the shortest solution is not the player's own best.
TEST(ParText, NamesTheShortestSolutionAndThePlayersEarlierBest) {
    struct Case {
        int moves;
        std::optional<int> shortest, earlierBest;
        const char* text;
    };
    for (const Case& c : {Case{7, 5, std::nullopt, "7 moves \u2014 shortest 5"},
                          Case{7, 5, 6, "7 moves \u2014 shortest 5 \u2014 your best 6"},
                          Case{1, 1, std::nullopt, "1 move \u2014 shortest 1"},
                          Case{5, std::nullopt, std::nullopt, "5 moves"},
                          Case{9, std::nullopt, 8, "9 moves \u2014 your best 8"}})
        EXPECT_EQ(PopupComplete::ParText(c.moves, c.shortest, c.earlierBest), c.text);
}

}  // namespace
