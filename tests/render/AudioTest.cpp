/*
 * Plays short generated tones through the SDL backend on its dummy driver and checks what each
 * audio source reports. The fixture opens the backend and hands it to Audio before a test, then
 * takes it away afterwards, so all sources in a test share one device. Playback runs in real time
 * on its own, so endings are polled for with a time limit. Clips made on demand also need frames
 * to be run, because a frame is what starts them once they are ready.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/audio/SdlAudio.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Makes a quiet sine tone with one sample per tick of the frequency. The sample count is cut to a
// whole number: 0.05 s at 22050 Hz gives 1102.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = frequency;
    clip->length = seconds;
    clip->samples.resize(static_cast<size_t>(seconds * static_cast<float>(frequency)));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    return clip;
}

// The mixer's dummy device plays in real time without sound hardware.
class SdlAudioTest : public roost_test::EngineFixture {
protected:
    // The driver is chosen through the environment, so it must be set before Open. A skip here
    // keeps the test body from running.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = SdlAudio::Open();
        if (!backend) GTEST_SKIP() << "no audio device, not even the dummy one";
        Audio::SetBackend(std::move(backend));
    }
    // Drops the backend first, so that no later test plays through it.
    void TearDown() override {
        Audio::SetBackend(nullptr);
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // Polls every 10 ms until the condition holds or the time is up, so a test waits only as long
    // as it needs.
    template <class Pred>
    static bool Within(double seconds, Pred pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last check after the deadline, in case the condition became true during the final
        // sleep.
        return pred();
    }
};

TEST_F(SdlAudioTest, LoopingMusicPlaysUntilStoppedAndAOneShotEnds) {
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->clip = Tone("Sounds/Music1", 0.05f, 22050);
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times its length
    EXPECT_TRUE(music->isPlaying()) << "a loop keeps going";
    music->Stop();
    // The stop may take a moment to show, so it is polled for and not checked at once.
    EXPECT_TRUE(Within(1, [&] { return !music->isPlaying(); }));

    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    sfx->clip = Tone("Sounds/Click", 0.05f, 44100);
    sfx->Play();
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_TRUE(Within(3, [&] { return !sfx->isPlaying(); })) << "a single play ends by itself";
    EXPECT_NEAR(sfx->clip->length, 0.05f, 1e-4f);
    // One-shots do not take over the source's own clip.
    sfx->Play();
    sfx->PlayOneShot(Tone("Sounds/Tweet1", 0.5f, 44100));
    EXPECT_TRUE(sfx->isPlaying());
}

// A clip made on demand is made off the main thread when it first plays; the source counts as
// playing meanwhile and is heard once a frame finds the clip ready. Stopped before that, it
// stays silent.
TEST_F(SdlAudioTest, AClipMadeOnDemandPlaysOnceMadeAndKeepsNoFloatSamples) {
    // Shared and atomic, because the maker runs on another thread while the test reads the count.
    auto made = std::make_shared<std::atomic<int>>(0);
    auto lazy = [&](const std::string& name) {
        auto clip = Tone(name, 0.3f, 44100);
        // The maker takes its own copy of the samples, so this must come before the clip's samples
        // are cleared below. After that the clip can only get its sound by calling make.
        clip->make = [made, samples = clip->samples] {
            ++*made;
            return samples;
        };
        clip->samples.clear();
        return clip;
    };
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->clip = lazy("Sounds/Music1");
    music->loop = true;
    auto* stopped = GameObject::Create("Other")->AddComponent<AudioSource>();
    stopped->clip = lazy("Sounds/Music2");
    stopped->loop = true;
    music->Play();
    stopped->Play();
    EXPECT_TRUE(music->isPlaying()) << "playing from the moment it is asked to";
    // No frame has run since Play, so this stop comes before the clip can start.
    stopped->Stop();
    EXPECT_FALSE(stopped->isPlaying());
    // Waits for both clips, including the stopped one; otherwise the silence checked below could
    // just mean that its clip was not ready yet.
    EXPECT_TRUE(Within(5, [&] {
        Frames(1);
        return music->clip->chunk && stopped->clip->chunk;
    }));
    EXPECT_EQ(made->load(), 2) << "each clip made once";
    EXPECT_TRUE(music->clip->samples.empty()) << "the mixer's copy is the only one";
    EXPECT_TRUE(music->isPlaying());
    // Allows more time and one more frame, so a wrongly pending start would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Frames(1);
    EXPECT_FALSE(stopped->isPlaying()) << "stopped while being made: never starts";
    music->Stop();
    EXPECT_TRUE(Within(1, [&] { return !music->isPlaying(); }));
    music->Play();  // again: the chunk is kept, nothing is made again
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(made->load(), 2);
}

// Play and PlayOneShot each report the clip, hence two messages, and neither leaves the source
// playing.
TEST_F(SdlAudioTest, ClipsWithoutSamplesOrFileAreSkippedQuietly) {
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    auto empty = std::make_shared<AudioClip>();
    empty->name = "Sounds/Nothing";
    source->clip = empty;
    source->Play();
    source->PlayOneShot(empty);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log->CountContaining("Sound could not be loaded: Sounds/Nothing"), 2);
}

// Does without the fixture, which would select the dummy driver, and so brings its own log
// capture.
TEST(SdlAudioOpen, NoDeviceLeavesTheSilentBackend) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    EXPECT_EQ(SdlAudio::Open(), nullptr);
    EXPECT_GT(log->CountContaining("audio"), 0);
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
