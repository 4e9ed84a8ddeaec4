/*
 * Feeds known frame times in seconds to the statistics and checks the quantiles, the maximum, the
 * count of frames over budget and the text report. Quantiles are compared within a tolerance,
 * while the maximum must be exact, even for a very long frame.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

namespace {

TEST(FrameStatsTest, QuantilesMaximumAndFramesOverBudget) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.Quantile(0.5), 0);
    // 100 frames: 1 ms .. 100 ms.
    for (int ms = 1; ms <= 100; ++ms) stats.Record(ms / 1000.0);
    const struct {
        double q, expectMs;
    } cases[] = {{0.5, 50}, {0.95, 95}, {0.99, 99}, {1.0, 100}, {0.0, 1}};
    // With 100 evenly spread frames, quantile q falls on frame q * 100: 0.95 gives 95 ms. Quantile
    // 0 gives the shortest frame, 1 ms.
    for (const auto& c : cases) EXPECT_NEAR(stats.Quantile(c.q) * 1000, c.expectMs, 0.051) << "q " << c.q;
    EXPECT_DOUBLE_EQ(stats.Max(), 0.1);
    EXPECT_EQ(stats.count(), 100u);
    // A 60 fps frame lasts about 16.67 ms, so frames of 1 to 16 ms fit and 100 - 16 = 84 do not.
    EXPECT_EQ(stats.OverBudget(), 84u);  // 17 ms and up miss 60 fps
}

TEST(FrameStatsTest, AStallLongerThanTheHistogramKeepsItsExactLength) {
    engine::FrameStats stats;
    stats.Record(0.002);
    stats.Record(2.5);  // a two-and-a-half second hitch
    EXPECT_DOUBLE_EQ(stats.Max(), 2.5);
    EXPECT_DOUBLE_EQ(stats.Quantile(1.0), 2.5);
    EXPECT_NEAR(stats.Quantile(0.5), 0.002, 0.00005);
    EXPECT_EQ(stats.OverBudget(), 1u);
    EXPECT_GT(engine::FrameStats::PeakResidentBytes(), 1024u * 1024u);
    const std::string line = stats.Report();
    for (const char* part : {"frames 2", "p50 ", "p95 ", "p99 ", "max 2500.00 ms", "over budget 1", "peak memory "})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

}  // namespace
