// The headless audio keeps only its latest requests, each with its game time, and still knows
// which sources play however long ago they started.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::HeadlessAudio;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 0.2f;
    return clip;
}

class HeadlessAudioTest : public roost_test::EngineFixture {};

TEST_F(HeadlessAudioTest, KeepsTheLatestRequestsWithTheirGameTime) {
    auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    source->clip = Clip("Sounds/Music");
    source->loop = true;
    source->Play();
    runtime->timeScale = 0.5f;
    Frames(60);  // one real second, half a game second
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<engine::AudioSource>();
    const auto beep = Clip("Sounds/Beep");
    for (int i = 0; i < 70; ++i) effects->PlayOneShot(beep);

    const auto& events = audio().events();
    ASSERT_EQ(events.size(), HeadlessAudio::kKept);
    EXPECT_EQ(events.front().clip, "Sounds/Beep");  // the music's start has been dropped
    EXPECT_NEAR(events.back().gameTime, 0.5, 1e-3);
    EXPECT_NEAR(events.back().time, 1.0, 1e-3);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().events().back().kind, HeadlessAudio::Event::Stop);
}

}  // namespace
