/*
 * Measures the synthesised sounds themselves: length, peak, level, the step at a loop's seam,
 * loudness and spectrum. The load test takes its names and length ranges from one table and goes
 * through engine::AudioClips, which needs SoundBank::Install to have run first. The loop,
 * repeatability and loudness tests ask SoundBank::Generate for clips directly. Fft and
 * EnergyShareAbove turn samples into a share of energy above a frequency for the last test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "engine/audio/AudioClips.h"
#include "sound/SoundBank.h"
#include "support/EngineFixture.h"

namespace {

class SoundBankTest : public roost_test::EngineFixture {};

// The range also sorts the sounds: a minimum of 20 seconds or more marks music, and a maximum
// below 20 marks an effect.
struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
};

// The names the game loads, with the lengths that suit each kind of sound.
const Expect kSounds[] = {
    {"Sounds/Tweet1", 0.1f, 1.5f}, {"Sounds/Tweet2", 0.1f, 1.5f}, {"Sounds/Tweet3", 0.1f, 1.5f},
    {"Sounds/Tweet4", 0.1f, 1.5f}, {"Sounds/Flap1", 0.1f, 1.0f},  {"Sounds/Flap2", 0.1f, 1.0f},
    {"Sounds/Flap3", 0.1f, 1.0f},  {"Sounds/Click", 0.02f, 0.3f}, {"Sounds/Win", 1.0f, 4.0f},
    {"Sounds/CoinCollect", 0.1f, 1.0f}, {"Sounds/No", 0.15f, 0.6f}, {"Sounds/Music1", 20.f, 40.f}, {"Sounds/Music2", 20.f, 40.f},
    {"Sounds/Music3", 20.f, 40.f},
};

float Rms(const std::vector<float>& s) {
    // Summed in double because a music clip has at least 20 * 44100 = 882000 samples, where a
    // float sum would lose small terms. An empty clip gives 0 / 0, a NaN, which fails the
    // greater-than checks made on the result.
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

}  // namespace

TEST_F(SoundBankTest, EveryGameSoundLoadsByNameWithASaneLengthAndNoClipping) {
    Sound::SoundBank::Install();
    for (const auto& e : kSounds) {
        auto clip = engine::AudioClips::Load(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->name, e.name);
        EXPECT_EQ(clip->frequency, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length, e.minSeconds) << e.name;
        EXPECT_LE(clip->length, e.maxSeconds) << e.name;
        // Music is made when it first plays (a silent run never makes it); effects at once.
        const bool music = e.minSeconds >= 20;
        EXPECT_EQ(clip->samples.empty(), music) << e.name;
        EXPECT_EQ(static_cast<bool>(clip->make), music) << e.name;
        // Needed for music, whose samples are still empty here; the checks below would otherwise
        // read an empty list.
        clip->Make();
        // The length was announced before music had samples, so it is checked against the real
        // count; 1e-4 seconds allows about 4 samples of difference.
        EXPECT_NEAR(clip->length, static_cast<float>(clip->samples.size()) / 44100.f, 1e-4) << e.name;
        float peak = 0;
        // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN
        // sample would pass the peak check unnoticed.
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
    EXPECT_EQ(engine::AudioClips::Load("Sounds/Win"), engine::AudioClips::Load("Sounds/Win"));
    // Ties the table to the bank: a sound added there fails this until it has a row in kSounds.
    EXPECT_EQ(Sound::SoundBank::Names().size(), std::size(kSounds));
}

TEST_F(SoundBankTest, MusicLoopsJoinWithoutAClick) {
    // The step from the last sample back to the first must be no larger than the steps inside.
    for (const char* name : {"Sounds/Music1", "Sounds/Music2", "Sounds/Music3"}) {
        auto clip = Sound::SoundBank::Generate(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples;
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest) << name;
        // The tail of the loop still sounds (notes ring over the seam instead of stopping).
        const std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
        // Head and tail are 4410 samples each, 0.1 seconds at 44100 Hz.
        EXPECT_GT(Rms(head), 0.005f) << name;
        EXPECT_GT(Rms(tail), 0.005f) << name;
    }
}

TEST_F(SoundBankTest, SoundsAreTheSameOnEveryRunAndDifferBetweenNames) {
    const auto a = Sound::SoundBank::Generate("Sounds/Flap2"), b = Sound::SoundBank::Generate("Sounds/Flap2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples, b->samples);
    // Guards against names that all lead to the same samples, which the equality check above would
    // not notice.
    EXPECT_NE(Sound::SoundBank::Generate("Sounds/Tweet1")->samples, Sound::SoundBank::Generate("Sounds/Tweet2")->samples);
    EXPECT_EQ(Sound::SoundBank::Generate("Sounds/Nope"), nullptr);
    Sound::SoundBank::Install();
    EXPECT_EQ(engine::AudioClips::Load("Sounds/Nope"), nullptr);
    EXPECT_TRUE(log->Contains("Audio clip not found: Sounds/Nope"));
}

namespace {

// Radix-2 FFT in place (size a power of two).
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting from the top bit down: for n = 8, i
    // = 1..7 pairs with j = 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j moves each pair once; a
    // second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into ones of length len, from 2 up to n. This relies on
    // the reordering above.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> w(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (size_t k = 0; k < len / 2; ++k) {
                // Both inputs are copied out first, since the next two lines overwrite their
                // places.
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// Share of the clip's energy above `hz`, from Hann-windowed frames of 2048 samples.
double EnergyShareAbove(const std::vector<float>& s, double hz) {
    const size_t n = 2048;
    std::vector<float> padded = s;
    // A clip shorter than one frame is filled with silence to 2048 samples, so that it is measured
    // at all.
    if (padded.size() < n) padded.resize(n, 0.f);
    double high = 0, total = 0;
    std::vector<std::complex<double>> frame(n);
    // Frames overlap by half, so sound near a frame's edge, which the window fades out, lies near
    // the middle of a neighbour. Samples after the last full frame, at most 1023, are not
    // measured.
    for (size_t at = 0; at + n <= padded.size(); at += n / 2) {
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * static_cast<double>(i) / (n - 1));
            frame[i] = w * padded[at + i];
        }
        Fft(frame);
        // Bin 0, the constant offset, is left out, and the bins above n / 2 only mirror the lower
        // ones for real input.
        for (size_t k = 1; k <= n / 2; ++k) {
            const double p = std::norm(frame[k]);
            total += p;
            // A bin is 44100 / 2048, about 21.5 Hz, wide; for 16000 Hz the first one counted as
            // high is 744, at about 16021 Hz.
            if (static_cast<double>(k) * 44100.0 / n > hz) high += p;
        }
    }
    // Pure silence has a total of 0 and counts as no hiss instead of dividing by zero.
    return total > 0 ? high / total : 0;
}

}  // namespace

TEST_F(SoundBankTest, NoEffectIsLouderThanTheMusicAndNothingHissesAbove16kHz) {
    // 0 stands for nothing measured yet; starting the minimum from it would also work for negative
    // levels, but not for positive ones.
    double quietestMusic = 0;
    for (const char* name : {"Sounds/Music1", "Sounds/Music2", "Sounds/Music3"}) {
        const double l = Sound::SoundBank::GatedLoudness(Sound::SoundBank::Generate(name)->samples);
        quietestMusic = quietestMusic == 0 ? l : std::min(quietestMusic, l);
    }
    for (const auto& name : Sound::SoundBank::Names()) {
        const auto clip = Sound::SoundBank::Generate(name);
        const auto& s = clip->samples;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool music = name.rfind("Sounds/Music", 0) == 0;
        const double loud = Sound::SoundBank::GatedLoudness(s), hiss = EnergyShareAbove(s, 16000);
        if (!music) {
            EXPECT_LE(loud, quietestMusic) << name << " is louder than the music (" << quietestMusic << " dBFS)";
        }
        EXPECT_LT(hiss, 0.01) << name << ": " << hiss * 100 << " % of its energy above 16 kHz";
    }
}
