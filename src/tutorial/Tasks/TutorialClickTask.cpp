/*
 * Process connects to the button's click and aims the hand; the click reaches OnClick, which hides
 * the hand, disconnects through Cancel and completes the task. The live connection doubles as the
 * waiting state, tested by OnClick and PointedObject. With no button to click, the task abandons
 * the tutorial instead of waiting.
 */
#include "tutorial/Tasks/TutorialClickTask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "tutorial/Tutorial.h"

namespace Tutorial::Tasks {

void TutorialClickTask::Process() {
    auto* target = button.get();
    if (!target) {
        if (auto* tutorial = owner.get()) tutorial->Abandon("task " + gameObject().name() + " has no button");
        return;
    }
    engine::Ref<TutorialClickTask> self(this);
    _listener = target->onClick.Connect([self] {
        if (auto* task = self.get()) task->OnClick();
    });
    if (!hand) return;
    engine::Vec3 at = target->transform().position();  // interface space is screen pixels
    if (auto* anchor = rotatingAndOffset.get()) {
        // The offset is in interface units: scaled like the button's canvas.
        auto* canvas = target->gameObject().GetComponentInParent<engine::ui::Canvas>();
        const float scale = canvas ? canvas->scaleFactor() : 1;
        // At a scale of 2, an anchor at (10, -5) shifts the point by (20, -10) pixels.
        at = at + anchor->transform().position() * scale;
        hand->SuggestClickTarget(at);
        hand->transform().SetLocalRotation(anchor->transform().localRotation());
    } else {
        hand->SuggestClickTarget(at);
    }
}

void TutorialClickTask::OnClick() {
    if (!_listener.connected()) return;
    if (hand) hand->Hide();
    // Disconnected before completing, so a further click cannot complete the task twice.
    Cancel();
    Complete();
}

void TutorialClickTask::Cancel() {
    _listener.Disconnect();
}

engine::GameObject* TutorialClickTask::PointedObject() const {
    return _listener.connected() && button ? &button->gameObject() : nullptr;
}

}  // namespace Tutorial::Tasks
