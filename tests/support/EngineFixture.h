#pragma once
// A fresh engine runtime per test, a scene to build in, the capture log and the headless
// audio recorder, with helpers to step the deterministic clock. Each test gets an empty
// persistent data folder of its own (removed afterwards), so nothing touches the real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace roost_test {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineFixture();
    ~EngineFixture() override;

    /// Steps frames of 1/60 s until `seconds` have passed.
    void Advance(double seconds) { runtime->Advance(seconds, kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    engine::HeadlessAudio& audio() { return *engine::Audio::headless(); }

    std::unique_ptr<engine::Runtime> runtime;
    engine::Scene* scene = nullptr;
    /// This test's persistent data folder.
    std::string dataDir;
    engine::ScopedLogCapture log;
};

}  // namespace roost_test
