/*
 * Makes the rectangles, pictures and texts of the interface with their usual settings, so scene
 * code gives only names, places and sizes. Label and Picture go through Centred, which goes
 * through Node, and then add their component to the new object. Sprites are loaded by name and
 * shared between the images that use them.
 */
#include "scenes/UiBlocks.h"

#include "engine/render/Sprites.h"

namespace Scenes::Blocks {

using engine::Vec2;
using engine::ui::RectTransform;

// The anchor is a single point, so sizeDelta is the rectangle's full size and pos is the distance
// from that point to the pivot.
RectTransform* Node(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 pos) {
    RectTransform* rt = engine::ui::CreateUIObject(name, &parent);
    rt->SetAnchor(anchor);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Centred(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    return Node(name, parent, anchor, {0.5f, 0.5f}, size, pos);
}

RectTransform* Fill(const std::string& name, engine::Transform& parent) {
    RectTransform* rt = engine::ui::CreateUIObject(name, &parent);
    rt->Stretch();
    return rt;
}

// The first border above 0 wins: after a call with 50, a call with 30 still gets 50. A call with 0
// leaves an unset border open for a later one. A sprite that fails to load is returned as null.
std::shared_ptr<engine::Sprite> UISprite(const std::string& name, float border) {
    auto sprite = engine::Sprites::Load("Sprites/UI/" + name);
    // Nine-slice borders belong to the picture; set them once on the shared sprite.
    if (sprite && border > 0 && sprite->border.left == 0) sprite->border = {border, border, border, border};
    return sprite;
}

engine::ui::Image* AddImage(engine::GameObject& go, const std::string& sprite, float border, bool raycast) {
    auto* img = go.AddComponent<engine::ui::Image>();
    img->sprite = UISprite(sprite, border);
    // For example, 50 gives a sliced image, 0 a plain one in its own proportions, and -1 a plain
    // one stretched to its rectangle.
    img->type = border > 0 ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple;
    img->preserveAspect = border == 0;  // a negative border: stretched to the rectangle
    img->raycastTarget = raycast;
    return img;
}

engine::ui::Text* AddText(engine::GameObject& go, const std::string& text, float size, engine::Color color, bool bold,
                          engine::TextAnchor align) {
    auto* t = go.AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = align;
    // Texts ignore touches, so a caption does not take the press meant for its button.
    t->raycastTarget = false;
    return t;
}

engine::ui::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text, float size,
                        Vec2 anchor, Vec2 box, Vec2 pos, engine::Color color) {
    return AddText(Centred(name, parent, anchor, box, pos)->gameObject(), text, size, color);
}

engine::ui::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& sprite, Vec2 anchor,
                           Vec2 size, Vec2 pos) {
    return AddImage(Centred(name, parent, anchor, size, pos)->gameObject(), sprite);
}

}  // namespace Scenes::Blocks
