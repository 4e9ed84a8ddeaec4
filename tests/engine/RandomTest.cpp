// The engine's ranges: inside their bounds, every value reachable, and the same numbers from a
// seed on every build (the web page's library would deal others through std's distributions).
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"

namespace {

TEST(RandomTest, IntegerRangesStayInsideAndReachEveryValue) {
    engine::Runtime runtime;
    engine::Random::InitState(7);
    const struct {
        int min, max;
    } ranges[] = {{0, 2}, {0, 10}, {-5, 5}, {100, 103}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    for (const auto& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = engine::Random::Range(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(r.max) - r.min)) << r.min << ".." << r.max;
    }
    // The whole int range does not overflow: both halves come up.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = engine::Random::Range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(4, 1), 4);
}

TEST(RandomTest, RealRangesStayInsideTheirBoundsEitherWayRound) {
    engine::Runtime runtime;
    engine::Random::InitState(11);
    float low = 1, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = engine::Random::Range(2.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
        const float u = engine::Random::value();
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(engine::Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, ASeedGivesTheSameNumbersAsTheGeneratorItself) {
    // mt19937's output is fixed by the standard; the ranges use its 32-bit numbers directly.
    engine::Runtime runtime;
    engine::Random::InitState(5489);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(engine::Random::Range(0, 1000));
    // 3499211612, 581869302, 3890346734, 3586334585 scaled into 0..999.
    EXPECT_EQ(got, (std::vector<int>{814, 135, 905, 835}));
}

}  // namespace
