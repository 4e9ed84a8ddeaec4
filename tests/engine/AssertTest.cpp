// The invariant check: what a failed one says before it stops the program.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

TEST(AssertTest, AFailedInvariantNamesItsPlaceConditionAndReasonThenAborts) {
    if (!engine::kAssertsOn) GTEST_SKIP() << "invariants are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int balance = -3;
    EXPECT_DEATH(ROOST_ASSERT(balance >= 0, "a balance never goes below zero"),
                 "AssertTest.cpp:[0-9]+: invariant failed: balance >= 0 \\(a balance never goes below zero\\)");
}

}  // namespace
