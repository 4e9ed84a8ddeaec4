#pragma once
// Orthographic camera: it sees orthographicSize world units above and below its position, and
// aspect times that to the sides. Screen points are pixels from the bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x8fd3f4);
    /// The main camera of the scene.
    bool isMain = true;

    /// The first enabled main camera (in the order they were enabled), or null. Cheap: enabled
    /// cameras keep a list, so per-frame callers need not search the scene.
    static Camera* main();
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
    float aspect() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
};

}  // namespace engine
