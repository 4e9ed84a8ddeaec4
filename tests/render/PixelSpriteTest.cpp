// Sprites that hold their pixels (downloaded pictures, video frames): the renderer uploads new
// pixels whenever they change, also into the same sprite object, so a rewritten picture or the
// next video frame shows at once instead of the texture made for the old one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

std::shared_ptr<engine::PixelImage> Solid(engine::Rgba c, int size = 8) {
    auto img = std::make_shared<engine::PixelImage>();
    img->width = img->height = size;
    img->pixels.assign(static_cast<size_t>(size * size), c);
    return img;
}

class PixelSpriteTest : public roost_test::EngineFixture {
protected:
    PixelSpriteTest() {
        window = engine::Window::Create({.width = 108, .height = 192, .headless = true});
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        auto* rt = engine::ui::CreateUIObject("Picture", &canvas->transform());
        rt->Stretch();
        image = rt->gameObject().AddComponent<engine::ui::Image>();
    }
    engine::Rgba Centre() {
        window->Render();
        const auto px = window->renderer().ReadPixels();
        return px.At(px.width / 2, px.height / 2);
    }
    std::unique_ptr<engine::Window> window;
    engine::ui::Image* image = nullptr;
};

TEST_F(PixelSpriteTest, NewPixelsInTheSameSpriteShowAtTheNextFrame) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetPixels(Solid({220, 30, 30, 255}));
    image->sprite = sprite;
    Frames(1);
    const auto red = Centre();
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);

    sprite->SetPixels(Solid({30, 200, 40, 255}, 16));  // another picture, another size
    Frames(1);
    const auto green = Centre();
    EXPECT_LT(green.r, 60);
    EXPECT_GT(green.g, 180);
}

}  // namespace
