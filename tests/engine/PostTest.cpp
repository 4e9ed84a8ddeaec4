#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/FrameServices.h"
#include "engine/core/GameObject.h"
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

// What an outside client's thread posts while a frame service waits for it (the ad networks'
// delivery) is taken in that same step, before Update; work posted by posted work still waits
// for the next frame, ahead of what arrives later.
TEST_F(PostTest, WorkPostedDuringTheFrameServicesRunsBeforeUpdateOfThatFrame) {
    struct Probe : engine::Component {
        std::vector<std::string>* trace = nullptr;
        void Update() override { trace->push_back("update"); }
    };
    std::vector<std::string> trace;  // main thread only
    bool deliver = false;
    const int service = engine::FrameServices::Add([&] {
        if (!deliver) return;
        deliver = false;
        std::thread client([&] { runtime->Post([&] { trace.push_back("client"); }); });
        client.join();
    });
    engine::GameObject::Create("Probe")->AddComponent<Probe>()->trace = &trace;
    Frames(1);
    trace.clear();

    runtime->Post([&] {
        trace.push_back("posted");
        runtime->Post([&] { trace.push_back("chained"); });
    });
    deliver = true;
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"posted", "client", "update"}));
    trace.clear();
    runtime->Post([&] { trace.push_back("later"); });
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"chained", "later", "update"}));
    engine::FrameServices::Remove(service);
}

}  // namespace
