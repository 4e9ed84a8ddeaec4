#pragma once
// The building blocks the scene content makes its interface from: anchored rectangles, pictures
// of Sprites/UI/ (plain, nine-sliced or stretched), texts in the game's bold face.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::Blocks {

/// A rectangle under `parent`, anchored at `anchor` with its `pivot` there.
engine::ui::RectTransform* Node(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 pos = {0, 0});
/// The same with the pivot at its centre.
engine::ui::RectTransform* Centred(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                   engine::Vec2 size, engine::Vec2 pos = {0, 0});
/// A rectangle filling its parent.
engine::ui::RectTransform* Fill(const std::string& name, engine::Transform& parent);
/// A picture of Sprites/UI/; a border above 0 is set once on the shared sprite for slicing.
std::shared_ptr<engine::Sprite> UISprite(const std::string& name, float border = 0);
/// An image of that picture: sliced with a border above 0, stretched with one below 0, else
/// keeping its proportions.
engine::ui::Image* AddImage(engine::GameObject& go, const std::string& sprite, float border = 0, bool raycast = false);
engine::ui::Text* AddText(engine::GameObject& go, const std::string& text, float size,
                          engine::Color color = engine::Color::White(), bool bold = true,
                          engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
/// A centred text box.
engine::ui::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text, float size,
                        engine::Vec2 anchor, engine::Vec2 box, engine::Vec2 pos = {0, 0},
                        engine::Color color = engine::Color::White());
/// A centred picture.
engine::ui::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& sprite,
                           engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos = {0, 0});

}  // namespace Scenes::Blocks
