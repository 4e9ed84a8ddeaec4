#pragma once
// A small perch reaction for an Animator: when the trigger fires, the target dips and springs
// back (a damped bounce); the integer parameter lowers its rest pose a little per unit (a perch
// sagging under its load). It owns the target's local position and rotation, measured from the
// pose the target had when the controller first ticked, so the target should be a visual child
// that nothing else moves.
#include <string>

#include "engine/render/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class DipAnimatorController : public AnimatorController {
public:
    DipAnimatorController(std::string triggerName, std::string integerName);

    /// The object moved; null: the Animator's own object.
    Ref<GameObject> target;
    float dipDepth = 0.08f;       // world units down at the deepest point
    float dipDuration = 0.45f;    // seconds until it has settled
    float dipTilt = 2.0f;         // degrees the tip turns down at the deepest point
    float sagPerUnit = 0.012f;    // rest offset per unit of the integer
    int maxSagUnits = 4;

    void OnTrigger(Animator& animator, int id) override;
    void OnInteger(Animator& animator, int id, int value) override;
    void Tick(Animator& animator, float dt) override;

    /// The offset applied on the last tick (y in local units, tilt in degrees).
    float currentOffset() const { return offset_; }
    bool dipping() const { return time_ >= 0; }

private:
    int trigger_, integer_;
    float time_ = -1;     // seconds into the dip; < 0: none running
    float sag_ = 0, sagTarget_ = 0;
    float offset_ = 0;
    bool hasRest_ = false;
    Vec3 restPosition_;
    float restRotation_ = 0;
};

}  // namespace engine
