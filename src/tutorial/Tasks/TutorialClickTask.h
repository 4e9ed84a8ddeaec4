#pragma once
// Points the hand at an interface button and waits for a click on it; the button's own action
// runs as usual.
#include "engine/ui/Button.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial::Tasks {

class TutorialClickTask : public TutorialTask {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> rotatingAndOffset;

    void Process() override;
    void OnClick();
    void Cancel() override;
    const char* Kind() const override { return "TutorialClickTask"; }
    engine::GameObject* PointedObject() const override;

private:
    engine::ui::Connection _listener;
};

}  // namespace Tutorial::Tasks
