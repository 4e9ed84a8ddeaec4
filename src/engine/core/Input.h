#pragma once
// Pointer input. A pointer-down at a screen point goes to the topmost UI element under it (a
// raycaster registered by the UI toolkit), else to the topmost world hit area (BoxCollider2D)
// under it through the main camera (whose screen-to-world conversion the camera installs). The handlers of the hit object receive the event; a click
// is a down and an up on the same object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vec2 position;        // screen pixels, bottom-left origin
    Vec3 worldPosition;   // through the main camera
    GameObject* target = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Pointer moves while pressed go to the object that took the pointer-down.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

/// Keys the game reacts to; letters and digits are their lower-case ASCII codes.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 256,
    Right,
    Up,
    Down,
    F11,
};
inline constexpr KeyCode KeyFromChar(char c) {
    return static_cast<KeyCode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

/// A rectangular world hit area centred on its object (offset and size in local units).
class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    /// Higher wins where hit areas overlap.
    int priority = 0;
    bool OverlapPoint(Vec2 world) const;
};

class Input {
public:
    /// Finds the UI object under a screen point, or null; the UI toolkit installs one.
    using Raycaster = std::function<GameObject*(Vec2 screen)>;
    static void SetUIRaycaster(Raycaster raycaster);
    /// A screen point in the world through the main camera, or nothing while there is none;
    /// the camera installs it when one is first enabled.
    using ScreenToWorld = std::optional<Vec3> (*)(Vec2 screen);
    static void SetScreenToWorld(ScreenToWorld convert);
    static GameObject* RaycastWorld(Vec2 screen);
    static GameObject* Raycast(Vec2 screen);

    /// Delivers at once (tests); the main loop queues through Runtime::Post.
    static void PointerDown(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static bool pointerPressed();
    static Vec2 pointerPosition();
    static bool multiTouchEnabled;

    /// True during the frame in which the key went down (or up), and while it is held.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    /// Text typed this frame (UTF-8); '\b' stands for backspace, '\n' for return.
    static const std::string& inputString();

    // Fed by the backend (through Runtime::Post, so they land in step 2 of a frame) and by tests.
    static void KeyEvent(KeyCode key, bool down);
    static void TextEvent(const std::string& utf8);
    /// Forgets this frame's key presses and typed text; the end of every frame step calls it.
    static void EndFrame();
};

}  // namespace engine
