// Where `dump` says things are on the screen, in the real game at three window shapes: the
// tutorial's hand points into the rectangle of the branch it waits for, every bird is drawn
// inside the window and over its own branch, the buttons sit inside the window and say what a
// tap on them does (a free use, a video, a video still loading, a lock), and an open alert shows
// its text until it is closed.
#include <gtest/gtest.h>

#include <fstream>

#include "RoostProcess.h"

namespace e2e {
namespace {

struct Box {
    double x, y, w, h;
};

Box ToBox(const engine::Json& r) {
    EXPECT_TRUE(r.is_array() && r.size() == 4) << r.dump();
    if (!r.is_array() || r.size() != 4) return {0, 0, 0, 0};
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool Contains(const Box& b, double x, double y) { return x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h; }

// Inside the screen, to a pixel of rounding.
bool OnScreen(const Box& b, int width, int height) {
    return b.w > 0 && b.h > 0 && b.x >= -1 && b.y >= -1 && b.x + b.w <= width + 1 && b.y + b.h <= height + 1;
}

std::string Show(const Box& b) {
    return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + ", " + std::to_string(b.h) + "]";
}

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{540, 960}, {540, 1200}, {768, 1024}};  // 9:16, 9:20, 3:4

TEST(DumpGeometryTest, TheHandPointsIntoItsBranchAndEveryBirdIsDrawnOnScreenOverItsBranch) {
    for (const auto [width, height] : kShapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RoostProcess roost;
        roost.KeepBranchOrder();
        const auto pointing = roost.dir() / "pointing.json", picked = roost.dir() / "picked.json";
        const auto script = roost.Write("s.txt", "await active TutorialHand 20\n"
                                                 "dump " + pointing.string() + "\n"
                                                 "tap branch 1\n"
                                                 "await active TutorialHand 5\n"
                                                 "dump " + picked.string() + "\n"
                                                 "quit\n");
        const auto run = roost.Headless("--size " + std::to_string(width) + "x" + std::to_string(height) + " --script " +
                                        script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const auto& file : {pointing, picked}) {
            SCOPED_TRACE(file.filename().string());
            const auto d = ReadJson(file);
            ASSERT_TRUE(d.is_object());
            EXPECT_EQ(d["screen"], engine::Json::array({width, height}));

            // The hand's point is inside the branch it waits on, and its picture is on screen.
            const auto& hand = d["tutorial"]["hand"];
            ASSERT_EQ(hand["active"], true);
            ASSERT_TRUE(hand["branch"].is_number());
            const int pointed = hand["branch"];
            ASSERT_EQ(d["branch_rects"].size(), d["branches"].size());
            const Box target = ToBox(d["branch_rects"][pointed]);
            const double x = hand["x"], y = hand["y"];
            EXPECT_TRUE(Contains(target, x, y)) << x << "," << y << " outside " << Show(target);
            EXPECT_TRUE(OnScreen(ToBox(hand["rect"]), width, height)) << Show(ToBox(hand["rect"]));
            EXPECT_TRUE(Contains(ToBox(hand["rect"]), x, std::min(y, ToBox(hand["rect"]).y + ToBox(hand["rect"]).h)));
            // The other branches' hit areas do not take that point.
            for (std::size_t i = 0; i < d["branch_rects"].size(); ++i)
                if (static_cast<int>(i) != pointed) EXPECT_FALSE(Contains(ToBox(d["branch_rects"][i]), x, y)) << i;
            EXPECT_TRUE(d["tutorial"]["caption"].is_string());
            EXPECT_EQ(d["tutorial"]["hint"]["active"], false);

            // One rectangle per bird, as `branches` lists them; drawn inside the window, its
            // middle over its own branch's hit area.
            ASSERT_EQ(d["birds_rects"].size(), d["branches"].size());
            for (std::size_t b = 0; b < d["branches"].size(); ++b) {
                ASSERT_EQ(d["birds_rects"][b].size(), d["branches"][b].size()) << "branch " << b;
                const Box branch = ToBox(d["branch_rects"][b]);
                for (const auto& rect : d["birds_rects"][b]) {
                    const Box bird = ToBox(rect);
                    EXPECT_TRUE(OnScreen(bird, width, height)) << "branch " << b << ": " << Show(bird);
                    EXPECT_TRUE(Contains(branch, bird.x + bird.w / 2, bird.y + bird.h / 2))
                        << "branch " << b << ": " << Show(bird) << " not over " << Show(branch);
                }
                // Bottom first: the birds stand in a row from the trunk out.
                const auto& row = d["birds_rects"][b];
                for (std::size_t k = 1; k < row.size(); ++k) {
                    const double before = ToBox(row[k - 1]).x, after = ToBox(row[k]).x;
                    EXPECT_NE(before, after) << "branch " << b;
                    if (k >= 2) EXPECT_EQ(before > ToBox(row[k - 2]).x, after > before) << "branch " << b;
                }
            }
        }
        // The selected run is lifted: its top bird is drawn higher than before the tap.
        const auto before = ReadJson(pointing), after = ReadJson(picked);
        ASSERT_EQ(after["selected_branch"], 1);
        const auto& birdsBefore = before["birds_rects"][1];
        const auto& birdsAfter = after["birds_rects"][1];
        ASSERT_FALSE(birdsAfter.empty());
        EXPECT_GT(ToBox(birdsAfter.back()).y, ToBox(birdsBefore.back()).y);
    }
}

TEST(DumpGeometryTest, ButtonsSitOnScreenAndShowWhatATapDoes) {
    for (const auto [width, height] : kShapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RoostProcess roost;
        roost.Write("remote_config.json", R"({"enable_gdpr": "false", "swap_branch_each_level": "false",
                                              "rate_show_inter_reward": "0", "level_start_check_internet": "50"})");
        roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "rewarded": {"show": "wait"}}})");
        const auto free = roost.dir() / "free.json", paid = roost.dir() / "paid.json", loading = roost.dir() / "loading.json",
                   alert = roost.dir() / "alert.json", closed = roost.dir() / "closed.json",
                   shop = roost.dir() / "shop.json", onAd = roost.dir() / "on_ad.json";
        const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                                 "goto level 6\n"
                                                 "wait 2\n"
                                                 "dump " + free.string() + "\n"
                                                 "tap BtnAddBranch      # the free one\n"
                                                 "wait 2\n"
                                                 "dump " + paid.string() + "\n"
                                                 "ad latency admob rewarded 30\n"
                                                 "ad fill admob rewarded fail\n"
                                                 "tap BtnAddBranch\n"
                                                 "expect ad admob rewarded\n"
                                                 "dump " + onAd.string() + "\n"
                                                 "ad close              # its reload takes 30 s\n"
                                                 "wait 0.5\n"
                                                 "tap BtnAddBranch\n"
                                                 "wait 0.5\n"
                                                 "dump " + loading.string() + "\n"
                                                 "network off           # the wait for the video gives up\n"
                                                 "await active PopupAlert 40\n"
                                                 "dump " + alert.string() + "\n"
                                                 "tap BtnOk\n"
                                                 "wait 1\n"
                                                 "dump " + closed.string() + "\n"
                                                 "network on\n"
                                                 "tap BtnShop\n"
                                                 "wait 1\n"
                                                 "dump " + shop.string() + "\n"
                                                 "quit\n");
        const auto run = roost.Headless("--size " + std::to_string(width) + "x" + std::to_string(height) + " --script " +
                                        script.string());
        ASSERT_EQ(run.status, 0) << run.err;

        const auto f = ReadJson(free);
        ASSERT_TRUE(f["buttons"].is_object());
        for (const char* name : {"BtnPause", "BtnReplay", "BtnShop", "BtnUndo", "BtnAddBranch"}) {
            ASSERT_TRUE(f["buttons"].contains(name)) << name << " in " << f["buttons"].dump();
            EXPECT_TRUE(OnScreen(ToBox(f["buttons"][name]["rect"]), width, height)) << name;
        }
        // The aids at the bottom, the bar at the top, none overlapping another.
        EXPECT_LT(ToBox(f["buttons"]["BtnUndo"]["rect"]).y, height / 2.0);
        EXPECT_GT(ToBox(f["buttons"]["BtnPause"]["rect"]).y, height / 2.0);
        std::vector<Box> boxes;
        for (const auto& [name, b] : f["buttons"].items()) boxes.push_back(ToBox(b["rect"]));
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) << Show(a) << Show(b);
            }

        // The video covers the game: nothing under it takes a tap.
        const auto covered = ReadJson(onAd)["buttons"];
        ASSERT_FALSE(covered.empty());
        for (const auto& [name, b] : covered.items()) EXPECT_EQ(b["interactable"], false) << name << " under the video";

        struct Expect {
            const std::filesystem::path* file;
            const char* look;
            bool interactable;
        } looks[] = {
            {&free, "free", true},
            {&paid, "ad", true},
            {&loading, "loading", false},
        };
        for (const auto& e : looks) {
            const auto d = ReadJson(*e.file);
            EXPECT_EQ(d["buttons"]["BtnAddBranch"]["look"], e.look) << e.file->filename();
            EXPECT_EQ(d["buttons"]["BtnAddBranch"]["interactable"], e.interactable) << e.file->filename();
            EXPECT_EQ(d["buttons"]["BtnPause"]["look"], "plain");
            EXPECT_TRUE(d["alert"].is_null());
        }
        const auto a = ReadJson(alert);
        ASSERT_TRUE(a["alert"].is_string()) << a["alert"].dump();
        EXPECT_FALSE(a["alert"].get<std::string>().empty());
        // The alert's OK is listed with the rest, on screen; once it is pressed the alert is gone.
        ASSERT_TRUE(a["buttons"].contains("BtnOk")) << a["buttons"].dump();
        EXPECT_TRUE(OnScreen(ToBox(a["buttons"]["BtnOk"]["rect"]), width, height));
        EXPECT_EQ(a["buttons"]["BtnOk"]["interactable"], true);
        EXPECT_EQ(a["buttons"]["BtnAddBranch"]["interactable"], false) << "under the alert";
        EXPECT_EQ(a["stuck"]["shown"], false);
        EXPECT_TRUE(ReadJson(closed)["alert"].is_null());

        // In the shop with no gems: a price shows its lock, a video unlock its video.
        const auto shopButtons = ReadJson(shop)["buttons"];
        ASSERT_TRUE(shopButtons.contains("BtnGem") && shopButtons.contains("BtnAd")) << shopButtons.dump();
        EXPECT_EQ(shopButtons["BtnGem"]["look"], "locked");
        EXPECT_EQ(shopButtons["BtnGem"]["interactable"], false);
        EXPECT_EQ(shopButtons["BtnAd"]["look"], "ad");
        // Interactable as a finger finds it: the shop's own buttons, not the bar under its shade.
        EXPECT_EQ(shopButtons["BtnAd"]["interactable"], true);
        EXPECT_EQ(shopButtons["BtnClose"]["interactable"], true);
        EXPECT_EQ(shopButtons["BtnPause"]["interactable"], false) << "under the shop";
        EXPECT_TRUE(OnScreen(ToBox(shopButtons["BtnGem"]["rect"]), width, height));
    }
}

}  // namespace
}  // namespace e2e
