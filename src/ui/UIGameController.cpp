/*
 * Drives the in-game HUD: it switches between the lobby, playing, win and coming-soon layouts,
 * answers the buttons and sizes the banner area. Each layout method records itself in _layout,
 * which the Escape key consults, and stops or restarts the coroutines that would otherwise change
 * the screen later. Helper taps go to the board at once when the aid is free, or through a
 * rewarded request whose callback applies the aid. Other controllers are reached through services
 * at the time of use, with null checks on the way.
 */
#include "ui/UIGameController.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "board/GameController.h"
#include "core/IAudio.h"
#include "crosspromo/PromoStore.h"
#include "data/GameConstants.h"
#include "data/GameConfig.h"
#include "data/ConsentState.h"
#include "data/DataManager.h"
#include "data/IntegrationValues.h"
#include "economy/Aids.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/core/Tween.h"
#include "flow/LevelSceneManager.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"
#include "ui/ButtonItem.h"
#include "ui/WinConfettiEffect.h"
#include "ui/PopupController.h"
#include "ui/PopupDebug.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupPause.h"
#include "ui/PopupSetting.h"
#include "ui/PopupUpdateNewVersion.h"

using Consts::GameConfig;

namespace {

constexpr engine::Color kLockedLabel = engine::Color::Hex(0x2b2233);
constexpr engine::Color kOpenLabel = engine::Color::Hex(0xfff6e0);

void SetActive(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}
// Switches the whole game object that holds the component; an unset reference is skipped.
template <class C>
void SetActive(const engine::Ref<C>& c, bool value) {
    if (auto* p = c.get()) p->gameObject().SetActive(value);
}
// A non-template overload wins over the template on an equal match, so references to game objects
// land here.
void SetActive(const engine::Ref<engine::GameObject>& go, bool value) { SetActive(go.get(), value); }

// A label that stands on a pill of its own: the two show and hide together.
void ShowPill(const engine::Ref<engine::ui::Text>& label, bool value) {
    auto* text = label.get();
    if (!text) return;
    text->gameObject().SetActive(value);
    // Just a parent with an Image counts as a pill. A label that sits directly in a plain
    // container leaves the container, and whatever else it holds, alone.
    if (auto* pill = text->transform().parent(); pill && pill->gameObject().GetComponent<engine::ui::Image>())
        pill->gameObject().SetActive(value);
}

void SetInteractable(const engine::Ref<engine::ui::Button>& b, bool value) {
    if (auto* p = b.get()) p->interactable = value;
}
// An item is not a button itself: the flag goes to the Button it refers to, and both references
// may be unset.
void SetInteractable(const engine::Ref<ButtonItem>& item, bool value) {
    if (auto* p = item.get())
        if (auto* b = p->button.get()) b->interactable = value;
}

template <class P>
void ShowPopup(const engine::Ref<P>& popup) {
    if (auto* p = popup.get()) p->Show();
}

}  // namespace

// Looked up on every call and not cached, so callers must check for null each time.
Puzzle::GameController* UIGameController::Board() const {
    auto* main = services ? services->main.get() : nullptr;
    return main ? main->Game.get() : nullptr;
}
PopupController* UIGameController::Popups() const {
    auto* main = services ? services->main.get() : nullptr;
    return main ? main->Popup.get() : nullptr;
}
bool UIGameController::InterOnClick() const { return services && services->config->ShowInterWhenClickButton; }
AnalyticController* UIGameController::Analytics() const { return services ? services->analytics.get() : nullptr; }
AdController* UIGameController::Ads() const { return services ? services->ads.get() : nullptr; }

void UIGameController::Awake() {
    BaseController::Awake();
    _camera = engine::Camera::main();
}

void UIGameController::Start() {
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    if (services) {
        _levelWhenStart = services->records->UserData.CurrentLevel();
        services->records->UserData.SetIsFirstTimePlaying(false);
    }

    // Ties one button to one member function and skips a button the scene left unset. The variant
    // for items below does the same through the item's inner button.
    auto wire = [this](const engine::Ref<engine::ui::Button>& button, void (UIGameController::*handler)()) {
        if (auto* b = button.get()) b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
    };
    auto wireItem = [this](const engine::Ref<ButtonItem>& item, void (UIGameController::*handler)()) {
        if (auto* i = item.get())
            if (auto* b = i->button.get()) b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
    };
    wire(BtnPause, &UIGameController::OnClickPause);
    wire(BtnShop, &UIGameController::OnClickShop);
    wire(BtnShopLobby, &UIGameController::OnClickShopLobby);
    wire(BtnSettings, &UIGameController::OnClickSettings);
    wire(BtnPlay, &UIGameController::OnClickPlay);
    wire(BtnChallenge, &UIGameController::OnClickChallenge);
    wire(BtnReplay, &UIGameController::OnClickReplay);
    wire(BtnDebug, &UIGameController::OnClickDebug);
    wireItem(BtnAddBranch, &UIGameController::OnClickAddBranch);
    wireItem(BtnShuffle, &UIGameController::OnClickShuffle);
    wireItem(BtnUndo, &UIGameController::OnClickUndo);
    // A switched-off button still answers a tap: undo shakes, Challenge says when it opens.
    if (auto* undo = BtnUndo.get())
        if (auto* b = undo->button.get()) b->onRefusedClick.AddListener(*this, [this] { RefuseUndo(); });
    if (auto* b = BtnChallenge.get()) b->onRefusedClick.AddListener(*this, [this] { PulseChallengeLock(); });

    // Must come before the update popup is shown, or it would hide that popup again.
    if (auto* popups = Popups()) popups->HideAll();
    // Strictly greater: a config that names the running version code shows no popup.
    if (services && services->config->LatestVersionCode > Consts::GameConstants::VERSION_CODE)
        if (auto* popups = Popups()) ShowPopup(popups->PopupUpdateNewVersion);
    // Both flags must be on for the debug button to appear.
    SetActive(BtnDebug, IntegrationValues::Debugging::EnableDebug && IntegrationValues::Debugging::EnableButtonDebug);
    if (services && services->config->EnableCrossPromo)
        if (auto* promo = CrossPromotion::PromoStore::Instance()) promo->Init();
    InitBannerAd();
    if (services && services->config->EnableTime)
        if (auto* ads = Ads()) ads->InitTime();
    StartCoroutine(ShowConsentAfterStart());
}

engine::Routine UIGameController::ShowConsentAfterStart() {
    // A frame later: every scene-start hook (this one's HideAll included) has run by then.
    co_await engine::NextFrame();
    // Checked after the wait, so the answer reflects the records and config as they stand on that
    // later frame.
    if (!services || !ConsentState::WillBeAsked(services->records->UserData, *services->config)) co_return;
    if (auto* popups = Popups()) ShowPopup(popups->PopupGDPR);
}

// Finds the popup that is drawn on top by walking the children from last to first. Inactive
// children and active ones without a PopupBase are passed over; null means no popup is open.
PopupBase* UIGameController::TopPopup() const {
    auto* popups = Popups();
    if (!popups) return nullptr;
    // Later children draw over earlier ones.
    for (int i = popups->transform().childCount() - 1; i >= 0; --i) {
        auto& go = popups->transform().GetChild(i)->gameObject();
        if (!go.activeSelf()) continue;
        if (auto* popup = go.GetComponent<PopupBase>()) return popup;
    }
    return nullptr;
}

// Routes Escape and Return to the topmost popup if there is one, and otherwise lets Escape open
// the pause dialog. When both keys go down in the same frame over a popup, Escape wins.
void UIGameController::HandleKeys() {
    using engine::Input;
    using engine::KeyCode;
    const bool escape = Input::GetKeyDown(KeyCode::Escape);
    const bool enter = Input::GetKeyDown(KeyCode::Return);
    if (!escape && !enter) return;
    // Typing into a field: Return ends the edit there, not here.
    if (engine::ui::InputField::focused()) return;
    if (PopupBase* top = TopPopup()) {
        if (escape) {
            if (top->ClosesOnEscape()) PressButton(top->BtnClose.get());
        } else {
            PressButton(top->MainButton());
        }
        // An open popup swallows the key even when it ignores it, so a popup that refuses Escape
        // does not get the pause dialog on top of it.
        return;
    }
    // The pause button is hidden until the playing entry has run for two seconds, so Escape does
    // nothing during that time.
    if (escape && _layout == Layout::Playing && BtnPause && BtnPause->gameObject().activeInHierarchy()) OnClickPause();
}

void UIGameController::PressButton(engine::ui::Button* button) {
    // As a click: only a button that is on screen and takes clicks.
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return;
    engine::PointerEventData e;
    e.target = &button->gameObject();
    // Going through the button's own click handler runs the same listeners as a tap, so key
    // handling needs no second list of actions.
    button->OnPointerClick(e);
}

void UIGameController::Update() {
    HandleKeys();
    // Ads may become ready long after Start, so this polls each frame until they are initialized.
    // Both loads are then requested once and the flag ends the polling.
    if (_isLoadRewardFirstTime) return;
    auto* ads = Ads();
    if (!ads || !ads->IsInitialized()) return;
    ads->LoadInterstitial();
    ads->LoadRewardAds();
    _isLoadRewardFirstTime = true;
}

void UIGameController::LateUpdate() {
    // A popup's ribbon stands where the lobby's title and its line below do: both step aside
    // meanwhile, so no words peek out beside the ribbon.
    if (auto* lobby = LobbyMenu.get(); lobby && lobby->activeSelf()) {
        // Any active child of the popup holder counts here, whether or not it has a PopupBase.
        bool popupOpen = false;
        if (auto* popups = Popups()) {
            engine::Transform& holder = popups->transform();
            for (int i = 0; i < holder.childCount() && !popupOpen; ++i)
                popupOpen = holder.GetChild(i)->gameObject().activeSelf();
        }
        // Both parts are found by object name, so renaming them in the scene ends this behaviour.
        // The comparison means SetActive is called just when the state has to change.
        for (const char* name : {"Title", "Subtitle"})
            if (auto* part = lobby->transform().Find(name); part && part->gameObject().activeSelf() == popupOpen)
                part->gameObject().SetActive(!popupOpen);
    }
    // The banner area keeps to its share of this screen, whatever the banner asked for.
    auto* banner = PanelBannerAd.get();
    auto* bannerRect = banner ? banner->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!bannerRect) return;
    // Screen sizes are in pixels and rect sizes in canvas units; dividing by the scale converts
    // them. A missing canvas or a zero factor counts as 1.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Recomputed from the wanted height on each frame, so a changed screen height or canvas scale
    // gets a fresh cap and the area can grow back.
    const float area = CappedBannerArea(_bannerAreaWanted, static_cast<float>(engine::Screen::height()) / scale);
    if (bannerRect->sizeDelta.y != area) bannerRect->sizeDelta = {0, area};
    // The helper row stands half a button above the banner area, whatever height it has.
    auto* helperRect = HelperButtons ? HelperButtons->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!helperRect) return;
    // The helper row lives in the safe area, which already starts above the bottom inset.
    const float inset = engine::Screen::safeArea().y / scale;
    // With a banner area of 150 and an inset of 40, the row sits 110 plus the gap above the bottom
    // of the safe area. An area smaller than the inset gives 0 plus the gap, never a position
    // below it.
    const float y = std::max(0.f, BannerArea() - inset) + AID_ROW_GAP;
    if (helperRect->anchoredPosition().y != y) helperRect->SetAnchoredPosition({helperRect->anchoredPosition().x, y});
}

// The height in use right now, in canvas units. A hidden banner panel counts as 0, which lets the
// helper row move down.
float UIGameController::BannerArea() const {
    auto* banner = PanelBannerAd.get();
    auto* rect = banner ? banner->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect && banner->activeSelf() ? rect->sizeDelta.y : 0;
}

// If the share were 0.2, a screen 1000 high would cut a wanted 300 down to 200 and leave 120 as it
// is. A negative request becomes 0.
float UIGameController::CappedBannerArea(float wanted, float screenHeight) {
    return std::max(0.f, std::min(wanted, BANNER_AREA_MAX_SHARE * screenHeight));
}

// --- layouts ---

void UIGameController::SetUIOnLobby() {
    _layout = Layout::Lobby;
    // Stopping the coroutine prevents a banner that is still due; hiding is needed as well for one
    // that is already up.
    StopCoroutine(_celebration);
    HideWinBanner();
    // Leaving a level ends its tutorial, also one still due to start.
    if (auto* runner = tutorials.get()) runner->EndAll();
    SetActive(BtnPause, false);
    SetActive(BtnShop, false);
    SetActive(tutorialHand, false);
    SetActive(PanelTop, false);
    SetActive(HelperButtons, false);
    SetActive(LobbyMenu, true);
    if (!services) return;
    auto& user = services->records->UserData;
    // The stored level counts from zero, so index 4 is shown as "Level 5".
    const int number = user.CurrentLevel() + 1;
    if (auto* label = BtnPlayLevel.get()) label->text = fmt::format("Level {}", number);
    const int unlockAt = services->config->levelUnlockChallenge;
    // With an unlock level of 10, index 8 (number 9) is still locked and index 9 (number 10) is
    // open.
    if (number < unlockAt) {
        if (auto* label = BtnChallengeLevel.get()) {
            label->text = fmt::format("Unlock at level {}", unlockAt);
            label->color = kLockedLabel;  // dark on the grey of the locked button
        }
        SetInteractable(BtnChallenge, false);
    } else {
        auto* levels = services->levels.get();
        const int challenges = levels ? levels->GetNumberChallengeLevel() : 0;
        if (auto* label = BtnChallengeLevel.get()) {
            label->text = fmt::format("Level {}/{}", user.CurrentChallengeLevel() + 1, challenges);
            label->color = kOpenLabel;
        }
        SetInteractable(BtnChallenge, true);
    }
}

void UIGameController::SetUIOnPlaying() {
    _layout = Layout::Playing;
    StopCoroutine(_celebration);
    HideWinBanner();
    SetActive(LobbyMenu, false);
    // The top buttons come in with the entry below; not a frame earlier.
    SetActive(BtnPause, false);
    SetActive(BtnShop, false);
    SetActive(BtnReplay, false);
    SetActive(PanelTop, true);
    SetActive(HelperButtons, true);
    SetActive(tutorialHand, false);
    // An entry still waiting from a previous level would bring the top buttons in on its own,
    // earlier timer.
    StopCoroutine(_entryRoutine);
    _entryRoutine = StartCoroutine(PlayingEntry());
}

// Works in two steps: at the end of the frame it sets up the helper buttons for this level, and
// two seconds later it pops in the top buttons.
engine::Routine UIGameController::PlayingEntry() {
    co_await engine::WaitForEndOfFrame();
    SetActive(BtnPause, false);
    SetActive(BtnShop, false);
    SetActive(BtnReplay, false);
    ShowPill(shuffleText, false);
    const int number = CurrentNumber();
    SetActive(BtnUndo, ShowsUndoAt(number));
    SetActive(BtnAddBranch, ShowsBranchAt(number));
    SetActive(BtnShuffle, services && number >= services->config->LevelForShuffleHelper);
    SetInteractable(BtnAddBranch, true);
    UpdateItemButtons();
    // UpdateItemButtons does not touch whether undo takes clicks, so it is switched off separately
    // here and stays off until EnableUndo.
    DisableUndo();
    SetStuckHint(false);  // out, with the words of this level's aids

    // Real time, so the buttons still arrive while the game clock stands still.
    co_await engine::WaitForSecondsRealtime(2);
    for (auto* button : {BtnPause.get(), BtnShop.get(), BtnReplay.get()}) {
        if (!button) continue;
        button->gameObject().SetActive(true);
        engine::Transform& t = button->transform();
        // Each button starts at 0.8 of full size and bounces up to 1, which also resets a scale
        // left over from before.
        t.SetLocalScale({0.8f, 0.8f, 1});
        engine::Tweens::Scale(t, engine::Vec3{1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBounce).SetUpdate(true);
    }
}

// Ends play on the HUD: the stuck hint goes, the buttons stop taking clicks and the celebration
// starts. The layout is not hidden here.
void UIGameController::SetUIOnWin() {
    _layout = Layout::Win;
    SetStuckHint(false);
    if (auto* ads = Ads()) ads->SetResetWaitShowReward();
    if (auto* analytics = Analytics()) analytics->LogGameplayNext(CurrentNumber());
    SetActive(tutorialHand, false);
    // Disabled but left visible. UpdateItemButtons turns shuffle and replay back on, and
    // add-branch if the board allows one; undo waits for EnableUndo.
    SetInteractable(BtnAddBranch, false);
    SetInteractable(BtnShuffle, false);
    SetInteractable(BtnUndo, false);
    SetInteractable(BtnReplay, false);
    StopCoroutine(_celebration);
    _celebration = StartCoroutine(Celebrate());
}

engine::Routine UIGameController::Celebrate() {
    // Game time, like the wait for the complete popup: the banner fills the emptied board.
    co_await engine::WaitForSeconds(WIN_BANNER_AT);
    if (auto* banner = winBanner.get()) {
        banner->SetActive(true);
        engine::Transform& t = banner->transform();
        // A scale tween left from an earlier showing would fight the new one over the same value.
        engine::Tweens::Kill(t);
        t.SetLocalScale({0.3f, 0.3f, 1});
        engine::Tweens::Scale(t, engine::Vec3{1, 1, 1}, 0.35f).SetEase(engine::Ease::OutBack);
    }
    if (auto* burst = winBurst.get()) burst->Show(false);
    co_await engine::WaitForSeconds(WIN_BANNER_FOR);
    HideWinBanner();
}

// Can be called at any time, also when nothing is showing. It does not stop the celebration
// itself, so a caller that leaves the win early must stop that coroutine first, or the banner
// comes up later.
void UIGameController::HideWinBanner() {
    if (auto* burst = winBurst.get()) burst->Hide();
    if (auto* banner = winBanner.get()) {
        engine::Tweens::Kill(banner->transform());
        banner->SetActive(false);
    }
}

void UIGameController::SetUIComingSoon() {
    _layout = Layout::ComingSoon;
    StopCoroutine(_celebration);
    HideWinBanner();
    if (auto* runner = tutorials.get()) runner->EndAll();
    // Without this the waiting entry would bring back the pause, shop and replay buttons hidden
    // below.
    StopCoroutine(_entryRoutine);
    SetActive(BtnPause, false);
    SetActive(BtnShop, false);
    SetActive(tutorialHand, false);
    SetActive(BtnAddBranch, false);
    SetActive(BtnShuffle, false);
    SetActive(BtnUndo, false);
    SetActive(BtnReplay, false);
    ShowPill(comingSoonText, true);
}

// Takes a zero-based index: 0 is shown as "LEVEL 1".
void UIGameController::SetLevelTitle(int levelIndex, EMode mode) {
    if (auto* label = LevelMode.get()) label->text = mode == EMode::Challenge ? "Challenge" : "Classic";
    if (auto* label = LevelTitle.get()) label->text = fmt::format("LEVEL {}", levelIndex + 1);
}

// --- shuffle look ---

void UIGameController::SlidePanelTop(float toY) {
    auto* panel = PanelTop.get();
    auto* rect = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // The tween can outlive the panel. Its functions hold this reference and check it on each
    // step: the getter then answers 0 and the setter does nothing.
    engine::Ref<engine::ui::RectTransform> r = rect;
    engine::Tweens::Kill(panel->transform());
    engine::Tweens::To<float>([r] { return r ? r->anchoredPosition().y : 0.f; },
                              [r](float y) {
                                  if (auto* p = r.get()) p->SetAnchoredPosition({p->anchoredPosition().x, y});
                              },
                              toY, 0.1f)
        .SetTarget(panel);
}

void UIGameController::TurnOnUIShuffle() {
    SetInteractable(BtnShop, false);
    SetInteractable(BtnPause, false);
    SetInteractable(BtnReplay, false);
    if (auto* panel = PanelTop.get())
        if (auto* rect = panel->GetComponent<engine::ui::RectTransform>(); rect && !_panelTopRestKnown) {
            // Stored once, on the first call. Reading it again while the panel is shifted would
            // take the shifted height for the resting one, and the panel would wander further with
            // each use.
            _panelTopRestY = rect->anchoredPosition().y;
            _panelTopRestKnown = true;
        }
    // Absolute targets: the board may end the look more often than it was begun.
    SlidePanelTop(_panelTopRestY + SHUFFLE_PANEL_SHIFT);
    ShowPill(shuffleText, true);
}

void UIGameController::TurnOffUIShuffle() {
    SetInteractable(BtnShop, true);
    SetInteractable(BtnPause, true);
    SetInteractable(BtnReplay, true);
    // Before the first TurnOnUIShuffle no resting height is known and the panel has not been moved
    // by it, so ending the look without having begun it leaves the panel in place.
    if (_panelTopRestKnown) SlidePanelTop(_panelTopRestY);
    ShowPill(shuffleText, false);
}

// --- helper buttons ---

bool UIGameController::AidIsFree(Puzzle::Aid aid) const {
    // Missing services or aids count as not free, which sends the tap down the paid path.
    return services && services->aids && services->aids->IsFree(aid);
}

// Refreshes the helper buttons from the board and the aids. Undo gets its count or ad look here,
// but whether it takes clicks is left to EnableUndo and DisableUndo.
void UIGameController::UpdateItemButtons() {
    SetInteractable(BtnShuffle, true);
    SetInteractable(BtnReplay, true);
    auto* game = Board();
    // Without a board no branch can be added, so the button is off.
    SetInteractable(BtnAddBranch, game && game->CanAddBranch());
    using Puzzle::Aid;
    const std::pair<ButtonItem*, Aid> items[] = {
        {BtnAddBranch.get(), Aid::AddBranch}, {BtnShuffle.get(), Aid::Shuffle}, {BtnUndo.get(), Aid::Undo}};
    for (auto [item, aid] : items) {
        if (!item) continue;
        if (!AidIsFree(aid)) {
            item->ChangeToAdType();
        } else {
            // Reading aids unchecked is fine here: AidIsFree answers true just when services and
            // aids are both set.
            if (auto* count = item->itemCount.get()) count->text = std::to_string(services->aids->Allowance(aid));
            item->ChangeToFreeType();
        }
    }
}

void UIGameController::DisableUndo() { SetInteractable(BtnUndo, false); }
void UIGameController::EnableUndo() { SetInteractable(BtnUndo, true); }

bool UIGameController::ShowsUndoAt(int levelNumber) const {
    return services && levelNumber >= services->config->LevelForUndoHelper;
}
bool UIGameController::ShowsBranchAt(int levelNumber) const {
    return services && levelNumber >= services->config->LevelForBranchHelper;
}

// The one-based number of the classic level; 1 when there are no services.
int UIGameController::CurrentNumber() const { return services ? services->records->UserData.CurrentLevel() + 1 : 1; }

const char* UIGameController::StuckHintText(bool undoShown, bool branchShown) {
    if (undoShown && branchShown) return "Stuck? Undo or add a branch";
    if (undoShown) return "Stuck? Undo a move";
    if (branchShown) return "Stuck? Add a branch";
    return "Stuck? Replay the level";
}

void UIGameController::SetStuckHint(bool stuck) {
    // The classic number decides which aids show, in both series (as the playing layout does).
    const int number = CurrentNumber();
    const bool undo = ShowsUndoAt(number), branch = ShowsBranchAt(number);
    if (auto* caption = StuckHintCaption.get()) caption->text = StuckHintText(undo, branch);
    SetActive(StuckHint, stuck);
    SetActive(UndoStuckBadge, stuck && undo);
    SetActive(BranchStuckBadge, stuck && branch);
    // Replay is marked as the way out when neither aid is shown yet. If undo came at level 3 and
    // branches at 5, a stuck player would see the replay badge at 2, the undo badge at 4 and both
    // aid badges from 5 on.
    SetActive(ReplayStuckBadge, stuck && !undo && !branch);
}

// Hands over the aid's position name, the button and the step that grants the aid. The aid is not
// applied here; that is left to the callback.
void UIGameController::PaidUse(Puzzle::Aid aid, ButtonItem* button, std::function<void()> onReward) {
    if (services) services->rewarded->Request({Aids::PositionName(aid), button, std::move(onReward)});
}

void UIGameController::OnClickAddBranch() {
    auto* game = Board();
    // Asked before the paid path too, so no ad is requested for a branch the board would not take.
    if (!game || !game->CanAddBranch()) return;
    if (AidIsFree(Puzzle::Aid::AddBranch)) {
        game->AddBranch();
        UpdateItemButtons();
        return;
    }
    // The reward comes back through a callback, so the HUD is held by a checked reference and not
    // by a bare pointer.
    engine::Ref<UIGameController> self = this;
    PaidUse(Puzzle::Aid::AddBranch, BtnAddBranch.get(), [self] {
        if (auto* hud = self.get()) hud->OnRewardAddBranch();
    });
}

void UIGameController::OnRewardAddBranch() {
    if (auto* analytics = Analytics()) analytics->LogWatchVideoAd("Branch", "AddBranch");
    if (auto* game = Board()) game->AddBranch();
    // The paid path refreshes the buttons a tenth of a second after the branch is added; the free
    // path does it at once.
    engine::Tweens::DelayedCall(this, 0.1f, [this] { UpdateItemButtons(); });
}

// One button both starts and cancels shuffle mode, depending on the mode the board is in.
void UIGameController::OnClickShuffle() {
    auto* game = Board();
    if (!game) return;
    // Tested before the free check, so cancelling never asks for an ad.
    if (game->IsShuffleMode()) {
        TurnOffUIShuffle();
        game->ToggleShuffleMode();
        UpdateItemButtons();
        return;
    }
    if (!AidIsFree(Puzzle::Aid::Shuffle)) {
        engine::Ref<UIGameController> self = this;
        PaidUse(Puzzle::Aid::Shuffle, BtnShuffle.get(), [self] {
            if (auto* hud = self.get()) hud->OnRewardShuffle();
        });
        UpdateItemButtons();
        return;
    }
    // The look and the board's mode are separate states. Both have to change together here, as in
    // the cancel branch above.
    TurnOnUIShuffle();
    game->ToggleShuffleMode();
    UpdateItemButtons();
}

void UIGameController::OnRewardShuffle() {
    if (auto* analytics = Analytics()) analytics->LogWatchVideoAd("Shuffle", "Shuffle");
    TurnOnUIShuffle();
    // The call flips the mode, so it counts on shuffle mode being off when the reward arrives.
    if (auto* game = Board()) game->ToggleShuffleMode();
}

void UIGameController::OnClickUndo() {
    auto* game = Board();
    if (!game) return;
    // The button's enabled state is set separately from the board, so the board has the last word.
    // With nothing to undo, no ad is requested either.
    if (!game->CanUndo()) {
        RefuseUndo();
        return;
    }
    if (!AidIsFree(Puzzle::Aid::Undo)) {
        engine::Ref<UIGameController> self = this;
        PaidUse(Puzzle::Aid::Undo, BtnUndo.get(), [self] {
            if (auto* hud = self.get()) hud->OnRewardUndo();
        });
    } else {
        game->Undo();
    }
    UpdateItemButtons();
}

void UIGameController::OnRewardUndo() {
    if (auto* analytics = Analytics()) analytics->LogWatchVideoAd("Undo", "Undo");
    if (auto* game = Board()) game->Undo();
}

// Shared by two cases: a tap on the switched-off button, and a tap on an enabled one when the
// board has nothing to undo.
void UIGameController::RefuseUndo() {
    if (auto* undo = BtnUndo.get()) Shake(undo->gameObject());
    if (auto* audio = IAudio::Player()) audio->PlayOneShot(Puzzle::GameController::REFUSED_SOUND, 1);
}

void UIGameController::Shake(engine::GameObject& target) {
    // Keyed on the first child (the icon), so the press effect's scale tweens are left alone.
    engine::Transform& t = target.transform();
    const engine::Object* key = t.childCount() > 0 ? static_cast<const engine::Object*>(&t.GetChild(0)->gameObject())
                                                   : static_cast<const engine::Object*>(&target);
    // Ends a shake still in progress, so quick taps restart the motion instead of stacking several
    // on one object.
    engine::Tweens::Kill(key);
    engine::Ref<engine::GameObject> ref(&target);
    auto wobble = [ref](float u) {
        // Three full swings that fade out as u runs from 0 to 1. At u = 1/12 the sine is 1 and the
        // angle 9 * 11/12 = 8.25; at u = 1/4 it is -1 and the angle -6.75; at u = 1 the factor (1
        // - u) brings it to 0.
        if (auto* go = ref.get()) go->transform().SetLocalRotation(9.f * std::sin(u * 6 * 3.14159265f) * (1 - u));
    };
    engine::Tweens::To<float>([] { return 0.f; }, wobble, 1.f, SHAKE_TIME)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(key)
        .OnComplete([ref] {
            // Sets the exact rest angle, whatever the last step left.
            if (auto* go = ref.get()) go->transform().SetLocalRotation(0);
        });
}

void UIGameController::PulseChallengeLock() {
    auto* label = BtnChallengeLevel.get();
    if (!label) return;
    // One wording everywhere: the pulse repeats the label's own words.
    if (!services) return;
    label->text = fmt::format("Unlock at level {}", services->config->levelUnlockChallenge);
    engine::GameObject& go = label->gameObject();
    // A pulse still running on this label is dropped, so repeated taps start over with a single
    // one.
    engine::Tweens::Kill(&go);
    engine::Ref<engine::ui::Text> ref(label);
    auto pulse = [ref](float u) {
        if (auto* l = ref.get()) {
            // The absolute value turns each half wave into a beat, and the label never gets
            // smaller than its normal size. At u = 1/6 the scale peaks at 1.18, and at u = 1/3 it
            // is back to 1.
            const float k = 1 + 0.18f * std::fabs(std::sin(u * 3 * 3.14159265f));
            l->transform().SetLocalScale({k, k, 1});
        }
    };
    // Three beats, then the label rests.
    engine::Tweens::To<float>([] { return 0.f; }, pulse, 1.f, 0.9f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(&go)
        .OnComplete([ref] {
            if (auto* l = ref.get()) l->transform().SetLocalScale({1, 1, 1});
        });
    if (auto* audio = IAudio::Player()) audio->PlayOneShot(Puzzle::GameController::REFUSED_SOUND, 1);
}

// --- other buttons ---

void UIGameController::ShowInterAds(const std::string& positionName) {
    // Set before the ad is asked for, so the name is in place by the time an ad shows.
    if (auto* analytics = Analytics()) analytics->AdInterPositionName = positionName;
    if (auto* ads = Ads()) ads->ShowFullAdsWithMinDelay(nullptr);
}

// The next level loads right after the request, without waiting for an ad's outcome. No position
// name is set, so the one from the last ShowInterAds call stays.
void UIGameController::ShowInterAdnLoadNextLevel() {
    if (auto* ads = Ads()) ads->ShowFullAdsWithMinDelay(nullptr);
    if (auto* levels = services ? services->levels.get() : nullptr) levels->LoadNextLevel();
}

void UIGameController::OnClickPause() {
    // The pause dialog opens whether or not an ad is shown; the request has no callback that would
    // hold it back.
    if (InterOnClick()) ShowInterAds("ClickBtnPause");
    if (auto* popups = Popups()) ShowPopup(popups->PopupPause);
}

void UIGameController::OnClickShop() {
    if (InterOnClick()) ShowInterAds("ClickBtnShopp");
    if (auto* popups = Popups()) ShowPopup(popups->PopupShop);
}

void UIGameController::OnClickShopLobby() {
    // Opens the same shop popup as the button in the level; the separate position name tells the
    // two apart in the ad reports.
    if (InterOnClick()) ShowInterAds("ClickBtnShopHome");
    if (auto* popups = Popups()) ShowPopup(popups->PopupShop);
}

void UIGameController::OnClickSettings() {
    if (InterOnClick()) ShowInterAds("ClickBtnSettings");
    if (auto* popups = Popups()) ShowPopup(popups->PopupSetting);
}

void UIGameController::LoadNextLevelIn(EMode mode, const char* gameMode, const char* positionName) {
    if (InterOnClick()) ShowInterAds(positionName);
    if (auto* levels = services ? services->levels.get() : nullptr) {
        // Has to be set before LoadNextLevel, so the load begins in the chosen series.
        levels->mode = mode;
        levels->LoadNextLevel();
    }
    if (auto* analytics = Analytics()) analytics->LogGameplayMode(gameMode);
}

void UIGameController::OnClickPlay() { LoadNextLevelIn(EMode::Classic, "classic", "ClickBtnPlay"); }
void UIGameController::OnClickChallenge() { LoadNextLevelIn(EMode::Challenge, "challenge", "ClickBtnChallenge"); }

void UIGameController::OnClickReplay() {
    // Replay asks for an interstitial whatever the button setting says.
    ShowInterAds("ClickBtnReplay");
    HandleReplay();
}

void UIGameController::HandleReplay() {
    if (!services) return;
    // Starts the level over from its first stage instead of the stage that was reached.
    services->records->SaveGameData.currentStage = 0;
    if (auto* levels = services->levels.get()) {
        // Comes before the load, so the replay is taken into account before the level starts
        // again.
        levels->CalculateReplay();
        levels->LoadNextLevel();
    }
}

void UIGameController::OnClickDebug() {
    if (auto* popups = Popups()) ShowPopup(popups->PopupDebug);
}

// --- banner area ---

void UIGameController::InitBannerAd() {
    SetActive(PanelBannerAd, true);
    StartCoroutine(LoadBannerAtEndOfFrame());
}

engine::Routine UIGameController::LoadBannerAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    if (auto* ads = Ads()) ads->LoadBannerBotWhenLoadSceneGameDone();
}

// Adds the banner and the bottom inset in pixels, converts them to canvas units and then adds a
// margin of 10 units. A banner of 160 over an inset of 40 at scale 2 gives 200 / 2 + 10 = 110. A
// factor of 0 or less counts as 1.
float UIGameController::BannerAreaHeight(float bannerHeight, float bottomInset, float scaleFactor) {
    if (scaleFactor <= 0) scaleFactor = 1;
    return (bottomInset + bannerHeight) / scaleFactor + 10;
}

void UIGameController::SetSizeBannerAd(float bannerHeight) {
    auto* panel = PanelBannerAd.get();
    if (!panel) return;
    panel->SetActive(true);
    auto* rect = panel->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    float scale = 1;
    if (auto* c = canvas.get()) {
        // Lays the canvas out first so that the scale factor read next is current.
        c->Layout();
        scale = c->scaleFactor();
    }
    // The uncapped height is kept, since LateUpdate works out the cap from it again on each frame.
    _bannerAreaWanted = BannerAreaHeight(bannerHeight, engine::Screen::safeArea().y, scale);
    rect->sizeDelta = {0, CappedBannerArea(_bannerAreaWanted, static_cast<float>(engine::Screen::height()) / scale)};
}
