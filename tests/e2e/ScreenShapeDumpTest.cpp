// The board at every window shape, read from outside through the script interface's `dump`:
// birds inside the screen and clear of the aid buttons and of each other, and on windows wider
// than 9:16 the birds at least 0.9 times as tall, relative to the window, as on a 9:16 one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "RoostProcess.h"

namespace e2e {
namespace {

// A rectangle as the dump gives it, in window pixels. y is the lower edge and grows upwards, which
// is what the bottom-edge check on the aid buttons relies on.
struct Rect {
    float x, y, w, h;
};

Rect ToRect(const engine::Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
// True when the two share more than margin pixels on both axes. With a margin of 50, birds 100
// wide that stand 60 apart share 40 and pass, while at 40 apart they share 60 and overlap if their
// heights do too.
bool Overlap(const Rect& a, const Rect& b, float margin) {
    return a.x + a.w > b.x + margin && b.x + b.w > a.x + margin && a.y + a.h > b.y + margin && b.y + b.h > a.y + margin;
}

TEST(ScreenShapeDumpTest, TheBoardFitsEveryWindowShape) {
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:20", 1080, 2400}, {"3:4", 1440, 1920}, {"1:1", 1200, 1200},
                            {"16:9", 1600, 900},  {"21:9", 2100, 900},  {"1400x500", 1400, 500}};
    std::map<std::string, float> birdShare;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        RoostProcess roost;
        roost.KeepBranchOrder();
        const auto file = roost.dir() / "d.json";
        // Level 21: seven branches, every aid button shown.
        const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                                 "goto level 21 classic\n"
                                                 "wait 3\n"
                                                 "dump " + file.string() + "\n"
                                                 "quit\n");
        const ProcessResult run =
            roost.Headless("--size " + std::to_string(s.w) + "x" + std::to_string(s.h) + " --script " + script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream in(file);
        const auto d = engine::Json::parse(in, nullptr, false);
        ASSERT_TRUE(d.is_object());
        ASSERT_EQ(d["screen"], engine::Json::array({s.w, s.h}));
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);

        std::vector<Rect> aids;
        for (const char* name : {"BtnAddBranch", "BtnShuffle", "BtnUndo"}) {
            ASSERT_TRUE(d["buttons"].contains(name)) << name;
            aids.push_back(ToRect(d["buttons"][name]["rect"]));
        }
        for (const Rect& a : aids) EXPECT_GE(a.y, a.h / 2) << "an aid button at the bottom edge";

        std::vector<Rect> birds;
        for (const auto& branch : d["birds_rects"])
            for (const auto& r : branch) {
                // ToRect indexes four numbers, so a null entry has to stop the test first.
                ASSERT_FALSE(r.is_null());
                const Rect b = ToRect(r);
                // Half a pixel of slack keeps rounding at the window's edge from counting as a
                // cut.
                EXPECT_TRUE(b.x >= -0.5f && b.y >= -0.5f && b.x + b.w <= W + 0.5f && b.y + b.h <= H + 0.5f)
                    << "a bird is cut off";
                for (const Rect& a : aids) EXPECT_FALSE(Overlap(b, a, 0)) << "a bird on an aid button";
                // birds holds only those already seen, so a bird is never compared with itself and
                // each pair is tested once.
                for (const Rect& o : birds) EXPECT_FALSE(Overlap(b, o, 0.5f * b.w)) << "two birds on one spot";
                birds.push_back(b);
            }
        ASSERT_FALSE(birds.empty());
        birdShare[s.name] = birds.front().h / H;
    }
    // Whole-number form of w / h > 9 / 16. 3:4 gives 1440 * 16 = 23040 against 1920 * 9 = 17280
    // and is checked; 9:20 gives 17280 against 21600 and is not, nor is 9:16 itself, where both
    // sides are 17280.
    for (const Shape& s : shapes)
        if (s.w * 16 > s.h * 9) EXPECT_GE(birdShare[s.name], 0.9f * birdShare["9:16"]) << s.name;
}

}  // namespace
}  // namespace e2e
