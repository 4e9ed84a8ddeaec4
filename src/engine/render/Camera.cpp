/*
 * Keeps one process-wide record of the screen and converts points between world, viewport and
 * screen space for orthographic cameras. Cameras join a shared list when enabled and leave it when
 * disabled or destroyed; the main camera is looked up there on demand. World and screen
 * conversions both pass through viewport space, where (0,0) is the bottom-left of the view and
 * (1,1) the top-right.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    float dpi = 96;
    Rect safe{0, 0, 1080, 1920};
    bool safeSet = false;
    bool sleepAllowed = true;
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
float Screen::dpi() { return screen().dpi; }
void Screen::SetSize(int width, int height, float dpi) {
    // At least one pixel each way, because the aspect and the screen-to-viewport conversion divide
    // by these.
    screen().width = std::max(1, width);
    screen().height = std::max(1, height);
    screen().dpi = dpi;
    // The safe area follows the window only until SetSafeArea is first called; after that a resize
    // leaves it alone.
    if (!screen().safeSet) screen().safe = {0, 0, static_cast<float>(screen().width), static_cast<float>(screen().height)};
}
Rect Screen::safeArea() { return screen().safe; }
void Screen::SetSafeArea(Rect area) {
    screen().safe = area;
    screen().safeSet = true;
}
bool Screen::sleepAllowed() { return screen().sleepAllowed; }
void Screen::SetSleepAllowed(bool allowed) { screen().sleepAllowed = allowed; }

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

std::optional<Vec3> MainCameraScreenToWorld(Vec2 screen) {
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return std::nullopt;
}
}  // namespace

void Camera::OnEnable() {
    // Appending keeps the order of enabling, which decides the winner in main() when several
    // cameras are marked main.
    EnabledCameras().push_back(this);
    Input::SetScreenToWorld(&MainCameraScreenToWorld);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

// Repeats the removal so that no dangling pointer stays in the list; erasing an absent entry does
// nothing.
Camera::~Camera() { std::erase(EnabledCameras(), this); }

Camera* Camera::main() {
    for (Camera* c : EnabledCameras())
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// With the camera at the origin, size 5 and a 1080 by 1920 screen, halfW is 2.8125, so world
// (2.8125, 0) becomes viewport (1, 0.5). z becomes the distance from the camera's z.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 c = const_cast<Camera*>(this)->transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {(world.x - c.x + halfW) / (2 * halfW), (world.y - c.y + halfH) / (2 * halfH), world.z - c.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec3 c = const_cast<Camera*>(this)->transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x - halfW + v.x * 2 * halfW, c.y - halfH + v.y * 2 * halfH, c.z + v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint({s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z});
}

}  // namespace engine
