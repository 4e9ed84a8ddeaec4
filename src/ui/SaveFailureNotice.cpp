#include "ui/SaveFailureNotice.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "flow/GameServices.h"
#include "flow/LevelSceneManager.h"

void SaveFailureNotice::Start() {
    // A failure before this scene (the first records are written at boot) still gets told.
    pending_ = engine::Preferences::SaveFailed();
    engine::Ref<SaveFailureNotice> self(this);
    engine::Preferences::SetSaveFailureHandler([self](const std::string&) {
        if (auto* notice = self.get()) notice->pending_ = true;
    });
}

void SaveFailureNotice::Update() {
    auto* banner = Banner.get();
    if (!banner) return;
    if (pending_ && !shown_) {
        pending_ = false;
        shown_ = true;
        left_ = showSeconds;
        if (auto* text = Message.get()) text->text = Text(engine::Application::persistentDataPath());
        banner->SetActive(true);
        return;
    }
    if (!banner->activeSelf()) return;
    // The time to read it counts from when the board is up (the first failure comes at boot,
    // under the loading screen), in real time: the consent popup may hold the game clock at 0.
    auto* level = services ? services->levels.get() : nullptr;
    if (!level || !level->hasStarted()) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0) banner->SetActive(false);
}

void SaveFailureNotice::OnDestroy() { engine::Preferences::SetSaveFailureHandler(nullptr); }
