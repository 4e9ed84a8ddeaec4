// Every caption of the packaged tutorials, shown through its own action on the game's HUD and
// set in the game's font at the pixel size the screen gives it, fits inside its pill's rim at
// every window shape: tall phones, a tablet, square, wide and very wide screens, a short wide
// window and a narrow tall one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenes/GameUIContent.h"
#include "support/UiFixture.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialBuild.h"
#include "tutorial/TutorialManager.h"

namespace ui_test {
namespace {

struct Shape {
    int w, h;
};

class CaptionFitTest : public UiFixture, public ::testing::WithParamInterface<Shape> {};

// The caption actions of the packaged tutorial file, as written there.
std::vector<engine::Json> CaptionActions() {
    std::vector<engine::Json> actions;
    const auto file = engine::Json::parse(engine::Resources::LoadText("Tutorials.json").value_or(""), nullptr, false);
    for (const auto& tutorial : file["tutorials"])
        for (const auto& task : tutorial["tasks"])
            if (auto it = task.find("action"); it != task.end() && (*it)["name"] == "ShowCaption") actions.push_back(*it);
    return actions;
}

// The words of `label` drawn inside `pill`: the pill in the window, the words' box inside its
// rim, and the text as drawn (broken at the box's width, at this screen's pixel size) inside
// the box with no word cut in two.
void ExpectFits(engine::TextCache& fonts, engine::GameObject& caption, const engine::ui::Text& label, int w, int h) {
    const std::string& text = label.text;
    const engine::Rect pill = caption.GetComponent<engine::ui::RectTransform>()->screenRect();
    const engine::Rect words = label.GetComponent<engine::ui::RectTransform>()->screenRect();
    EXPECT_GE(pill.x, 0.f) << "the pill leaves the window";
    EXPECT_LE(pill.x + pill.width, static_cast<float>(w)) << "the pill leaves the window";
    EXPECT_GE(pill.y, 0.f);
    EXPECT_LE(pill.y + pill.height, static_cast<float>(h));
    // The words' box stands inside the rim: its rounded ends are half its height wide.
    EXPECT_GE(words.x - pill.x, 0.25f * pill.height) << "the words' box reaches the rim";
    EXPECT_GE(pill.x + pill.width - (words.x + words.width), 0.25f * pill.height);

    // Set as the label is drawn: broken at its width, in pixels of this screen.
    const float scale = words.width / label.GetComponent<engine::ui::RectTransform>()->rect().width;
    const int px = static_cast<int>(std::lround(label.fontSize * scale));
    int drawnW = 0, drawnH = 0;
    EXPECT_TRUE(fonts.MeasureWrapped(text, px, label.bold, std::max(1, static_cast<int>(words.width)), drawnW, drawnH))
        << "no font";
    EXPECT_LE(static_cast<float>(drawnW), words.width + 0.5f) << "a line runs past the words' box";
    EXPECT_LE(static_cast<float>(drawnH), words.height + 0.5f) << "more lines than the pill holds";
    // Every word whole on a line: none is broken in two (a cut word loses letters).
    int longest = 0;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        int ww = 0, wh = 0;
        EXPECT_TRUE(fonts.MeasureLine(text.substr(at, end - at), px, label.bold, ww, wh));
        longest = std::max(longest, ww);
        at = end + 1;
    }
    EXPECT_LE(static_cast<float>(longest), words.width);
}

TEST_P(CaptionFitTest, EveryTutorialCaptionFitsInsideItsPill) {
    const auto [w, h] = GetParam();
    engine::Screen::SetSize(w, h);
    Build();
    StartLevel();
    Tutorial::TutorialManager* manager = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        manager = Scenes::AddTutorials(game, *hud);
        manager->dataPath.clear();
    }
    Frames(1);
    const auto actions = CaptionActions();
    ASSERT_GE(actions.size(), 10u) << "the tutorial file's captions";
    engine::TextCache fonts;
    for (const auto& action : actions) {
        const std::string text = action["text"];
        SCOPED_TRACE(text);
        manager->tutorials.clear();
        manager->Load(R"({"tutorials": [{"name": "Caption", "level": 1, "tasks": [{"kind": "TutorialRunMonoBehaviorAction", "action": )" +
                      action.dump() + "}]}]}");
        manager->CheckTutorial(1);
        Frames(1);
        engine::ui::Canvas::UpdateAll();
        engine::GameObject* caption = engine::FindGameObject(Tutorial::CAPTION_OBJECT, false);
        ASSERT_NE(caption, nullptr) << "the caption shows";
        auto* label = caption->GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->text, text);

        ExpectFits(fonts, *caption, *label, w, h);
    }
    fonts.Close();
}

// The HUD's own pills: the stuck light with each of its words, the shuffle hint and the
// coming-soon note.
TEST_P(CaptionFitTest, TheHudsPillsHoldTheirWords) {
    const auto [w, h] = GetParam();
    engine::Screen::SetSize(w, h);
    Build();
    StartLevel();
    engine::TextCache fonts;
    // The pill is the picture the words sit on: the label's own object or the one holding it.
    auto show = [&](engine::ui::Text& label, const std::string& text) {
        SCOPED_TRACE(text);
        engine::GameObject* pill = &label.gameObject();
        if (!pill->GetComponent<engine::ui::Image>()) pill = &label.transform().parent()->gameObject();
        pill->SetActive(true);
        label.gameObject().SetActive(true);
        label.text = text;
        engine::ui::Canvas::UpdateAll();
        Frames(1);
        engine::ui::Canvas::UpdateAll();
        ExpectFits(fonts, *pill, label, w, h);
        pill->SetActive(false);
    };
    for (const bool undo : {false, true})
        for (const bool branch : {false, true}) show(*hud->StuckHintCaption, UIGameController::StuckHintText(undo, branch));
    show(*hud->shuffleText, hud->shuffleText->text);
    show(*hud->comingSoonText, hud->comingSoonText->text);
    fonts.Close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, CaptionFitTest,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2400}, Shape{1536, 2048}, Shape{1440, 1440},
                                           Shape{1920, 1080}, Shape{2520, 1080}, Shape{1400, 500}, Shape{360, 1100}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace ui_test
