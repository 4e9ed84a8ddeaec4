#include "scenes/BackgroundCover.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BackgroundManager.h"
#include "scenes/BoardFraming.h"

namespace Scenes {

const std::vector<std::pair<float, float>>& BackgroundCover::SkyObjects(const std::string& picture) {
    // Read off the pictures (tools/art/sprites.py draws them): the sun or moon, then the clouds.
    static const std::map<std::string, std::vector<std::pair<float, float>>> objects = {
        {"Sprites/Backgrounds/Meadow", {{260, 570}, {648, 732}, {939, 1005}, {1034, 1109}}},
        {"Sprites/Backgrounds/Snow", {{290, 470}, {768, 852}}},
        {"Sprites/Backgrounds/Dusk", {{370, 572}, {702, 796}, {954, 1029}}},
        {"Sprites/Backgrounds/MeadowWide", {{121, 249}, {474, 550}, {519, 587}, {555, 613}}},
        {"Sprites/Backgrounds/SnowWide", {{129, 241}, {494, 570}, {545, 603}}},
        {"Sprites/Backgrounds/DuskWide", {{127, 243}, {468, 554}, {539, 607}}},
    };
    static const std::vector<std::pair<float, float>> none;
    auto it = objects.find(picture);
    return it == objects.end() ? none : it->second;
}

float BackgroundCover::CropClearOf(const std::vector<std::pair<float, float>>& objects, float preferred, float slack,
                                   float header) {
    const auto clear = [&](float crop) {
        if (crop < -0.01f || crop > slack + 0.01f) return false;
        for (const auto& [top, bottom] : objects)
            if (top < crop + header && bottom > crop) return false;
        return true;
    };
    // The strip either starts just below an object or ends just above one, or the picture keeps
    // its preferred or an extreme place. (Runs every frame: no list of candidates is built.)
    float best = preferred, bestMove = -1;
    const auto consider = [&](float c) {
        if (!clear(c)) return;
        const float move = std::fabs(c - preferred);
        if (bestMove < 0 || move < bestMove) {
            best = std::clamp(c, 0.f, slack);
            bestMove = move;
        }
    };
    consider(preferred);
    consider(0);
    consider(slack);
    for (const auto& [top, bottom] : objects) {
        consider(bottom);
        consider(top - header);
    }
    return best;
}

void BackgroundCover::LateUpdate() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    const engine::Camera* camera = engine::Camera::main();
    if (!renderer || !camera) return;
    const float viewH = camera->orthographicSize * 2, viewW = viewH * camera->aspect();
    // A window at least as wide as it is tall shows the wide picture: the tall one would be
    // cropped to a band of sky there.
    if (!_lookedForBackgrounds) {
        _backgrounds = GetComponent<Puzzle::BackgroundManager>();
        _lookedForBackgrounds = true;
    }
    if (auto* backgrounds = _backgrounds.get()) {
        const auto& picture = viewW >= viewH && backgrounds->shownWide ? backgrounds->shownWide : backgrounds->shownTall;
        if (picture && renderer->sprite != picture) renderer->sprite = picture;
    }
    if (!renderer->sprite) return;
    // Most frames change none of what the cover depends on: nothing to redo then.
    const engine::Vec3 eye = camera->transform().position();
    const Inputs now{viewW, viewH, eye, renderer->sprite.get(), engine::Screen::width(), engine::Screen::height(),
                     engine::Screen::safeArea(), transform().position().z};
    if (now == _last && renderer->size == _sizeSet) return;
    _last = now;
    const engine::Vec2 size = renderer->sprite->worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float scale = std::max(viewW / size.x, viewH / size.y);
    renderer->size = {size.x * scale, size.y * scale};
    const float shownH = renderer->size.y;

    // How far the picture's top stands above the view's top, in world units. The picture rests
    // on the view's bottom, so its ground shows under the board.
    const float slack = std::max(0.f, shownH - viewH);
    float crop = slack;
    const float screenW = static_cast<float>(engine::Screen::width()), screenH = static_cast<float>(engine::Screen::height());
    const auto& objects = SkyObjects(renderer->sprite->path);
    if (screenW > 0 && screenH > 0 && !objects.empty()) {
        const float headerBottom = BoardFraming::PlayArea(screenW, screenH, engine::Screen::safeArea()).second;
        const float header = (screenH - headerBottom) * viewH / screenH;
        const float perPixel = shownH / renderer->sprite->height;  // world units per picture pixel
        crop = CropClearOf(objects, crop / perPixel, slack / perPixel, header / perPixel) * perPixel;
    }
    transform().SetPosition({eye.x, eye.y + viewH / 2 + crop - shownH / 2, transform().position().z});
    _sizeSet = renderer->size;
}

}  // namespace Scenes
