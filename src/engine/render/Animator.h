#pragma once
// Animator: trigger and integer parameters, named by their hashes. A controller gives them a
// meaning (for instance a branch that dips when a bird lands); without one they are just state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Animator;

class AnimatorController {
public:
    virtual ~AnimatorController() = default;
    virtual void OnTrigger(Animator& /*animator*/, int /*id*/) {}
    virtual void OnInteger(Animator& /*animator*/, int /*id*/, int /*value*/) {}
    virtual void Tick(Animator& /*animator*/, float /*dt*/) {}
};

class Animator : public Component {
public:
    static int StringToHash(const std::string& name);

    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    void SetInteger(int id, int value);
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    /// How many times the trigger was fired since the object was made.
    int TriggerCount(int id) const;

    std::shared_ptr<AnimatorController> controller;
    void Update() override;

private:
    std::map<int, int> integers_;
    std::map<int, int> triggers_;
};

}  // namespace engine
