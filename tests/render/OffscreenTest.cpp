#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/GameController.h"
#include "data/GameConfig.h"
#include "engine/render/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/PixelImage.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "scenes/BoardContent.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The first solid fill of an SVG: the body colour of a bird's body part.
std::optional<Color> FirstFill(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    const auto at = svg.find("fill=\"#");
    if (at == std::string::npos) return std::nullopt;
    return Color::Hex(static_cast<unsigned>(std::stoul(svg.substr(at + 7, 6), nullptr, 16)));
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct ScreenCase {
    int width, height;
};

class OffscreenTest : public roost_test::EngineFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    OffscreenTest() {
        dir = fs::temp_directory_path() / ("roost_render_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~OffscreenTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_P(OffscreenTest, EveryBirdShowsItsColourOnItsSlotFacingInwardAndInsideTheScreen) {
    const auto [w, h] = GetParam();
    auto window = Window::Create({.width = w, .height = h, .headless = true});
    ASSERT_TRUE(window);
    // The small board series stands in for the packaged classic one until that exists.
    if (!Resources::Find("levels/ClassicLevelQGD", {".json"}))
        Consts::GameConfig::Instance().CustomClassicLevel = Resources::LoadText("levels/BoardTestSeries.json").value_or("");
    Scenes::BoardContent::RegisterBoardTestScene(1);
    ASSERT_TRUE(SceneManager::LoadScene(Scenes::BoardContent::BOARD_TEST_SCENE));
    Advance(2.5);  // the birds fly in and land

    const fs::path png = dir / "level1.png";
    ASSERT_TRUE(window->SaveScreenshot(png.string()));
    const auto image = PixelImage::LoadPNG(png.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);

    DrawList list;
    BuildFrame(list);
    auto* game = FindObjectOfType<Puzzle::GameController>();
    ASSERT_TRUE(game);
    ASSERT_GT(game->BranchCount(), 1);
    int birds = 0;
    for (int b = 0; b < game->BranchCount(); ++b) {
        Puzzle::Branch* branch = game->GetBranch(b);
        const bool right = branch->direction == Puzzle::BranchDirection::RIGHT;
        int slot = 0;
        // Birds() runs bottom slot first.
        for (const auto& bird : branch->Birds()) {
            SCOPED_TRACE(::testing::Message() << "branch " << b << " slot " << slot);
            ASSERT_TRUE(bird);
            EXPECT_TRUE(NearlyEqual(bird->transform().position(), branch->birdPos[static_cast<size_t>(slot)]->transform().position(), 1e-3f))
                << "the bird sits on its slot";
            const auto* renderer = bird->gameObject().GetComponentInChildren<MeshRenderer>();
            ASSERT_TRUE(renderer);
            const DrawCommand* body = nullptr;
            for (const auto& c : list.commands) {
                if (c.source != renderer) continue;
                for (const Vec2& p : c.corners) {
                    EXPECT_GE(p.x, 0.f) << "clipped at the left edge: " << c.sprite->path;
                    EXPECT_LE(p.x, static_cast<float>(w)) << "clipped at the right edge: " << c.sprite->path;
                }
                if (c.sprite && EndsWith(c.sprite->path, "/Body")) body = &c;
            }
            ASSERT_TRUE(body) << "no body drawn";
            // The art faces +x: left-column birds stay as drawn, right-column birds are mirrored.
            const float across = body->corners[1].x - body->corners[0].x;
            EXPECT_EQ(across < 0, right) << "faces outward";

            const auto colour = FirstFill(body->sprite->file);
            ASSERT_TRUE(colour);
            // Over the body's box, the body colour must be a large share (wing, belly and
            // neighbours cover the rest).
            float x0 = body->corners[0].x, x1 = x0, y0 = body->corners[0].y, y1 = y0;
            for (const Vec2& p : body->corners) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            int match = 0, total = 0;
            for (float y = y0; y < y1; y += 2)
                for (float x = x0; x < x1; x += 2) {
                    ++total;
                    if (image->AtScreen({x, y}).DistanceTo(*colour) <= 40) ++match;
                }
            EXPECT_GT(match * 5, total) << "the bird's colour is missing at its slot: " << match << " of " << total;
            ++slot;
            ++birds;
        }
    }
    EXPECT_GT(birds, 0);
}

INSTANTIATE_TEST_SUITE_P(Aspects, OffscreenTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}, ScreenCase{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace

#include "engine/render/RenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using OffscreenUiTest = roost_test::EngineFixture;

TEST_F(OffscreenUiTest, PanelsTextsAndSlicedImagesReachThePixels) {
    ASSERT_FALSE(engine::RenderBackend::FontPath().empty()) << "DejaVu Sans not found";
    auto window = Window::Create({.width = 540, .height = 960, .headless = true});
    ASSERT_TRUE(window);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>();
    // A dark panel filling the lower half, with a white title in it.
    ui::RectTransform* panel = ui::CreateUIObject("Panel", &root->transform());
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 0.5f};
    panel->sizeDelta = {0, 0};
    panel->gameObject().AddComponent<ui::Image>()->color = Color::Hex(0x203040);
    ui::RectTransform* title = ui::CreateUIObject("Title", panel);
    title->Stretch();
    auto* text = title->gameObject().AddComponent<ui::Text>();
    text->text = "LEVEL 12";
    text->fontSize = 160;
    text->bold = true;
    // A sliced frame: a 30 x 30 picture with 10-pixel borders, red edges and a green middle.
    const fs::path svg = fs::temp_directory_path() / ("roost_frame_" + std::to_string(::getpid()) + ".svg");
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><rect width="30" height="30" fill="#ff0000"/>)"
            << R"(<rect x="10" y="10" width="10" height="10" fill="#00ff00"/></svg>)";
    }
    auto frameSprite = std::make_shared<Sprite>();
    frameSprite->file = svg.string();
    frameSprite->width = frameSprite->height = 30;
    frameSprite->border = {10, 10, 10, 10};
    ui::RectTransform* frame = ui::CreateUIObject("Frame", &root->transform());
    frame->SetAnchor({0.5f, 0.75f});
    frame->sizeDelta = {600, 300};
    auto* image = frame->gameObject().AddComponent<ui::Image>();
    image->sprite = frameSprite;
    image->type = ui::Image::Type::Sliced;
    Frames(1);

    const PixelImage shot = window->Capture();
    fs::remove(svg);
    ASSERT_EQ(shot.width, 540);
    // The canvas is half the reference size: 0.5 pixels per unit.
    EXPECT_LE(shot.AtScreen({20, 20}).DistanceTo(Color::Hex(0x203040)), 2) << "the panel";
    int white = 0;
    for (int y = 240 - 100; y < 240 + 100; ++y)  // centred in the panel
        for (int x = 0; x < 540; ++x) white += shot.AtScreen({float(x), float(y)}).DistanceTo(Color::White()) <= 30;
    EXPECT_GT(white, 500) << "the title's glyphs";
    EXPECT_LT(white, 540 * 200 / 2) << "only glyphs, not a white box";
    // Frame: 300 x 150 pixels centred at (270, 720); borders stay 5 pixels (10 units) thick.
    EXPECT_LE(shot.AtScreen({120 + 2, 720}).DistanceTo(Color(1, 0, 0)), 10) << "left border";
    EXPECT_LE(shot.AtScreen({270, 720}).DistanceTo(Color(0, 1, 0)), 10) << "stretched middle";
    EXPECT_LE(shot.AtScreen({400, 720}).DistanceTo(Color(0, 1, 0)), 10) << "the middle reaches near the right edge";
    EXPECT_LE(shot.AtScreen({420 - 2, 720}).DistanceTo(Color(1, 0, 0)), 10) << "right border";
}

}  // namespace

namespace {

// Pixels in which two frames of the same size differ.
int DifferingPixels(const PixelImage& a, const PixelImage& b) {
    int differ = 0;
    for (size_t p = 0; p < a.pixels.size(); ++p) differ += !(a.pixels[p] == b.pixels[p]);
    return differ;
}

// A folder of two small pictures, a two-band sky and a half-transparent bird, removed at the end.
struct TwoPictures {
    explicit TwoPictures(const std::string& name)
        : dir(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        sky = Write("sky.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="20" fill="#3377cc"/><rect y="20" width="40" height="20" fill="#77cc33"/></svg>)");
        bird = Write("bird.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="17" fill="#aa3311" fill-opacity="0.8"/><rect x="20" y="14" width="18" height="6" fill="#ffee00"/></svg>)");
    }
    ~TwoPictures() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::shared_ptr<Sprite> Write(const char* name, const char* body) const {
        std::ofstream(dir / name) << body;
        auto s = std::make_shared<Sprite>();
        s->file = (dir / name).string();
        s->width = s->height = 40;
        return s;
    }
    fs::path dir;
    std::shared_ptr<Sprite> sky, bird;
};

// Two off-screen renderers fed the same frames: `kept` keeps the unchanged start of a frame and
// draws by parts where it can, as the game's does; `whole` draws every command every frame.
struct KeptAndWhole {
    std::unique_ptr<RenderBackend> kept = RenderBackend::CreateOffscreen(270, 480);
    std::unique_ptr<RenderBackend> whole = RenderBackend::CreateOffscreen(270, 480);
    KeptAndWhole() {
        if (whole) whole->SetReuseFrameStart(false);
        Screen::SetSize(270, 480);
    }
    /// Builds the frame and draws it on both; the pixels in which they differ (-1: their sizes).
    int Draw(DrawList& list) {
        BuildFrame(list);
        kept->Draw(list);
        whole->Draw(list);
        const PixelImage a = kept->ReadPixels(), b = whole->ReadPixels();
        if (a.width != b.width || a.height != b.height) {
            ADD_FAILURE() << "the frames differ in size";
            return -1;
        }
        return DifferingPixels(a, b);
    }
};

// A sky over the whole view of the test scenes, behind everything.
SpriteRenderer* AddSky(const std::shared_ptr<Sprite>& sky) {
    auto* back = GameObject::Create("sky")->AddComponent<SpriteRenderer>();
    back->sprite = sky;
    back->size = {12, 20};
    back->sortingOrder = -10;
    return back;
}

// The renderer keeps the unchanged start of a frame for the next one; what it shows must be what
// a renderer drawing every command shows.
TEST_F(OffscreenUiTest, FramesStartingFromTheKeptPictureMatchDrawingEveryCommand) {
    const fs::path svg = fs::temp_directory_path() / ("roost_dot_" + std::to_string(::getpid()) + ".svg");
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#aa3311"/></svg>)";
    }
    auto picture = std::make_shared<Sprite>();
    picture->file = svg.string();
    picture->width = picture->height = 40;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    std::vector<SpriteRenderer*> still;
    for (int i = 0; i < 5; ++i) {
        auto* r = GameObject::Create("still")->AddComponent<SpriteRenderer>();
        r->sprite = picture;
        r->transform().SetPosition({-2.f + static_cast<float>(i), 1, 0});
        still.push_back(r);
    }
    auto* mover = GameObject::Create("mover")->AddComponent<SpriteRenderer>();
    mover->sprite = picture;
    mover->sortingOrder = 5;

    KeptAndWhole renderers;
    ASSERT_TRUE(renderers.kept && renderers.whole);
    DrawList list;
    for (int frame = 0; frame < 12; ++frame) {
        mover->transform().SetPosition({0.1f * static_cast<float>(frame), -1, 0});
        if (frame == 6) still[0]->transform().SetPosition({-2, 2, 0});  // the start changes once
        if (frame == 9) still[4]->color = Color(1, 1, 1, 0.5f);
        EXPECT_EQ(renderers.Draw(list), 0) << "frame " << frame;
    }
    fs::remove(svg);
}

// A frame that changes only parts of the last one draws just those parts again: over birds
// moving, turning and breathing, a popup opening and closing, a changing text and a resize, every
// frame must equal the frame drawn whole.
TEST_F(OffscreenUiTest, AFrameDrawnByPartsEqualsTheFrameDrawnWhole) {
    const TwoPictures pictures("roost_parts");
    const auto& bird = pictures.bird;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    AddSky(pictures.sky);
    std::vector<SpriteRenderer*> birds;
    for (int i = 0; i < 6; ++i) {
        auto* r = GameObject::Create("bird")->AddComponent<SpriteRenderer>();
        r->sprite = bird;
        r->transform().SetPosition({-2.f + 0.8f * static_cast<float>(i), 0.5f * static_cast<float>(i % 3), 0});
        birds.push_back(r);
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    ui::RectTransform* counter = ui::CreateUIObject("Counter", &canvas->transform());
    counter->SetAnchor({0.5f, 0.9f});
    counter->sizeDelta = {600, 160};
    auto* count = counter->gameObject().AddComponent<ui::Text>();
    count->fontSize = 90;
    ui::RectTransform* popup = ui::CreateUIObject("Popup", &canvas->transform());
    popup->SetAnchor({0.5f, 0.5f});
    popup->sizeDelta = {700, 500};
    popup->gameObject().AddComponent<ui::Image>()->color = Color(0.1f, 0.1f, 0.2f, 0.85f);
    ui::RectTransform* title = ui::CreateUIObject("Title", popup);
    title->Stretch();
    title->gameObject().AddComponent<ui::Text>()->text = "Paused";
    popup->gameObject().SetActive(false);

    KeptAndWhole renderers;
    ASSERT_TRUE(renderers.kept && renderers.whole);
    DrawList list;
    long long partialFrames = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const float f = static_cast<float>(frame);
        birds[0]->transform().SetPosition({-1 + 0.13f * f, -2, 0});                                    // flies
        birds[1]->transform().SetRotation(11.f * f);                                                   // turns
        birds[2]->transform().SetLocalScale({1 + 0.03f * static_cast<float>(frame % 4), 1 - 0.02f * static_cast<float>(frame % 3), 1});  // breathes
        birds[3]->color = Color(1, 1, 1, frame % 5 == 0 ? 0.4f : 1.f);                                 // blinks
        if (frame % 3 == 0) count->text = std::to_string(frame * 7);
        if (frame == 6) popup->gameObject().SetActive(true);
        if (frame == 9) popup->gameObject().SetActive(false);
        if (frame == 13) {
            renderers.kept->Resize(300, 520);
            renderers.whole->Resize(300, 520);
            Screen::SetSize(300, 520);
        }
        if (frame == 16) birds[4]->sprite = nullptr;  // a command goes away
        const int differing = renderers.Draw(list);
        if (renderers.kept->lastDrawnPixels() < 270LL * 480 / 2) ++partialFrames;
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_GE(partialFrames, 8) << "most frames change only small parts and are drawn by parts";
}

// A whole frame that begins from the kept start copies it back only where the surface was drawn
// over since: under everything drawn after the start, and where a frame drawn by parts changed
// a picture of the start for a while.
TEST_F(OffscreenUiTest, AFrameBegunFromTheKeptStartEqualsTheFrameDrawnWhole) {
    const TwoPictures pictures("roost_start");
    const auto& bird = pictures.bird;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    AddSky(pictures.sky);
    auto* still = GameObject::Create("still")->AddComponent<SpriteRenderer>();  // in the kept start
    still->sprite = bird;
    still->transform().SetPosition({-3, 6, 0});
    still->sortingOrder = -5;
    auto* big = GameObject::Create("big")->AddComponent<SpriteRenderer>();  // jumps: whole frames
    big->sprite = bird;
    big->size = {8, 12};
    auto* small = GameObject::Create("small")->AddComponent<SpriteRenderer>();  // creeps: frames by parts
    small->sprite = bird;
    small->sortingOrder = 5;

    KeptAndWhole renderers;
    ASSERT_TRUE(renderers.kept && renderers.whole);
    DrawList list;
    int wholeFrames = 0, partFrames = 0;
    for (int frame = 0; frame < 24; ++frame) {
        // Every third frame only small things change (drawn by parts), the big bird jumps otherwise.
        const bool byParts = frame % 3 == 2;
        if (!byParts) big->transform().SetPosition({frame % 2 ? 2.f : -2.f, -1, 0});
        small->transform().SetPosition({-2 + 0.1f * static_cast<float>(frame), -7, 0});
        still->color = Color(1, 1, 1, byParts && frame % 2 ? 0.3f : 1.f);  // dims for one frame now and then
        const int differing = renderers.Draw(list);
        (renderers.kept->lastDrawnPixels() == 270LL * 480 ? wholeFrames : partFrames) += 1;
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_GE(wholeFrames, 8);
    EXPECT_GE(partFrames, 6);
}

TEST_F(OffscreenUiTest, APictureLargerThanTheScreenStillCoversAllOfIt) {
    const fs::path svg = fs::temp_directory_path() / ("roost_veil_" + std::to_string(::getpid()) + ".svg");
    {
        std::ofstream out(svg);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#224488"/></svg>)";
    }
    auto veil = std::make_shared<Sprite>();
    veil->file = svg.string();
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto* r = GameObject::Create("veil")->AddComponent<SpriteRenderer>();
    r->sprite = veil;
    r->size = {12, 20};  // twice the view each way
    // Something small below it, so every frame starts from the clear colour.
    auto* below = GameObject::Create("below")->AddComponent<SpriteRenderer>();
    below->sprite = std::make_shared<Sprite>(*veil);
    below->size = {0.5f, 0.5f};
    below->sortingOrder = -1;
    auto backend = RenderBackend::CreateOffscreen(270, 480);
    Screen::SetSize(270, 480);
    DrawList list;
    for (int frame = 0; frame < 5; ++frame) {  // past the frames that earn an exact-size raster
        BuildFrame(list);
        backend->Draw(list);
        const PixelImage shot = backend->ReadPixels();
        for (Vec2 p : {Vec2{1, 1}, Vec2{268, 1}, Vec2{1, 478}, Vec2{268, 478}, Vec2{135, 240}})
            EXPECT_LE(shot.AtScreen(p).DistanceTo(Color::Hex(0x224488)), 2) << "frame " << frame << " at " << p.x << "," << p.y;
    }
    fs::remove(svg);
}

}  // namespace
