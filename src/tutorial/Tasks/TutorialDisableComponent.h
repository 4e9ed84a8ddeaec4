#pragma once
// Switches a component off and completes; the tutorial switches it back on when its level ends.
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialDisableComponent : public TutorialTask {
public:
    engine::Ref<engine::Component> component;

    void Process() override;
    const char* Kind() const override { return "TutorialDisableComponent"; }
};

}  // namespace Tutorial::Tasks
