/*
 * Four threads post 2000 small jobs each while the main thread runs frames, and the test checks
 * that all 8000 ran there exactly once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/EngineFixture.h"

namespace {

class PostTest : public roost_test::EngineFixture {};

TEST_F(PostTest, WorkPostedFromOtherThreadsRunsOnceOnTheMainThread) {
    constexpr int kThreads = 4, kEach = 2000;
    const auto mainThread = std::this_thread::get_id();
    int ran = 0;  // main thread only
    std::atomic<int> offMain{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                runtime->Post([&] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ++ran;
                });
        });
    // Frames run while the workers are still posting, so posting and draining overlap. The frame
    // cap turns lost work into a failed check instead of an endless loop.
    while (ran < kThreads * kEach) {
        Frames(1);
        if (runtime->frameCount > 100000) break;
    }
    for (auto& w : workers) w.join();
    Frames(1);
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_EQ(offMain.load(), 0);
}

}  // namespace
