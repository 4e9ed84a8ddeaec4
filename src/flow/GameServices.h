#pragma once
// The game's services as the objects built on top of them receive them: the composition root
// (scenes/) hands one of these to every screen, popup and helper it builds, which keeps it (or
// the few members it needs) instead of looking anything up. The main controller fills it once
// in its creation step; it lives as long as the main controller, and every pointer in it is
// either set for that whole time (the records, the configuration, the wallet, the rewarded
// requests) or a weak reference that reads null once its object is gone.
//
// A plain bundle of references: nothing in it finds anything by itself, and nothing in the game
// fetches it from a global: it is given.
#include "core/IAudio.h"
#include "core/IHud.h"
#include "core/IPopups.h"
#include "engine/core/Object.h"

class DataManager;
namespace Consts {
class GameConfig;
}
namespace Puzzle {
class LevelCatalogue;
}
class Wallet;
class Aids;
class RewardedAds;
class AdController;
class AnalyticController;
class LevelSceneManager;
class MainController;

struct GameServices {
    /// The player's records (user, settings, saved game, bests).
    DataManager* records = nullptr;
    /// The game's configuration (the tuning asset with the remote values over it).
    Consts::GameConfig* config = nullptr;
    /// The classic and challenge level series.
    const Puzzle::LevelCatalogue* catalogue = nullptr;
    /// The player's gems: every change of the balance goes through it.
    ::Wallet* wallet = nullptr;
    /// Free or paid uses of the aids, and their allowances.
    ::Aids* aids = nullptr;
    /// Every rewarded video is asked for through it, with one offer.
    ::RewardedAds* rewarded = nullptr;

    /// The application controller: the registered scene parts (board, HUD, popups) and the
    /// network checks. Weak: null once it is destroyed (at quit).
    engine::Ref<::MainController> main;
    engine::Ref<::AdController> ads;
    engine::Ref<::AnalyticController> analytics;
    /// Level progression; set once the game scene built it.
    engine::Ref<::LevelSceneManager> levels;

    /// The records, the configuration and the level catalogue of this process alone (no
    /// application controller): what a scene built without one (a board test scene, a tool) is
    /// given. The one place these process-wide objects are fetched for the game's parts.
    static GameServices OfProcess();

    /// The HUD and the popups through their core interfaces; null while the scene has none.
    IHud* Hud() const;
    IPopups* Popups() const;
    /// The sound player; null while there is none.
    static IAudio* Audio() { return IAudio::Player(); }
};
