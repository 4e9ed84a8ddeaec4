// Every bird's chest marking stands out from the belly it is drawn on, for every player: the
// green bird's, once the faintest, is at least as clear as the middle one of the others, both
// by brightness alone (as in greyscale) and as a player with deuteranopia sees the colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<float, 3>;  // linear light, 0..1

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Rgb Linear(const std::string& hex) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        const float c = static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.f;
        out[static_cast<size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return out;
}

float Luminance(const Rgb& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// Deuteranopia (full strength), in linear light.
Rgb Deutan(const Rgb& c) {
    static constexpr float m[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                      {0.280085f, 0.672501f, 0.047413f},
                                      {-0.011820f, 0.042940f, 0.968881f}};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.f, 1.f);
    return out;
}

// The contrast ratio of two colours' brightness: 1 (none) to 21 (black on white).
float Contrast(const Rgb& a, const Rgb& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Every colour a picture paints with (fills and strokes), as "#rrggbb".
std::vector<std::string> Paints(const std::string& svg) {
    std::vector<std::string> out;
    static const std::regex paint(R"re((?:fill|stroke)="(#[0-9a-fA-F]{6})")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), paint); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// The belly: the body picture's second ellipse (the first is the body itself).
std::string Belly(const std::string& body) {
    static const std::regex ellipse(R"re(<ellipse[^>]*fill="(#[0-9a-fA-F]{6})")re");
    auto it = std::sregex_iterator(body.begin(), body.end(), ellipse);
    if (it == std::sregex_iterator() || ++it == std::sregex_iterator()) return {};
    return (*it)[1];
}

struct Mark {
    int bird;
    float grey, deutan;  // the marking's clearest paint against the belly
};

std::vector<Mark> Marks() {
    std::vector<Mark> marks;
    for (int k = 0; k < 10; ++k) {
        const std::string folder = std::string(ROOST_ASSETS_DIR) + "/Birds/Parts/Bird" + std::to_string(k);
        const std::string belly = Belly(Read(folder + "/Body.svg"));
        const auto paints = Paints(Read(folder + "/Marking.svg"));
        if (belly.empty() || paints.empty()) continue;
        Mark m{k, 0, 0};
        const Rgb under = Linear(belly);
        for (const auto& p : paints) {
            const Rgb ink = Linear(p);
            m.grey = std::max(m.grey, Contrast(ink, under));
            m.deutan = std::max(m.deutan, Contrast(Deutan(ink), Deutan(under)));
        }
        marks.push_back(m);
    }
    return marks;
}

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

TEST(MarkingContrast, TheGreenBirdsChevronIsAsClearAsTheMiddleOfTheOthers) {
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 10u) << "every bird has a body and a marking picture";
    constexpr int green = 3;
    std::vector<float> grey, deutan;
    Mark chevron{};
    for (const Mark& m : marks) {
        if (m.bird == green) {
            chevron = m;
            continue;
        }
        grey.push_back(m.grey);
        deutan.push_back(m.deutan);
    }
    EXPECT_GE(chevron.grey, Median(grey));
    EXPECT_GE(chevron.deutan, Median(deutan));
}

TEST(MarkingContrast, TheMeasureTellsAFaintMarkFromAClearOne) {
    // White on a pale belly hardly shows; dark ink on it does.
    const Rgb pale = Linear("#d4f0d0");
    EXPECT_LT(Contrast(Linear("#ffffff"), pale), 1.5f);
    EXPECT_GT(Contrast(Linear("#17541b"), pale), 7.f);
}

}  // namespace
