#include "sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/audio/AudioClips.h"

namespace Sound {

namespace {

constexpr double kRate = SoundBank::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// A sine table with linear interpolation: the music loops add millions of partials.
class SineTable {
public:
    SineTable() {
        for (size_t i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(2 * kPi * static_cast<double>(i) / kSize));
    }
    // phase in cycles
    float operator()(double phase) const {
        const double p = (phase - std::floor(phase)) * kSize;
        const auto i = static_cast<size_t>(p);
        const float f = static_cast<float>(p - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    // phase already in [0, 1): the oscillators' fast path
    float Wrapped(float phase) const {
        const float p = phase * static_cast<float>(kSize);
        const auto i = static_cast<size_t>(p);
        const float f = p - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Deterministic noise, so a clip is the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
    int Pick(int count) { return std::min(count - 1, static_cast<int>((Next() * 0.5f + 0.5f) * static_cast<float>(count))); }

private:
    std::uint32_t state_;
};

// A buffer of mono samples; with `wrap` set, writes past the end continue at the start, which
// makes a music loop seamless (a note's tail rings on into the next time round).
struct Track {
    std::vector<float> s;
    bool wrap = false;

    explicit Track(double seconds, bool wrapAround = false)
        : s(static_cast<size_t>(std::lround(seconds * kRate)), 0.f), wrap(wrapAround) {}
    size_t size() const { return s.size(); }
    void Add(long i, float v) {
        const long n = static_cast<long>(s.size());
        if (wrap) i = ((i % n) + n) % n;
        else if (i < 0 || i >= n) return;
        s[static_cast<size_t>(i)] += v;
    }
};

long ToSample(double seconds) { return static_cast<long>(std::lround(seconds * kRate)); }

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Partial {
    double ratio;
    float amp;
    float decay;  // 1/s, exponential
};

// An additive note: partials with their own decays, a short attack and a release at the end.
void Tone(Track& t, double start, double duration, double hz, float amp, const std::vector<Partial>& partials,
          double attack = 0.005, double release = 0.05) {
    const auto& sine = Sine();
    const long n = ToSample(duration + release);
    const long at = ToSample(start);
    const long attackEnd = std::max(1L, ToSample(attack)), releaseStart = ToSample(duration);
    const double releaseLen = std::max(1.0, release * kRate);
    // Per partial: phase step and a per-sample decay factor (no exp() in the loop).
    struct Osc {
        float phase, step, gain, fall;
    };
    std::array<Osc, 8> osc{};
    const size_t count = std::min(partials.size(), osc.size());
    for (size_t k = 0; k < count; ++k) {
        const double step = hz * partials[k].ratio / kRate;
        osc[k] = {0, static_cast<float>(step - std::floor(step)), partials[k].amp,
                  std::exp(-partials[k].decay / static_cast<float>(kRate))};
    }
    // Walk the buffer with a running index; a looping track wraps it without a division.
    const long size = static_cast<long>(t.size());
    long idx = at;
    if (t.wrap) idx = ((idx % size) + size) % size;
    for (long i = 0; i < n; ++i, ++idx) {
        if (idx >= size) {
            if (!t.wrap) break;
            idx -= size;
        }
        // A raised-cosine attack: a linear ramp starts with a corner that the ear hears as a tick.
        float env = 1.f;
        if (i < attackEnd) {
            const float a = static_cast<float>(i) / static_cast<float>(attackEnd);
            env = 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * a);
        }
        if (i > releaseStart) env *= std::max(0.f, 1.f - static_cast<float>((i - releaseStart) / releaseLen));
        float v = 0;
        for (size_t k = 0; k < count; ++k) {
            Osc& o = osc[k];
            v += o.gain * sine.Wrapped(o.phase);
            o.phase += o.step;
            if (o.phase >= 1.f) o.phase -= 1.f;
            o.gain *= o.fall;
        }
        if (idx >= 0) t.s[static_cast<size_t>(idx)] += amp * env * v;
    }
}

// A chirp whose pitch follows `pitch(u)` for u in [0, 1], with a smooth hump envelope and a
// little throat: a faint octave and a quick flutter, as a small bird's voice has.
void Chirp(Track& t, double start, double duration, const std::function<double(double)>& pitch, float amp,
           double flutterHz = 0) {
    const auto& sine = Sine();
    const long n = ToSample(duration), at = ToSample(start);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        const double flutter = flutterHz > 0 ? 1 + 0.03 * std::sin(2 * kPi * flutterHz * u * duration) : 1;
        phase += pitch(u) * flutter / kRate;
        const double env = std::pow(std::sin(kPi * u), 2.0);
        const float v = sine(phase) + 0.12f * sine(2 * phase);
        t.Add(at + i, amp * static_cast<float>(env) * v);
    }
}

// Filtered noise burst: air pushed by a wing. Three gentle low-passes take the hiss off the top
// and a slower one subtracted takes the rumble off the bottom, so what is left is a soft band
// around `centreHz`; the envelope swells and fades instead of switching on.
void Whoosh(Track& t, double start, double duration, float amp, double centreHz, Noise& noise) {
    const long n = ToSample(duration), at = ToSample(start);
    const float a = static_cast<float>(1 - std::exp(-2 * kPi * centreHz * 1.6 / kRate));
    const float b = static_cast<float>(1 - std::exp(-2 * kPi * centreHz * 0.25 / kRate));
    float l1 = 0, l2 = 0, l3 = 0, slow = 0;
    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        const double env = u < 0.3 ? std::pow(std::sin(kPi * 0.5 * u / 0.3), 2.0) : std::pow(1 - (u - 0.3) / 0.7, 2.0);
        l1 += a * (noise.Next() - l1);
        l2 += a * (l1 - l2);
        l3 += a * (l2 - l3);
        slow += b * (l3 - slow);
        t.Add(at + i, amp * static_cast<float>(env) * (l3 - slow));
    }
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

// Scales a clip so it sounds at `db` dBFS while it plays (the mean power of its 10 ms blocks
// above -50 dBFS), never past `peak`. The effects sit below the music this way: a tweet is a
// bird in the garden, not a whistle in the ear.
void NormaliseLoudness(std::vector<float>& s, double db, float peak = 0.9f) {
    const double now = SoundBank::GatedLoudness(s);
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (now == SoundBank::kSilent || m <= 0) return;
    const float k = std::min(static_cast<float>(std::pow(10.0, (db - now) / 20)), peak / m);
    for (float& v : s) v *= k;
}

// Short fades at both ends of an effect, so it never starts or stops on a click.
void FadeEnds(std::vector<float>& s, double seconds = 0.003) {
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, std::vector<float> samples) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = SoundBank::kSampleRate;
    clip->channels = 1;
    clip->length = static_cast<float>(static_cast<double>(samples.size()) / kRate);
    clip->samples = std::move(samples);
    return clip;
}

// ------------------------------------------------------------------ effects

// Small songbird calls: 2-5 kHz, a tenth of a second to a third, each a different figure.
std::vector<float> Tweet(int k) {
    Track t(0.4);
    switch (k) {
        case 1:  // "tsee-tsip": two short rising notes
            Chirp(t, 0.00, 0.07, [](double u) { return 3000 + 900 * u; }, 0.8f, 40);
            Chirp(t, 0.10, 0.06, [](double u) { return 3400 + 1000 * u * u; }, 0.9f, 40);
            t.s.resize(ToSample(0.18));
            break;
        case 2:  // a quick falling trill
            for (int i = 0; i < 4; ++i) {
                const double base = 4400 - i * 300.0;
                Chirp(t, i * 0.045, 0.035, [base](double u) { return base - 500 * u; }, 0.75f + 0.05f * static_cast<float>(i));
            }
            t.s.resize(ToSample(0.2));
            break;
        case 3:  // "chee-wit": down, then up
            Chirp(t, 0.00, 0.08, [](double u) { return 4200 - 1400 * u; }, 0.85f, 30);
            Chirp(t, 0.11, 0.09, [](double u) { return 2600 + 1300 * std::sin(u * kPi * 0.5); }, 0.95f, 30);
            t.s.resize(ToSample(0.22));
            break;
        default:  // a soft warble
            Chirp(t, 0.00, 0.2, [](double u) { return 3100 + 350 * std::sin(u * 2 * kPi * 6) + 300 * u; }, 0.9f);
            t.s.resize(ToSample(0.22));
            break;
    }
    NormaliseLoudness(t.s, -20.5);
    FadeEnds(t.s);
    return t.s;
}

// Wing beats: a soft whoosh per beat and a faint low thump under it.
std::vector<float> Flap(int k) {
    Noise noise(static_cast<std::uint32_t>(977 * k));
    const int beats = k == 1 ? 2 : k == 2 ? 3 : 4;
    const double gap = k == 3 ? 0.065 : 0.085;
    Track t(beats * gap + 0.14);
    for (int i = 0; i < beats; ++i) {
        const float amp = 1.0f - 0.15f * static_cast<float>(i);
        Whoosh(t, i * gap, 0.08, amp, 700 + 150 * k, noise);
        Tone(t, i * gap + 0.004, 0.03, 95 + 10 * k, 0.12f * amp, {{1, 1, 40}}, 0.004, 0.03);
    }
    NormaliseLoudness(t.s, -22);
    FadeEnds(t.s);
    return t.s;
}

std::vector<float> Click() {
    Track t(0.06);
    Tone(t, 0, 0.04, 1750, 0.8f, {{1, 1, 120}, {2.01, 0.25, 200}}, 0.0008, 0.015);
    Noise noise(5);
    for (long i = 0; i < ToSample(0.004); ++i) t.Add(i, 0.3f * noise.Next() * (1 - static_cast<float>(i) / ToSample(0.004)));
    NormaliseLoudness(t.s, -21);
    FadeEnds(t.s, 0.001);
    return t.s;
}

const std::vector<Partial> kBell = {{1, 1, 2.2f}, {2, 0.45f, 3.5f}, {3, 0.18f, 5}, {4.2, 0.12f, 7}};
const std::vector<Partial> kPluck = {{1, 1, 3.5f}, {2, 0.35f, 6}, {3, 0.12f, 9}, {4, 0.05f, 12}};

std::vector<float> Win() {
    Track t(2.3);
    const double notes[] = {72, 76, 79, 84};  // C E G C, then the chord rings
    for (int i = 0; i < 4; ++i) Tone(t, i * 0.12, 0.5, MidiToHz(notes[i]), 0.5f, kBell, 0.004, 0.2);
    for (double n : {72.0, 76.0, 79.0, 84.0, 88.0}) Tone(t, 0.55, 1.3, MidiToHz(n), 0.3f, kBell, 0.01, 0.4);
    Tone(t, 0.55, 1.4, MidiToHz(48), 0.35f, {{1, 1, 1.2f}, {2, 0.3f, 2}}, 0.01, 0.3);
    // A sparkle on top.
    const double sparkle[] = {96, 100, 103, 108, 103, 108};
    for (int i = 0; i < 6; ++i) Tone(t, 0.62 + i * 0.07, 0.15, MidiToHz(sparkle[i]), 0.12f, {{1, 1, 12}}, 0.002, 0.08);
    NormaliseLoudness(t.s, -18.5);
    FadeEnds(t.s, 0.02);
    return t.s;
}

std::vector<float> CoinCollect() {
    Track t(0.45);
    const std::vector<Partial> coin = {{1, 1, 6}, {3, 0.28f, 9}, {5, 0.1f, 12}};
    Tone(t, 0.0, 0.07, MidiToHz(83), 0.7f, coin, 0.002, 0.01);  // B5
    Tone(t, 0.07, 0.3, MidiToHz(88), 0.8f, coin, 0.002, 0.06);  // E6
    NormaliseLoudness(t.s, -20);
    FadeEnds(t.s);
    return t.s;
}

// A refused move: two soft, low, falling notes, a hum more than a buzzer, so a wrong tap is
// noticed without being scolded.
std::vector<float> No() {
    Track t(0.36);
    const std::vector<Partial> hum = {{1, 1, 7}, {2, 0.22f, 12}, {3, 0.05f, 16}};
    Tone(t, 0.0, 0.1, MidiToHz(57), 0.8f, hum, 0.012, 0.04);   // A3
    Tone(t, 0.13, 0.14, MidiToHz(53), 0.8f, hum, 0.012, 0.08);  // F3
    NormaliseLoudness(t.s, -23);
    FadeEnds(t.s, 0.005);
    return t.s;
}

// ------------------------------------------------------------------ music

struct Piece {
    double bpm;
    int beatsPerBar;
    std::vector<std::vector<int>> chords;  // per bar: MIDI notes, root first
    std::vector<int> scale;                // melody pitch classes (MIDI notes in one octave)
    int melodyOctave;                      // MIDI base of the melody
    std::uint32_t seed;
    std::vector<Partial> lead;
    float leadAmp;
    bool waltz;                            // oom-pah-pah accompaniment instead of a pad
};

// A phrase of four bars: rhythm from a small set of patterns, pitches walking the scale and
// landing on chord tones on strong beats.
struct Note {
    double beat, length;
    int pitch;
};

std::vector<Note> Phrase(const Piece& p, int firstBar, Noise& rnd, bool cadence) {
    static const std::vector<std::vector<double>> four = {
        {1, 1, 1, 1}, {0.5, 0.5, 1, 2}, {1.5, 0.5, 1, 1}, {1, 0.5, 0.5, 2}, {2, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}};
    static const std::vector<std::vector<double>> three = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {0.5, 0.5, 2}, {3}};
    const auto& patterns = p.beatsPerBar == 3 ? three : four;
    std::vector<Note> out;
    int degree = 7;  // index into the scale stretched over two octaves
    auto pitchOf = [&](int d) { return p.melodyOctave + p.scale[static_cast<size_t>(d % static_cast<int>(p.scale.size()))] + 12 * (d / static_cast<int>(p.scale.size())); };
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = p.chords[static_cast<size_t>(firstBar + bar) % p.chords.size()];
        const auto& rhythm = patterns[static_cast<size_t>(rnd.Pick(static_cast<int>(patterns.size())))];
        double beat = 0;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const bool strong = beat == 0 || (p.beatsPerBar == 4 && beat == 2);
            degree += rnd.Pick(5) - 2;
            degree = std::clamp(degree, 2, static_cast<int>(p.scale.size()) * 2 - 1);
            int pitch = pitchOf(degree);
            if (strong) {  // snap to the nearest chord tone
                int best = pitch, bestDist = 100;
                for (int c : chord)
                    for (int o = -24; o <= 36; o += 12) {
                        const int cand = c + o;
                        if (cand < p.melodyOctave || cand > p.melodyOctave + 24) continue;
                        if (std::abs(cand - pitch) < bestDist) { bestDist = std::abs(cand - pitch); best = cand; }
                    }
                pitch = best;
            }
            const bool last = cadence && bar == 3 && i + 1 == rhythm.size();
            if (last) pitch = p.melodyOctave + ((chord[0] - p.melodyOctave) % 12 + 12) % 12;  // home on the root
            // A rest now and then keeps the line breathing.
            if (!last && i > 0 && rnd.Pick(7) == 0) { beat += rhythm[i]; continue; }
            out.push_back({(firstBar + bar) * p.beatsPerBar + beat, rhythm[i], pitch});
            beat += rhythm[i];
        }
    }
    return out;
}

std::vector<float> Music(const Piece& p, int bars) {
    const double beat = 60.0 / p.bpm;
    const double length = bars * p.beatsPerBar * beat;
    Track t(length, true);
    Noise rnd(p.seed);

    // Form: A A' B A'' over the bars, four bars a phrase.
    std::vector<Note> melody;
    const auto a = Phrase(p, 0, rnd, false);
    for (int start = 0; start < bars; start += 4) {
        const int section = start / 4;
        std::vector<Note> phrase;
        if (section % 2 == 0 && section != 2) {
            phrase = a;
            for (auto& n : phrase) n.beat += start * p.beatsPerBar;
        } else {
            phrase = Phrase(p, start, rnd, start + 4 >= bars);
        }
        melody.insert(melody.end(), phrase.begin(), phrase.end());
    }
    for (const auto& n : melody)
        Tone(t, n.beat * beat, std::min(n.length * beat, 1.2), MidiToHz(n.pitch), p.leadAmp, p.lead, 0.012, 0.25);

    // Accompaniment per bar.
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = p.chords[static_cast<size_t>(bar) % p.chords.size()];
        const double t0 = bar * p.beatsPerBar * beat;
        const double bassHz = MidiToHz(chord[0] - 12);
        if (p.waltz) {
            Tone(t, t0, beat * 0.9, bassHz, 0.32f, {{1, 1, 2}, {2, 0.3f, 3}}, 0.01, 0.1);
            for (int b = 1; b < 3; ++b)
                for (size_t i = 1; i < chord.size(); ++i)
                    Tone(t, t0 + b * beat, beat * 0.5, MidiToHz(chord[i] + 12), 0.07f, kPluck, 0.005, 0.1);
        } else {
            for (int b = 0; b < p.beatsPerBar; b += 2)
                Tone(t, t0 + b * beat, beat * 1.6, bassHz, 0.3f, {{1, 1, 1.5f}, {2, 0.25f, 3}}, 0.012, 0.15);
            // A soft pad: slow attack, long release, overlapping into the next bar.
            for (size_t i = 1; i < chord.size(); ++i)
                Tone(t, t0, p.beatsPerBar * beat, MidiToHz(chord[i] + 12), 0.055f,
                     {{1, 1, 0.2f}, {2, 0.2f, 0.4f}, {3, 0.08f, 0.6f}}, 0.35, 0.5);
            // An arpeggio ticking eighths, quietly.
            for (int e = 0; e < p.beatsPerBar * 2; ++e) {
                const int note = chord[static_cast<size_t>(e) % chord.size()] + 24;
                Tone(t, t0 + e * beat * 0.5, beat * 0.3, MidiToHz(note), 0.035f, kPluck, 0.008, 0.08);
            }
        }
    }
    // A light shaker on the off-beats.
    Noise shaker(p.seed * 7 + 1);
    for (int b = 0; b < bars * p.beatsPerBar; ++b) {
        const long at = ToSample((b + 0.5) * beat);
        float hp = 0, prev = 0;
        for (long i = 0; i < ToSample(0.05); ++i) {
            const float x = shaker.Next();
            hp = 0.6f * (hp + x - prev);  // high-pass
            prev = x;
            // Swells in over 3 ms: a shaker grain, not a tick.
            const float swell = std::min(1.f, static_cast<float>(i) / static_cast<float>(kRate * 0.003));
            const float env = swell * std::exp(-static_cast<float>(i) / static_cast<float>(kRate * 0.012));
            t.Add(at + i, 0.035f * env * hp);
        }
    }
    Normalise(t.s, 0.8f);
    return t.s;
}

struct Song {
    Piece piece;
    int bars;
    double Seconds() const { return bars * piece.beatsPerBar * (60.0 / piece.bpm); }  // as Music() makes it
};

Song MusicSong(int k) {
    if (k == 1) {  // bright morning, C major
        return {{100, 4, {{48, 64, 67, 72}, {43, 62, 67, 71}, {45, 64, 69, 72}, {41, 65, 69, 72},
                          {48, 64, 67, 72}, {43, 62, 67, 71}, {41, 65, 69, 72}, {43, 62, 65, 67}},
                 {0, 2, 4, 7, 9}, 72, 11, kPluck, 0.2f, false},
                12};  // 28.8 s
    }
    if (k == 2) {  // a gentle evening, A minor, music box
        return {{84, 4, {{45, 64, 69, 72}, {41, 65, 69, 72}, {48, 64, 67, 72}, {43, 62, 67, 71},
                         {50, 65, 69, 74}, {45, 64, 69, 72}, {40, 64, 68, 71}, {45, 64, 69, 72}},
                 {0, 2, 3, 5, 7, 8, 10}, 69, 23, kBell, 0.18f, false},
                10};  // 28.6 s
    }
    // a snowy waltz, F major
    return {{120, 3, {{41, 65, 69, 72}, {48, 64, 67, 70}, {50, 65, 69, 74}, {46, 65, 70, 74},
                      {41, 65, 69, 72}, {48, 64, 67, 72}, {46, 62, 65, 70}, {48, 64, 67, 70}},
             {5, 7, 9, 0, 2}, 72, 37, kBell, 0.2f, true},
            16};  // 24 s
}

std::vector<float> Music(int k) {
    const Song song = MusicSong(k);
    return Music(song.piece, song.bars);
}

// ------------------------------------------------------------------ names

struct Entry {
    const char* name;
    std::function<std::vector<float>()> make;
    int music = 0;  // the music loop's number: made on demand, when it first plays
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"Sounds/Tweet1", [] { return Tweet(1); }}, {"Sounds/Tweet2", [] { return Tweet(2); }},
        {"Sounds/Tweet3", [] { return Tweet(3); }}, {"Sounds/Tweet4", [] { return Tweet(4); }},
        {"Sounds/Flap1", [] { return Flap(1); }},   {"Sounds/Flap2", [] { return Flap(2); }},
        {"Sounds/Flap3", [] { return Flap(3); }},   {"Sounds/Click", [] { return Click(); }},
        {"Sounds/Win", [] { return Win(); }},       {"Sounds/CoinCollect", [] { return CoinCollect(); }},
        {"Sounds/No", [] { return No(); }},
        {"Sounds/Music1", [] { return Music(1); }, 1}, {"Sounds/Music2", [] { return Music(2); }, 2},
        {"Sounds/Music3", [] { return Music(3); }, 3},
    };
    return entries;
}

}  // namespace

void SoundBank::Install() {
    engine::AudioClips::SetProvider([](const std::string& path) { return Load(path); });
}

std::shared_ptr<engine::AudioClip> SoundBank::Load(const std::string& name) {
    for (const auto& e : Entries()) {
        if (name != e.name) continue;
        if (!e.music) return MakeClip(name, e.make());
        // Seconds of music take a long while to make and much memory to hold: a silent run
        // never makes them, a playing one when the loop first plays.
        auto clip = MakeClip(name, {});
        clip->length = static_cast<float>(static_cast<double>(ToSample(MusicSong(e.music).Seconds())) / kRate);
        clip->make = e.make;
        return clip;
    }
    return nullptr;
}

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& e : Entries()) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

double SoundBank::GatedLoudness(const std::vector<float>& s) {
    const size_t block = kSampleRate / 100;
    double sum = 0;
    size_t count = 0;
    for (size_t at = 0; at + block <= s.size(); at += block) {
        double p = 0;
        for (size_t i = at; i < at + block; ++i) p += static_cast<double>(s[i]) * s[i];
        p /= block;
        if (p < 1e-5) continue;
        sum += p;
        ++count;
    }
    return count ? 10 * std::log10(sum / static_cast<double>(count)) : kSilent;
}

std::shared_ptr<engine::AudioClip> SoundBank::Generate(const std::string& name) {
    for (const auto& e : Entries())
        if (name == e.name) return MakeClip(name, e.make());
    return nullptr;
}

}  // namespace Sound
