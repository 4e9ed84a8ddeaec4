#pragma once
// The screen layer over the board: the lobby, the playing layout (top bar with Pause, Shop,
// Replay and the level title; the three helper buttons), the win and coming-soon layouts and
// the area kept free for the bottom banner. Wires every button, decides for each helper whether
// a use is free or paid by a rewarded ad, and asks for interstitials on button presses.
#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "board/Aid.h"
#include "core/BaseController.h"
#include "core/EMode.h"
#include "core/IHud.h"

class ButtonAd;
class WinConfettiEffect;
class PopupController;
class AnalyticController;
class AdController;
struct GameServices;
namespace Puzzle {
class GameController;
}
class PopupBase;
class ButtonItem;
namespace Tutorial {
class TutorialHand;
class TutorialManager;
}

class UIGameController : public BaseController, public IHud {
public:
    /// The layout on screen, for automation and tests.
    enum class Layout { None, Lobby, Playing, Win, ComingSoon };
    Layout layout() const { return _layout; }

    engine::Ref<engine::GameObject> PanelTop;
    engine::Ref<engine::ui::Button> BtnPause, BtnShop;
    engine::Ref<engine::ui::Text> LevelMode, LevelTitle;
    engine::Ref<Tutorial::TutorialHand> tutorialHand;
    /// The game scene's tutorial runner (each build of the scene hands its own); the lobby and
    /// coming-soon layouts end its runs, the board's keys follow the branch it points at.
    engine::Ref<Tutorial::TutorialManager> tutorials;
    engine::Ref<engine::ui::Text> shuffleText;
    engine::Ref<engine::ui::Text> comingSoonText;
    engine::Ref<engine::GameObject> PanelBannerAd;
    engine::Ref<engine::GameObject> HelperButtons;
    engine::Ref<ButtonItem> BtnAddBranch, BtnUndo, BtnShuffle;
    /// The stuck light: a caption over the aid buttons (`StuckHint/Caption`) and a badge on
    /// each aid it names, or on Replay when the level shows neither undo nor the extra branch.
    engine::Ref<engine::GameObject> StuckHint, UndoStuckBadge, BranchStuckBadge, ReplayStuckBadge;
    engine::Ref<engine::ui::Text> StuckHintCaption;
    engine::Ref<engine::ui::Button> BtnReplay;
    engine::Ref<engine::GameObject> LobbyMenu;
    /// The win celebration: a banner and its confetti, shown on the emptied board.
    engine::Ref<engine::GameObject> winBanner;
    engine::Ref<WinConfettiEffect> winBurst;
    /// When the banner comes up after the win, and how long it stays (game seconds); the
    /// complete popup follows the win by 3 s.
    static constexpr float WIN_BANNER_AT = 1.3f;
    static constexpr float WIN_BANNER_FOR = 1.6f;
    engine::Ref<engine::ui::Button> BtnChallenge, BtnPlay, BtnSettings, BtnShopLobby;
    engine::Ref<engine::ui::Text> BtnPlayLevel, BtnChallengeLevel;
    engine::Ref<engine::ui::Button> BtnDebug;
    /// The canvas the banner area is measured on (the HUD's).
    engine::Ref<engine::ui::Canvas> canvas;
    /// The game's services, handed by the scene that builds the HUD.
    const GameServices* services = nullptr;

    /// How far the top bar slides up in shuffle mode, interface units.
    static constexpr float SHUFFLE_PANEL_SHIFT = 300;
    /// Room kept for the banner until one reports its real height, interface units.
    static constexpr float DEFAULT_BANNER_HEIGHT = 170;
    /// The banner area never takes more of the screen's height than this.
    static constexpr float BANNER_AREA_MAX_SHARE = 0.12f;
    /// The aid buttons' height, and the room between them and the banner area: half a button,
    /// so a tap that misses a button low does not land on the banner.
    static constexpr float AID_BUTTON_HEIGHT = 196;
    static constexpr float AID_ROW_GAP = AID_BUTTON_HEIGHT / 2;
    /// Where the add-branch, shuffle and undo buttons stand across the row (interface units from
    /// its middle): each keeps its place whichever of them a level shows.
    static constexpr float AID_SLOTS[3] = {-260, 0, 260};

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Layouts.
    void SetUIOnLobby();
    void SetUIOnPlaying() override;
    void SetUIOnWin();
    void SetUIComingSoon() override;
    void SetUIOnTutorial() {}
    void SetLevelTitle(int levelIndex, EMode mode) override;

    void TurnOnUIShuffle();
    void TurnOffUIShuffle();
    void UpdateItemButtons();
    void DisableUndo();
    void EnableUndo();
    /// Lights or puts out the stuck light; it names only the aids this level shows.
    void SetStuckHint(bool stuck);
    /// The stuck light's words for the aids on screen.
    static const char* StuckHintText(bool undoShown, bool branchShown);
    /// Whether the playing layout shows undo / the extra branch at this classic number (one-based).
    bool ShowsUndoAt(int levelNumber) const;
    bool ShowsBranchAt(int levelNumber) const;
    /// The one-based number of the current classic level.
    int CurrentNumber() const;

    void HandleReplay();
    void ShowInterAds(const std::string& positionName);
    void ShowInterAdnLoadNextLevel();

    void InitBannerAd();
    /// Sizes the banner area for a loaded banner of that height in screen pixels.
    void SetSizeBannerAd(float bannerHeight);
    /// The banner area's height for a banner of that height (screen pixels) on this screen.
    static float BannerAreaHeight(float bannerHeight, float bottomInset, float scaleFactor);
    /// A banner area of `wanted` interface units on a screen `screenHeight` units tall: no more
    /// than BANNER_AREA_MAX_SHARE of it.
    static float CappedBannerArea(float wanted, float screenHeight);
    /// The banner area's height now, interface units from the screen's bottom edge (0 while it
    /// is switched off).
    float BannerArea() const;

    // Button handlers.
    void OnClickPause();
    void OnClickShop();
    void OnClickShopLobby();
    void OnClickSettings();
    void OnClickPlay();
    void OnClickChallenge();
    void OnClickReplay();
    void OnClickDebug();
    void OnClickAddBranch();
    void OnClickShuffle();
    void OnClickUndo();
    /// Undo with nothing to undo: the button shakes with a soft "no".
    void RefuseUndo();
    /// The locked Challenge button tapped: its label says from which level it opens, pulsing.
    void PulseChallengeLock();
    static constexpr float SHAKE_TIME = 0.35f;
    // What each paid helper does once its rewarded ad has been watched.
    void OnRewardAddBranch();
    void OnRewardShuffle();
    void OnRewardUndo();

    bool IsLoadRewardFirstTime() const { return _isLoadRewardFirstTime; }
    int LevelWhenStart() const { return _levelWhenStart; }

    /// The popup drawn on top, or null when none is open.
    PopupBase* TopPopup() const;

    /// The board of the running level, the popups, analytics and the ad controller, through the
    /// services; null while absent.
    Puzzle::GameController* Board() const;
    PopupController* Popups() const;
    /// Whether a button's tap first asks for an interstitial (the configuration's switch).
    bool InterOnClick() const;
    AnalyticController* Analytics() const;
    AdController* Ads() const;

private:
    engine::Routine PlayingEntry();
    engine::Routine Celebrate();
    void HideWinBanner();
    engine::Routine ShowConsentAfterStart();
    /// Escape closes the top popup as its close button does, or pauses a level; Return presses
    /// the top popup's main button.
    void HandleKeys();
    static void PressButton(engine::ui::Button* button);
    engine::Routine LoadBannerAtEndOfFrame();
    /// Asks for the rewarded video that pays a use of the aid.
    void PaidUse(Puzzle::Aid aid, ButtonItem* button, std::function<void()> onReward);
    /// A use of the aid is free now (never without the services' aids).
    bool AidIsFree(Puzzle::Aid aid) const;
    void LoadNextLevelIn(EMode mode, const char* gameMode, const char* positionName);
    void SlidePanelTop(float toY);
    void Shake(engine::GameObject& target);

    Layout _layout = Layout::None;
    // The banner area the banner asked for, before the cap for this screen.
    float _bannerAreaWanted = DEFAULT_BANNER_HEIGHT;
    int _levelWhenStart = 0;
    engine::Ref<engine::Camera> _camera;
    bool _isLoadRewardFirstTime = false;
    engine::RoutineHandle _entryRoutine;
    engine::RoutineHandle _celebration;
    float _panelTopRestY = 0;
    bool _panelTopRestKnown = false;
};
