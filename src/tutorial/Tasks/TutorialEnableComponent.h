#pragma once
// Switches a component on and completes.
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialEnableComponent : public TutorialTask {
public:
    engine::Ref<engine::Component> component;

    void Process() override;
    const char* Kind() const override { return "TutorialEnableComponent"; }
};

}  // namespace Tutorial::Tasks
