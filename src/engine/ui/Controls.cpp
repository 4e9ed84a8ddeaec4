/*
 * Turns pointer and keyboard input into control state and events, and links Input to the canvases.
 * Handlers change the state at once, while LateUpdate carries it over to tints, sprites, anchors
 * and label text each frame. Controls check IsInteractable before they act on a press or click, so
 * a blocking CanvasGroup stops them without changing their own switch. Input fields share one
 * focus reference, so at most one is edited at a time. EventSystem::Install must run before Input
 * can find UI objects.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

// --- Selectable ---

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // One blocking group anywhere above, or on the object itself, is enough; an inner group can't
    // switch input back on.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

// LateUpdate stops for a disabled control, so the press is dropped and the look refreshed here.
void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::LateUpdate() {
    if (!Input::pointerPressed()) pressed_ = false;  // released somewhere else
    ApplyLook();
}

void Selectable::ApplyLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const bool disabled = !IsInteractable();
    const bool swap = pressedSprite || disabledSprite;
    if (swap) {
        // A null override makes the Image fall back to its own sprite.
        if (auto* img = dynamic_cast<Image*>(g))
            img->overrideSprite = disabled ? disabledSprite : (pressed_ ? pressedSprite : nullptr);
        // A state with its own sprite is left untinted. If only pressedSprite is set, the disabled
        // state still shows through its tint.
        if (disabled) g->SetTint(disabledSprite ? Color::White() : colors.disabled);
        else g->SetTint(pressed_ && !pressedSprite ? colors.pressed : Color::White());
        return;
    }
    g->SetTint(disabled ? colors.disabled : (pressed_ ? colors.pressed : colors.normal));
}

// --- Button ---

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
        return;
    }
    if (interactable || !isActiveAndEnabled()) return;
    // Stays silent when a group blocks the button as well, even though its own switch is off.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return;
    onRefusedClick.Invoke();
}

// --- Toggle ---

void Toggle::SetIsOnWithoutNotify(bool value) { isOn_ = value; }

void Toggle::SetIsOn(bool value) {
    // Setting the same value raises nothing, so two toggles that set each other from their
    // listeners come to rest.
    if (value == isOn_) return;
    isOn_ = value;
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

// --- Slider ---

float Slider::normalizedValue() const {
    // An empty or reversed range reads as 0, which also avoids dividing by zero.
    return maxValue > minValue ? std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f) : 0.f;
}

void Slider::SetValueWithoutNotify(float v) {
    // Orders the limits first, since std::clamp is undefined when the lower bound exceeds the
    // upper.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored result, not the request: with whole numbers, going from 3 to 3.2 stores
    // 3 and raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetFromScreen(Vec2 screen) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Canvas world space is screen pixels, so the inverse matrix takes the pointer straight to
    // local units.
    const Vec2 local = transform().localToWorldMatrix().Inverse().Apply(screen);
    const Rect r = rt->rect();
    // On a track from -100 to 100, local x 50 gives 0.75, which is 7.5 in a range of 0 to 10.
    const float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.f, 1.f) : 0.f;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromScreen(e.position); }

// Moves only the horizontal anchors; the rectangles follow at the next canvas layout.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

// --- InputField ---

namespace {
// Held weakly, so a destroyed field simply leaves nothing focused.
Ref<InputField> g_focused;
}

InputField* InputField::focused() { return g_focused.get(); }
bool InputField::isFocused() const { return g_focused.get() == this; }

void InputField::SetText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0) {
        // Cut at a character boundary, counting UTF-8 code points.
        int count = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            // Continuation bytes don't count. With limit 2, "aéb" is cut at byte index 3, where
            // the third character starts, leaving "aé" whole.
            if ((static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) continue;
            if (++count > characterLimit) {
                v.resize(i);
                break;
            }
        }
    }
    // Compared after the cut, so typing at the limit raises no event.
    if (v == text_) return;
    text_ = v;
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // The old field must end while it still holds the focus, or its DeactivateInputField would
    // return early and onEndEdit would be lost.
    if (InputField* other = g_focused.get(); other && other != this) other->DeactivateInputField();
    g_focused = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before the event, so a listener may focus another field or call this again without a
    // second onEndEdit.
    g_focused.reset();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!isFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press that landed elsewhere ends the edit.
    if (Input::pointerPressed()) {
        // The hit test resolves to the handling object, so a press on the field's own label counts
        // as the field.
        GameObject* hit = Input::Raycast(Input::pointerPosition());
        if (hit != &gameObject()) {
            DeactivateInputField();
            return;
        }
    }
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    // Edits a copy, so a frame's worth of typing raises onValueChanged at most once.
    std::string t = text_;
    bool end = false;
    for (char ch : typed) {
        // Removes a whole UTF-8 character: trailing continuation bytes first, then the lead byte.
        if (ch == '\b') {
            while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
            if (!t.empty()) t.pop_back();
        } else if (ch == '\n') {
            // Anything typed after the return in the same frame is dropped.
            end = true;
            break;
        } else if (static_cast<unsigned char>(ch) >= 0x20) {
            t += ch;
        }
    }
    // Stored before the edit ends, so onEndEdit receives the final text.
    SetText(t);
    if (end) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (Text* label = textComponent.get()) {
        // The caret shows for the first half of each second and hides for the second. It goes into
        // the label only, never into text_.
        const bool caret = isFocused() && static_cast<int>(Time::realtimeSinceStartup() * 2) % 2 == 0;
        label->text = text_ + (caret ? "|" : "");
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !isFocused());
}

// --- EventSystem ---

void EventSystem::Install() { Input::SetUIRaycaster([](Vec2 screen) { return Canvas::RaycastAll(screen); }); }

std::optional<Vec2> EventSystem::ScreenPointOf(GameObject& go) {
    if (!go.activeInHierarchy()) return std::nullopt;
    if (go.GetComponentInParent<Canvas>()) {
        // Brings rectangles up to date, as objects may have moved or appeared since the last
        // layout.
        Canvas::UpdateAll();
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            return Vec2{r.x + r.width / 2, r.y + r.height / 2};
        }
        return go.transform().position().xy();
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 world = go.transform().position();
    if (auto* box = go.GetComponent<BoxCollider2D>()) {
        const Vec2 c = go.transform().localToWorldMatrix().Apply(box->offset);
        world = {c.x, c.y, world.z};
    }
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2{s.x, s.y};
}

// Goes through Input like a real press, so an object covering this one gets the tap, and the
// result is still true.
bool EventSystem::Tap(GameObject& go) {
    const auto p = ScreenPointOf(go);
    if (!p) return false;
    Input::PointerDown(*p);
    Input::PointerUp(*p);
    return true;
}

bool EventSystem::Tap(const std::string& objectName) {
    GameObject* go = FindGameObject(objectName);
    return go && Tap(*go);
}

}  // namespace engine::ui
