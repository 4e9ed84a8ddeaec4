#pragma once
// Level progression: which classic and which challenge level comes next. Starts levels on the
// board, advances and stores progress on a win, replays, jumps, unlocks the challenge series,
// plans the rate popup, logs the progression events and, from the configured level on, watches
// the network every frame. Lives in the game scene and persists for the whole run.
#include <utility>

#include "engine/core/Routine.h"
#include "core/BaseController.h"
#include "core/EMode.h"
#include "flow/GameServices.h"

class DataManager;
namespace Tutorial {
class TutorialManager;
}

class LevelSceneManager : public BaseController {
public:
    /// The services it works with; the application controller's parts (analytics, the board,
    /// the HUD, the popups) are reached through `services.main` at each use, so a copy made
    /// before the controller found them serves as well.
    explicit LevelSceneManager(GameServices services) : _services(std::move(services)) {}

    /// The game scene's tutorial runner, handed by each build of the scene; null while absent.
    engine::Ref<Tutorial::TutorialManager> tutorials;
    /// A level was asked for past the last one of its series; stays set for the run.
    bool isFinished = false;
    /// The series the next load serves.
    EMode mode = EMode::Classic;

    /// Zero-based index of the next classic level (= classic levels won).
    int CurrentLevel() const { return _currentLevel; }
    int CurrentChallengeLevel() const { return _currentChallengeLevel; }
    /// The classic index at which the rate popup is due next.
    int LevelForRate() const { return _levelForRate; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Drops the player's bests won on boards the series no longer has; done once, before
    /// the first level of a run is loaded.
    /// Once per run of the records: drops the bests won on boards the series no longer has.
    static void ForgetBestsOfChangedBoards(DataManager& records, const Puzzle::LevelCatalogue& catalogue);
    void LoadNextLevel();
    void WinLevel();
    void CalculateCurrentLevel();
    void CalculateReplay();
    void GotoLevel(int level);
    bool CalculateLevelCanGo(int level);
    void ShowRate();
    /// An interstitial took this break between levels: the rate question planned by the win
    /// just recorded moves to the next win (one interruption per break).
    void PostponeRate();
    /// A rate question is planned and not yet shown.
    bool ratePlanned() const { return _ratePlanned; }
    void CheckInternet();
    int GetNumberClassicLevel() const;
    int GetNumberChallengeLevel() const;

    /// Seconds between two internet probes.
    float _timeCheck = 60;

private:
    /// The popups through the main controller; null without one.
    IPopups* Popups() const { return _services.Popups(); }
    /// The application controller; null without one.
    ::MainController* Main() const;
    engine::Routine LogLevelSuccess();
    void LogStartEvents();

    GameServices _services;
    int _currentLevel = 0;
    int _currentChallengeLevel = 0;
    int _levelForRate = 0;
    bool _ratePlanned = false;
    int _rateSerial = 0;  // a postponed plan's delayed show finds a newer serial and stays quiet
    float _tick = 0;
};
