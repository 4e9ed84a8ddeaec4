/*
 * Applies the saved background choice to the scene's picture and music. Nothing here watches the
 * selection, so Reload has to run again after it changes.
 */
#include "board/BackgroundManager.h"

#include "board/SkinSelection.h"
#include "core/IAudio.h"
#include "data/DataManager.h"

namespace Puzzle {

engine::Ref<BackgroundManager> BackgroundManager::_instance;

void BackgroundManager::Awake() { _instance = this; }

void BackgroundManager::Start() { Reload(); }

void BackgroundManager::OnDestroy() {
    // A later instance may have taken the slot in Awake; it must stay registered.
    if (_instance.get() == this) _instance.reset();
}

const BackgroundSkin& BackgroundManager::Current() const {
    // Static, so the returned reference stays valid when no skin is found.
    static const BackgroundSkin none;
    const BackgroundSkin* skin =
        SelectSkin(backgrounds, _records.SaveGameData.selectedBackground, "BackgroundManager");
    return skin ? *skin : none;
}

void BackgroundManager::Reload() {
    const BackgroundSkin& current = Current();
    shownTall = current.background;
    shownWide = current.backgroundWide;
    if (backgroundImage) backgroundImage->sprite = current.background;
    if (auto* audio = IAudio::Player())
        if (auto music = current.RandomBackgroundMusic()) audio->PlayLoop(music);
}

}  // namespace Puzzle
