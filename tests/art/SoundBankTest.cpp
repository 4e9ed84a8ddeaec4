#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Resources.h"
#include "scenes/SoundBank.h"
#include "support/EngineFixture.h"

namespace {

class SoundBankTest : public roost_test::EngineFixture {};

struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
};

// The names the game loads, with the lengths that suit each kind of sound.
const Expect kSounds[] = {
    {"Sounds/Tweet1", 0.1f, 1.5f}, {"Sounds/Tweet2", 0.1f, 1.5f}, {"Sounds/Tweet3", 0.1f, 1.5f},
    {"Sounds/Tweet4", 0.1f, 1.5f}, {"Sounds/Flap1", 0.1f, 1.0f},  {"Sounds/Flap2", 0.1f, 1.0f},
    {"Sounds/Flap3", 0.1f, 1.0f},  {"Sounds/Click", 0.02f, 0.3f}, {"Sounds/Win", 1.0f, 4.0f},
    {"Sounds/CoinCollect", 0.1f, 1.0f}, {"Sounds/Music1", 20.f, 40.f}, {"Sounds/Music2", 20.f, 40.f},
    {"Sounds/Music3", 20.f, 40.f},
};

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

}  // namespace

TEST_F(SoundBankTest, EveryGameSoundLoadsByNameWithASaneLengthAndNoClipping) {
    SoundBank::Install();
    for (const auto& e : kSounds) {
        auto clip = engine::Resources::LoadAudioClip(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->name, e.name);
        EXPECT_EQ(clip->frequency, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length, e.minSeconds) << e.name;
        EXPECT_LE(clip->length, e.maxSeconds) << e.name;
        EXPECT_NEAR(clip->length, static_cast<float>(clip->samples.size()) / 44100.f, 1e-4) << e.name;
        float peak = 0;
        bool finite = true;
        for (float v : clip->samples) {
            peak = std::max(peak, std::fabs(v));
            finite = finite && std::isfinite(v);
        }
        EXPECT_TRUE(finite) << e.name;
        EXPECT_LT(peak, 0.95f) << e.name << " clips";
        EXPECT_GT(Rms(clip->samples), 0.01f) << e.name << " is silent";
        // Effects start and end quietly, so they never pop.
        if (e.maxSeconds < 20) {
            EXPECT_LT(std::fabs(clip->samples.front()), 0.01f) << e.name;
            EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << e.name;
        }
    }
    // A second load is the cached clip, not a new synthesis.
    EXPECT_EQ(engine::Resources::LoadAudioClip("Sounds/Win"), engine::Resources::LoadAudioClip("Sounds/Win"));
    EXPECT_EQ(SoundBank::Names().size(), std::size(kSounds));
}

TEST_F(SoundBankTest, MusicLoopsJoinWithoutAClick) {
    // The step from the last sample back to the first must be no larger than the steps inside.
    for (const char* name : {"Sounds/Music1", "Sounds/Music2", "Sounds/Music3"}) {
        auto clip = SoundBank::Generate(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples;
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest) << name;
        // The tail of the loop still sounds (notes ring over the seam instead of stopping).
        const std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
        EXPECT_GT(Rms(head), 0.005f) << name;
        EXPECT_GT(Rms(tail), 0.005f) << name;
    }
}

TEST_F(SoundBankTest, SoundsAreTheSameOnEveryRunAndDifferBetweenNames) {
    const auto a = SoundBank::Generate("Sounds/Flap2"), b = SoundBank::Generate("Sounds/Flap2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(SoundBank::Generate("Sounds/Tweet1")->samples, SoundBank::Generate("Sounds/Tweet2")->samples);
    EXPECT_EQ(SoundBank::Generate("Sounds/Nope"), nullptr);
    SoundBank::Install();
    EXPECT_EQ(engine::Resources::LoadAudioClip("Sounds/Nope"), nullptr);
    EXPECT_TRUE(log->Contains("Audio clip not found: Sounds/Nope"));
}
