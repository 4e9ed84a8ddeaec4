/*
 * Plays short generated tones through the SDL backend and checks when a source reports that it is
 * playing. The fixture selects SDL's dummy driver before opening the backend and hands it to
 * Audio, then removes both after the test. Playback runs in real time, so the tests sleep or poll
 * instead of stepping frames. The last test opens the backend directly with an unknown driver and
 * needs no fixture.
 */
#include <gtest/gtest.h>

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

// Builds a quiet sine clip in memory, so no sound file is needed. The sample count is cut to a
// whole number: 0.05 s at 22050 Hz gives 1102 samples.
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
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = SdlAudio::Open();
        if (!backend) GTEST_SKIP() << "no audio device, not even the dummy one";
        // Ownership passes to Audio; TearDown releases it by setting null.
        Audio::SetBackend(std::move(backend));
    }
    void TearDown() override {
        Audio::SetBackend(nullptr);
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // Polls every 10 ms until the condition holds or time runs out.
    template <class Pred>
    static bool Within(double seconds, Pred pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asks once more after the deadline, in case the last sleep overran it.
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
    EXPECT_TRUE(Within(1, [&] { return !music->isPlaying(); }));

    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    sfx->clip = Tone("Sounds/Click", 0.05f, 44100);
    sfx->Play();
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_TRUE(Within(3, [&] { return !sfx->isPlaying(); })) << "a single play ends by itself";
    EXPECT_NEAR(sfx->clip->length, 0.05f, 1e-4f);
    // One-shots do not take over the source's own clip.
    sfx->Play();
    // Ten times longer than the source's own clip, and started while that one plays.
    sfx->PlayOneShot(Tone("Sounds/Tweet1", 0.5f, 44100));
    EXPECT_TRUE(sfx->isPlaying());
}

TEST_F(SdlAudioTest, ClipsWithoutSamplesOrFileAreSkippedQuietly) {
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    auto empty = std::make_shared<AudioClip>();
    empty->name = "Sounds/Nothing";
    source->clip = empty;
    source->Play();
    source->PlayOneShot(empty);
    EXPECT_FALSE(source->isPlaying());
    // Two messages: one from Play and one from PlayOneShot.
    EXPECT_EQ(log->CountContaining("Sound could not be loaded: Sounds/Nothing"), 2);
}

TEST(SdlAudioOpen, NoDeviceLeavesTheSilentBackend) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must exist before Open, whose failure message it has to catch.
    engine::ScopedLogCapture log;
    EXPECT_EQ(SdlAudio::Open(), nullptr);
    EXPECT_GT(log->CountContaining("audio"), 0);
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
