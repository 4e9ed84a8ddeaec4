/*
 * Turns pointer, key and text events into handler calls on objects and into state the game can
 * poll. A press or release is offered to the overlay first, then to the UI raycaster, then to the
 * world's hit areas. The pressed object is remembered between events to match drags and clicks to
 * it. All state is file-level and unlocked, so events, queries and EndFrame belong on one thread.
 */
#include "engine/core/Input.h"

#include <set>

#include "engine/core/Object.h"
#include "engine/core/Overlay.h"
#include "engine/core/Scene.h"

namespace engine {

bool Input::multiTouchEnabled = true;

namespace {
Input::Raycaster g_uiRaycaster;
Input::ScreenToWorld g_screenToWorld = nullptr;
Ref<GameObject> g_pressed;
bool g_pointerDown = false;
Vec2 g_pointer;
std::set<int> g_held, g_down, g_up;
std::string g_typed;

PointerEventData MakeEvent(Vec2 screen, GameObject* target) {
    PointerEventData e;
    e.position = screen;
    if (g_screenToWorld)
        if (auto world = g_screenToWorld(screen)) e.worldPosition = *world;
    e.target = target;
    return e;
}

template <class Handler, class Fn>
void Deliver(GameObject* target, Fn fn) {
    if (!target) return;
    Ref<GameObject> keep(target);
    // The list is a copy, so a handler may add components during the loop; the check on keep stops
    // delivery once a handler has destroyed the object.
    for (auto* c : target->GetComponents<Component>()) {
        if (!keep) return;
        if (auto* h = dynamic_cast<Handler*>(c); h && c->isActiveAndEnabled()) fn(*h);
    }
}
}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // Testing in local space keeps the box axis-aligned however the object is turned or scaled.
    // Edges count as inside: size 2 with offset 0.5 covers -0.5 to 1.5.
    const Vec2 local = transform().localToWorldMatrix().Inverse().Apply(world);
    return local.x >= offset.x - size.x / 2 && local.x <= offset.x + size.x / 2 && local.y >= offset.y - size.y / 2 &&
           local.y <= offset.y + size.y / 2;
}

void Input::SetUIRaycaster(Raycaster raycaster) { g_uiRaycaster = std::move(raycaster); }

void Input::SetScreenToWorld(ScreenToWorld convert) { g_screenToWorld = convert; }

GameObject* Input::RaycastWorld(Vec2 screen) {
    if (!g_screenToWorld) return nullptr;
    const std::optional<Vec3> found = g_screenToWorld(screen);
    if (!found) return nullptr;
    const Vec3 world = *found;
    BoxCollider2D* best = nullptr;
    for (BoxCollider2D* c : FindObjectsOfType<BoxCollider2D>()) {
        if (!c->enabled() || !c->OverlapPoint(world.xy())) continue;
        // On a tie the later one wins: priorities 1, 2, 2 pick the third.
        if (!best || c->priority >= best->priority) best = c;
    }
    return best ? &best->gameObject() : nullptr;
}

GameObject* Input::Raycast(Vec2 screen) {
    if (g_uiRaycaster)
        if (GameObject* ui = g_uiRaycaster(screen)) return ui;
    return RaycastWorld(screen);
}

void Input::PointerDown(Vec2 screen) {
    // A press the overlay takes leaves g_pointerDown unset, so no drag follows from it.
    if (auto* overlay = Overlay::Get(); overlay && overlay->Pointer(screen, true)) {
        g_pressed = nullptr;
        return;
    }
    g_pointerDown = true;
    g_pointer = screen;
    GameObject* target = Raycast(screen);
    g_pressed = target;
    const auto e = MakeEvent(screen, target);
    Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void Input::PointerUp(Vec2 screen) {
    const bool wasDown = g_pointerDown;
    // Cleared before the overlay is asked, so a release it takes cannot leave the pointer stuck
    // down.
    g_pointerDown = false;
    if (auto* overlay = Overlay::Get(); overlay && overlay->Pointer(screen, false)) {
        if (wasDown) g_pressed = nullptr;  // the game never sees this press end in a click
        return;
    }
    g_pointer = screen;
    GameObject* target = Raycast(screen);
    const auto e = MakeEvent(screen, target);
    Deliver<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Read after OnPointerUp has run, since that handler may have destroyed the object. Pressing A
    // and releasing over B sends the release to B and a click to neither.
    GameObject* pressed = g_pressed.get();
    g_pressed.reset();
    if (pressed && pressed == target)
        Deliver<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void Input::PointerMove(Vec2 screen) {
    // Stored before the early returns, so the position is also current while nothing is pressed.
    g_pointer = screen;
    if (!g_pointerDown) return;
    GameObject* pressed = g_pressed.get();
    if (!pressed) return;
    // The target stays the pressed object even when the pointer has left it.
    const auto e = MakeEvent(screen, pressed);
    Deliver<IDragHandler>(pressed, [&](IDragHandler& h) { h.OnDrag(e); });
}

bool Input::pointerPressed() { return g_pointerDown; }
Vec2 Input::pointerPosition() { return g_pointer; }

bool Input::GetKeyDown(KeyCode key) { return g_down.contains(static_cast<int>(key)); }
bool Input::GetKeyUp(KeyCode key) { return g_up.contains(static_cast<int>(key)); }
bool Input::GetKey(KeyCode key) { return g_held.contains(static_cast<int>(key)); }
const std::string& Input::inputString() { return g_typed; }

namespace {
bool OverlayTakesKeys() {
    const OverlayLayer* overlay = Overlay::Get();
    return overlay && overlay->TakesKeys();
}
}  // namespace

void Input::KeyEvent(KeyCode key, bool down) {
    const int k = static_cast<int>(key);
    // Only presses are withheld; a release passes, so a key held when the overlay opened does not
    // stay held.
    if (down && OverlayTakesKeys()) return;
    if (down) {
        // A repeated down event for a held key is no new press, yet a held Backspace or Return
        // still adds its character each time.
        if (!g_held.contains(k)) g_down.insert(k);
        g_held.insert(k);
        if (key == KeyCode::Backspace) g_typed += '\b';
        if (key == KeyCode::Return) g_typed += '\n';
    } else {
        g_held.erase(k);
        g_up.insert(k);
    }
}

void Input::TextEvent(const std::string& utf8) {
    if (!OverlayTakesKeys()) g_typed += utf8;
}

// g_held is kept, as a key may stay down over many frames.
void Input::EndFrame() {
    g_down.clear();
    g_up.clear();
    g_typed.clear();
}

}  // namespace engine
