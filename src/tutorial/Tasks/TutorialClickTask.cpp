/*
 * Ties one tutorial step to a click on an interface button. Process subscribes to the button and
 * makes the hand follow it; the click runs OnClick, which unsubscribes and completes. The
 * connection in _listener doubles as the waiting state: OnClick and PointedObject both go by
 * whether it is connected.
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
    engine::Ref<engine::ui::Button> pointed(target);
    engine::Ref<engine::GameObject> offset = rotatingAndOffset;
    // Interface space is screen pixels; the offset is in interface units, scaled like the
    // button's canvas. Read again every frame: the button moves when the window changes shape.
    auto where = [pointed, offset]() -> std::optional<engine::Vec3> {
        auto* b = pointed.get();
        if (!b) return std::nullopt;
        engine::Vec3 at = b->transform().position();
        if (auto* anchor = offset.get()) {
            auto* canvas = b->gameObject().GetComponentInParent<engine::ui::Canvas>();
            const float scale = canvas ? canvas->scaleFactor() : 1;
            // An offset of (10, -20) on a canvas with scale factor 2 moves the point by (20, -40)
            // pixels.
            at = at + anchor->transform().position() * scale;
        }
        return at;
    };
    // Dereferenced without a test because target was found non-null above, and where is empty only
    // for a lost button.
    hand->SuggestClickTarget(*where());
    if (auto* anchor = rotatingAndOffset.get()) hand->transform().SetLocalRotation(anchor->transform().localRotation());
    hand->Follow(where);
}

void TutorialClickTask::OnClick() {
    if (!_listener.connected()) return;
    if (hand) hand->Hide();
    // Disconnected before completing, so a click arriving while the next task starts is ignored
    // here.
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
