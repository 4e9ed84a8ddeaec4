#pragma once
// Base of what a canvas draws (images, texts). colour is the game's; tint is the look a
// selectable lays over it (pressed, disabled), so the two never fight over one field.
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether taps stop at this graphic.
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    /// colour times tint times the canvas groups' alpha.
    Color EffectiveColor(float groupAlpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
    }
    RectTransform* rectTransform() const;
    /// Adds this graphic's draw commands; groupAlpha is the product of the enclosing groups.
    virtual void Populate(DrawList& out, float groupAlpha) const = 0;

protected:
    /// One quad over the local rectangle [x0,x1]x[y0,y1] with uv [u0,u1]x[v0,v1].
    void AddRect(DrawList& out, DrawCommand::Kind kind, const Affine2& m, float x0, float y0, float x1, float y1,
                 Vec2 uv0, Vec2 uv1, Color c, const Sprite* sprite) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine::ui
