/*
 * Keeps a zero-based index for the classic and the challenge series and turns it into a level on
 * the board. Awake reads both indices from the player's records, and Start needs them to work out
 * when the rate question is due. A win first advances and stores the index of the current mode;
 * LoadNextLevel then builds whatever level that index names. Popups that follow a load or a win
 * are delayed calls, which check again when they fire whether they still apply.
 */
#include "flow/LevelSceneManager.h"

#include <fmt/format.h>

#include <cmath>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "board/GameController.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "data/IntegrationValues.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "core/GameInfo.h"
#include "core/IHud.h"
#include "core/IPopups.h"
#include "flow/MainController.h"
#include "levels/LevelCatalogue.h"
#include "tutorial/TutorialManager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using Consts::GameConfig;

void LevelSceneManager::Awake() {
    BaseController::Awake();
    const auto& user = _services.records->UserData;
    // A negative stored index counts as the first level.
    _currentLevel = user.CurrentLevel() < 0 ? 0 : user.CurrentLevel();
    _currentChallengeLevel = user.CurrentChallengeLevel() < 0 ? 0 : user.CurrentChallengeLevel();
}

void LevelSceneManager::OnDestroy() { BaseController::OnDestroy(); }

::MainController* LevelSceneManager::Main() const { return _services.main.get(); }

void LevelSceneManager::Start() {
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    LogStartEvents();
    _levelForRate = _services.config->FirstLevelShowRate;
    // A player already past the first rate level gets a due index counted from the present one:
    // with a first level of 5, a gap of 10 and index 12, the question is due at 22.
    if (_levelForRate < _currentLevel) _levelForRate = _currentLevel + _services.config->NumberLevelBetweenShowRate;
}

void LevelSceneManager::LogStartEvents() {
    auto* main = Main();
    if (!main || !main->AnalyticController) return;
    auto& analytics = *main->AnalyticController;
    // The start time is set by LoadingController::Start, so this spans the loading scene up to
    // this object's own start. The result is rounded up to whole seconds.
    const double seconds = engine::Clock::Monotonic() - GameInfo::TimeLoadingStart;
    analytics.LogLoadingEnd(static_cast<int>(std::ceil(seconds)));
    const auto& save = _services.records->SaveGameData;
    analytics.LogGeneralUserActive(save.UserActiveDay, save.UserActiveSession);
    // Day events stop after day 30 and need a change of day; session events stop after session 30
    // and have no such condition.
    if (save.UserActiveDay <= 30 && GameInfo::IsCampaignDayChange) analytics.LogCampaignDay(save.UserActiveDay);
    if (save.UserActiveSession <= 30) analytics.LogCampaignSession(save.UserActiveSession);
}

int LevelSceneManager::GetNumberClassicLevel() const { return _services.catalogue->NumberClassicLevel(); }
int LevelSceneManager::GetNumberChallengeLevel() const {
    return _services.catalogue->NumberChallengeLevel();
}

void LevelSceneManager::ForgetBestsOfChangedBoards(DataManager& data, const Puzzle::LevelCatalogue& catalogue) {
    // Once per run: a best won on a board the series no longer has would compare the player
    // with a level that is gone.
    if (data.bestBoardsChecked) return;
    // The flag sits on the records, not on this object, so a second manager working with the same
    // records does not repeat the check.
    data.bestBoardsChecked = true;
    for (const auto& [mode, name] : {std::pair{EMode::Classic, "classic"}, std::pair{EMode::Challenge, "challenge"}}) {
        const std::vector<std::string> earlier = Puzzle::LevelCatalogue::EarlierBoards(name);
        const bool challenge = mode == EMode::Challenge;
        data.ForgetBestMovesOfChangedBoards(
            mode,
            [&](int index) { return challenge ? catalogue.ChallengeBoard(index) : catalogue.ClassicBoard(index); },
            [&](int index) -> std::optional<std::string> {
                // An index outside the earlier list yields no board rather than an empty text, so
                // the records can tell the two apart.
                if (index < 0 || index >= static_cast<int>(earlier.size())) return std::nullopt;
                return earlier[static_cast<std::size_t>(index)];
            });
    }
}

// Builds the level named by the current mode's index without changing that index, so calling it
// again replays the same level. Board, HUD and analytics are each optional and skipped when null;
// the records, configuration and catalogue must be set.
void LevelSceneManager::LoadNextLevel() {
    auto* main = Main();
    auto* game = main ? main->Game.get() : nullptr;
    IHud* hud = main ? main->Hud() : nullptr;
    const auto* catalogue = _services.catalogue;
    ForgetBestsOfChangedBoards(*_services.records, *_services.catalogue);

    const bool challenge = mode == EMode::Challenge;
    const int index = challenge ? _currentChallengeLevel : _currentLevel;
    const int count = challenge ? catalogue->NumberChallengeLevel() : catalogue->NumberClassicLevel();
    // With 100 levels the last index is 99. Index 100, reached by winning the last level, shows
    // the coming-soon state and clears the board instead of loading.
    if (index >= count) {
        isFinished = true;
        if (hud) hud->SetUIComingSoon();
        if (game) game->Reset();
        return;
    }
    // The catalogue's level data is numbered from 1, the stored index from 0.
    auto data = challenge ? catalogue->GetChallengeLevelData(index + 1) : catalogue->GetClassicLevelData(index + 1);
    if (game) {
        // Set on each load because the same board serves both series.
        game->freeBranchAfterSolve = !challenge;
        game->InitLevel(data);
    }
    if (hud) hud->SetLevelTitle(index, mode);
    if (!challenge) {
        const int number = index + 1;
        // Only for the level built here: one replaced within the quarter second starts its own.
        engine::Ref<Puzzle::GameController> board(game);
        // The serial is taken after InitLevel, so it identifies the level just built.
        const int serial = game ? game->LevelSerial() : 0;
        engine::Tweens::DelayedCall(this, 0.25f, [this, number, board, serial] {
            if (board && board->LevelSerial() != serial) return;
            if (auto* tutorial = tutorials.get()) tutorial->CheckTutorial(number);
        });
    }

    if (main && main->AnalyticController) main->AnalyticController->LogLevelStart(index + 1, mode);
    if (hud) hud->SetUIOnPlaying();

    auto& save = _services.records->SaveGameData;
    // The setting is a level number: a value of 10 matches classic index 9. The classic index is
    // tested whichever series is being loaded.
    if (_currentLevel + 1 == _services.config->levelUnlockChallenge && !save.unlockChallenge) {
        engine::Tweens::DelayedCall(this, 0.5f, [this] {
            auto& record = _services.records->SaveGameData;
            if (record.unlockChallenge) return;  // a replay within the delay planned it twice
            record.unlockChallenge = true;
            if (auto* popups = Popups()) popups->Show(PopupKind::ChallengeMode);
        });
    }
    if (_currentLevel == 0 && main && main->AnalyticController) main->AnalyticController->LogTutorialBegin();

    // Keep memory flat across levels.
    engine::Resources::UnloadUnusedAssets();
#if defined(__GLIBC__)
    // Hands freed heap pages back to the system, so it follows the unloading of assets.
    malloc_trim(0);
#endif
}

// Steps one past the last level before wrapping. With 100 levels, 99 goes to 100, where
// LoadNextLevel reports the end of the series, and a further call goes from 100 to 0.
void LevelSceneManager::CalculateCurrentLevel() {
    auto& user = _services.records->UserData;
    if (mode == EMode::Challenge) {
        _currentChallengeLevel = _currentChallengeLevel < GetNumberChallengeLevel() ? _currentChallengeLevel + 1 : 0;
        user.SetCurrentChallengeLevel(_currentChallengeLevel);
    } else {
        _currentLevel = _currentLevel < GetNumberClassicLevel() ? _currentLevel + 1 : 0;
        user.SetCurrentLevel(_currentLevel);
    }
}

// The index advances first because ShowRate and LogLevelSuccess both work with the new value.
void LevelSceneManager::WinLevel() {
    CalculateCurrentLevel();
    auto& save = _services.records->SaveGameData;
    if (mode == EMode::Challenge) save.NumChallengeCompleted += 1;
    else save.NumLevelCompleted += 1;
    ShowRate();
    StartCoroutine(LogLevelSuccess());
}

engine::Routine LevelSceneManager::LogLevelSuccess() {
    // Everything below, including mode and the counters, is read at the end of the frame and not
    // at the moment of the win.
    co_await engine::WaitForEndOfFrame();
    auto* main = Main();
    auto* analytics = main ? main->AnalyticController.get() : nullptr;
    const auto& save = _services.records->SaveGameData;
    std::string prefix;
    int count = 0;
    if (mode == EMode::Challenge) {
        prefix = "campaign_complete_challenge_";
        count = save.NumChallengeCompleted;
    } else {
        // The index has already advanced, so 2 means the second classic level was just won.
        if (_currentLevel == 2 && analytics) analytics->LogTutorialComplete();
        prefix = "campaign_complete_level_";
        count = save.NumLevelCompleted;
    }
    // Logs every fifth win up to the fiftieth: 5, 10 and so on to 50, for example
    // "campaign_complete_level_10".
    if (count % 5 == 0 && count <= 50 && analytics) analytics->LogCampaignEvent(prefix + std::to_string(count));
}

// Stores the current index again without advancing it.
void LevelSceneManager::CalculateReplay() {
    auto& user = _services.records->UserData;
    if (mode == EMode::Challenge) user.SetCurrentChallengeLevel(_currentChallengeLevel);
    else user.SetCurrentLevel(_currentLevel);
}

// Takes a level number from 1 to the series' count and makes it the current one: 7 sets index 6. A
// number out of range returns false and changes neither the index nor the records.
bool LevelSceneManager::CalculateLevelCanGo(int level) {
    const bool challenge = mode == EMode::Challenge;
    const int count = challenge ? GetNumberChallengeLevel() : GetNumberClassicLevel();
    if (level < 1 || level > count) return false;
    auto& user = _services.records->UserData;
    if (challenge) {
        _currentChallengeLevel = level - 1;
        user.SetCurrentChallengeLevel(_currentChallengeLevel);
    } else {
        _currentLevel = level - 1;
        user.SetCurrentLevel(_currentLevel);
    }
    return true;
}

void LevelSceneManager::GotoLevel(int level) {
    if (CalculateLevelCanGo(level)) LoadNextLevel();
}

// Compares the classic index even after a challenge win. With the question due at 5 and a gap of
// 10, reaching 5 plans the popup; the next classic win, at 6, moves the due index to 15. Each call
// adds at most one gap.
void LevelSceneManager::ShowRate() {
    if (_services.records->SettingData.HasRate()) return;
    if (_currentLevel == _levelForRate) {
        _ratePlanned = true;
        // The new serial makes a delayed call from an earlier plan do nothing.
        const int serial = ++_rateSerial;
        engine::Tweens::DelayedCall(this, 1.0f, [this, serial] {
            if (serial != _rateSerial || !_ratePlanned) return;
            _ratePlanned = false;
            if (auto* popups = Popups()) popups->Show(PopupKind::Rate);
        });
    } else if (_levelForRate < _currentLevel) {
        _levelForRate += _services.config->NumberLevelBetweenShowRate;
    }
}

// Works only between the win that planned the question and its popup a second later; otherwise it
// changes nothing. If the win led to index 5, the question becomes due at 6, which the next
// classic win reaches.
void LevelSceneManager::PostponeRate() {
    if (!_ratePlanned) return;
    _ratePlanned = false;
    ++_rateSerial;
    _levelForRate = _currentLevel + 1;
    engine::Log::Info(fmt::format("==> Rate popup moved to the next win (level index {})", _levelForRate));
}

void LevelSceneManager::Update() {
    // The setting is a level number: a value of 5 starts the watch at classic index 4. While the
    // no-internet popup is up, neither the checks nor the probe timer run.
    if (GameInfo::IsPopupNoInternetShow || _currentLevel + 1 < _services.config->LevelStartCheckInternet) return;
    auto* main = Main();
    if (!main) return;
    main->CheckInternetReachable();
    if (!_services.config->CheckOnlyInternetReachAbility) {
        // The timer starts at 0, so the first probe comes after a full _timeCheck seconds of
        // watching, not at once.
        if (_tick >= _timeCheck) {
            main->CheckInternetConnect();
            _tick = 0;
        }
        _tick += engine::Time::deltaTime();
    }
    if (GameInfo::IsLatestCheckNetworkFail || GameInfo::IsLatestCheckInternetFail)
        if (auto* popups = main->Popups()) popups->Show(PopupKind::NoInternet);
}

void LevelSceneManager::CheckInternet() {
    engine::Log::Info(fmt::format("==> Check Internet: {} {}", _currentLevel, _services.config->LevelStartCheckInternet));
    if (_currentLevel + 1 < _services.config->LevelStartCheckInternet) return;
    auto* main = Main();
    if (!main) return;
    // Read before the new check, so it tells how the previous one ended.
    const bool networkFailedBefore = GameInfo::IsLatestCheckNetworkFail;
    if (!main->CheckInternetReachable()) {
        if (auto* popups = main->Popups()) popups->Show(PopupKind::NoInternet);
        return;
    }
    if (!_services.config->CheckOnlyInternetReachAbility) {
        if (auto* popups = main->Popups()) popups->Show(PopupKind::Loading);
        main->CheckInternetConnect();
    } else if (networkFailedBefore && main->AdController) {
        // The network is back after a failed check, so the ads are requested again.
        main->AdController->ReloadRewardAndInterAds();
    }
}
