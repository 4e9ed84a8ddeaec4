#include "scenes/GameUIContent.h"

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprites.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "crosspromo/CrossPromoContainer.h"
#include "crosspromo/CrossPromoItem.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/Slider.h"
#include "flow/LoadingController.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "scenes/ShopContent.h"
#include "scenes/UiBlocks.h"
#include "shop/PopupShop.h"
#include "tutorial/HandPointHint.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"
#include "board/GameController.h"
#include "ui/BoardKeys.h"
#include "engine/ui/InputField.h"
#include "ui/Box5Star.h"
#include "ui/ButtonAd.h"
#include "ui/ButtonItem.h"
#include "ui/CanvasHelper.h"
#include "ui/FPSDisplay.h"
#include "ui/GemBox.h"
#include "ui/PopupAlert.h"
#include "ui/SaveFailureNotice.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupComplete.h"
#include "ui/PopupController.h"
#include "ui/PopupDebug.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoInternet.h"
#include "ui/PopupPause.h"
#include "ui/PopupRate.h"
#include "ui/PopupSetting.h"
#include "ui/PopupUpdateNewVersion.h"
#include "ui/RotateLoop.h"
#include "ui/ToggleSetting.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIGameController.h"
#include "ui/WinConfettiEffect.h"

namespace Scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr Color kInk = Color::Hex(0x2b2233);
constexpr Color kCream = Color::Hex(0xfff6e0);
// Short labels stretch their box: slicing such small pictures shows seams between the slices.
constexpr float kStretch = -1;
// How far the tutorial caption's words stand inside its pill, interface units.
constexpr float CAPTION_RIM_X = 60;
constexpr float CAPTION_RIM_Y = 22;

// --- building blocks ---

using Blocks::AddImage;
using Blocks::AddText;
using Blocks::Fill;
using Blocks::Label;
using Blocks::Node;
using Blocks::Picture;
using Blocks::UISprite;

// A button with its background picture, the press effect and its click sound.
engine::ui::Button* MakeButton(const std::string& name, engine::Transform& parent, const std::string& sprite,
                               Vec2 anchor, Vec2 size, Vec2 pos = {0, 0}, float border = 0) {
    GameObject& go = Node(name, parent, anchor, {0.5f, 0.5f}, size, pos)->gameObject();
    auto* img = AddImage(go, sprite, border, true);
    // The picture fills exactly the size asked for, even where its own proportions differ.
    img->preserveAspect = false;
    auto* button = go.AddComponent<engine::ui::Button>();
    button->targetGraphic = img;
    // Switched off, a coloured button turns to its grey twin ("ButtonSquareOrange" ->
    // "ButtonSquareGrey"): see-through, the grass showed through it.
    if (sprite.rfind("Button", 0) == 0 && sprite.find("Grey") == std::string::npos) {
        const auto colour = sprite.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // The last capital starts the colour word: in "ButtonSquareOrange" it is the O at index
        // 12, which leaves "ButtonSquare" and gives "ButtonSquareGrey". "ButtonGreen" splits at
        // index 6 and gives "ButtonGrey". The limit of 6 keeps the B of "Button" itself from
        // counting as a colour. Pictures such as "White" never get here and have no grey twin set.
        if (colour != std::string::npos && colour >= 6) button->disabledSprite = UISprite(sprite.substr(0, colour) + "Grey");
    }
    go.AddComponent<UIButtonEffect>();
    return button;
}

// One promotion tile: a framed button holding the picture, the video and the cover shown while
// the video gets ready.
void BuildCrossPromoItem(engine::Transform& strip, int index) {
    auto* tile = MakeButton("CrossPromoItem" + std::to_string(index), strip, "White", {0.5f, 0.5f}, {176, 176});
    auto* item = tile->gameObject().AddComponent<CrossPromotion::CrossPromoItem>();
    RectTransform* picture = Node("Image", tile->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {164, 164});
    auto* image = picture->gameObject().AddComponent<engine::ui::Image>();
    image->raycastTarget = false;
    picture->gameObject().SetActive(false);
    item->ImageObj = image;
    RectTransform* clip = Node("Video", tile->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {164, 164});
    auto* frames = clip->gameObject().AddComponent<engine::ui::Image>();
    frames->raycastTarget = false;
    auto* player = clip->gameObject().AddComponent<engine::VideoPlayer>();
    player->targetImage = frames;
    player->isLooping = true;
    player->maxSide = 256;
    clip->gameObject().SetActive(false);
    item->VideoObj = player;
    auto* cover = Picture("Cover", tile->transform(), "IconPlay", {0.5f, 0.5f}, {80, 80});
    item->CoverObj = &cover->gameObject();
    // Hidden until the strip has a medium for it (else an empty tile shows for a frame).
    tile->gameObject().SetActive(false);
}

// A round icon button (Pause, Replay, Shop, Settings, close).
engine::ui::Button* IconButton(const std::string& name, engine::Transform& parent, const std::string& colour,
                               const std::string& icon, Vec2 anchor, float size, Vec2 pos = {0, 0}) {
    // The picture is slightly taller than wide, and the icon takes 60 percent of the size: 130
    // gives a button of 130 by 135.2 with an icon of 78. The icon's anchor at 0.55 sets it a
    // little above the middle.
    auto* b = MakeButton(name, parent, "ButtonRound" + colour, anchor, {size, size * 1.04f}, pos);
    Picture("Icon", b->transform(), icon, {0.5f, 0.55f}, {size * 0.6f, size * 0.6f});
    return b;
}

// A wide button with a caption (Continue, OK, Play).
engine::ui::Button* TextButton(const std::string& name, engine::Transform& parent, const std::string& colour,
                               const std::string& caption, Vec2 anchor, Vec2 size, Vec2 pos = {0, 0},
                               float fontSize = 56) {
    // Stretched, not sliced: the sizes stay close to the picture's and slices would show seams.
    auto* b = MakeButton(name, parent, "Button" + colour, anchor, size, pos);
    // The caption's box keeps 20 units free on the left and right and 10 above and below: a 480 by
    // 150 button leaves 440 by 130 for the text.
    Label("Caption", b->transform(), caption, fontSize, {0.5f, 0.55f}, {size.x - 40, size.y - 20});
    return b;
}

// Darkens everything beneath a popup. The image goes on the popup's own root, so it appears and
// disappears with the popup and needs no object of its own.
engine::GameObject& Shade(GameObject& root, float alpha) {
    auto* img = root.AddComponent<engine::ui::Image>();
    img->color = Color::Hex(0x140c1e, alpha);
    img->raycastTarget = true;  // taps stop here, nothing beneath reacts
    return root;
}

// The order decides which canvas lies on top: the loading screen uses 0, the HUD 10 and the popups
// 100, so popups cover the HUD. BoardFraming works out its scale by the same Expand rule; another
// match mode here would put the board out of step with the panels.
engine::ui::Canvas* MakeCanvas(GameObject& go, int sortingOrder) {
    go.AddComponent<RectTransform>();
    auto* canvas = go.AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->screenMatchMode = engine::ui::Canvas::ScreenMatchMode::Expand;
    return canvas;
}

// The balance where the player can spend it; it keeps up with every change by itself.
GemBox* GemCounter(engine::Transform& parent, Vec2 anchor, Vec2 pos, const GameServices* services) {
    RectTransform* box = Node("GemBox", parent, anchor, {0.5f, 0.5f}, {300, 80}, pos);
    AddImage(box->gameObject(), "GemBox")->preserveAspect = false;
    auto* gems = box->gameObject().AddComponent<GemBox>();
    gems->services = services;
    // One line: a long balance runs past the label's box rather than breaking in two.
    gems->gemValue = Label("GemValue", box->transform(), "0", 40, {0.5f, 0.5f}, {216, 70}, {38, 0});
    gems->gemValue->wrap = false;
    gems->followBalance = true;
    return gems;
}

// A burst of confetti from one point: the complete popup's and the win banner's.
engine::ParticleSystem* ConfettiBurst(GameObject& go) {
    // These are the values for a burst that falls from the top edge, with -90 pointing down.
    // BuildHud overrides direction, spread, speed and gravity after the call to make its bursts
    // rise instead.
    auto* ps = go.AddComponent<engine::ParticleSystem>();
    ps->sprite = UISprite("Confetti");
    // Switching the object on does not start the burst by itself; the WinConfettiEffect that lists
    // the object is in charge of it.
    ps->playOnEnable = false;
    ps->loop = false;
    ps->duration = 0.35f;
    // With 60 pieces at once and 90 a second for 0.35 seconds, one burst makes about 92 pieces,
    // well below the limit of 200 set further down.
    ps->burst = 60;
    ps->rate = 90;
    ps->lifetime = 2.6f;
    ps->startSize = 34;
    ps->endSize = 24;
    ps->startSpeed = 620;
    ps->direction = -90;
    ps->spread = 110;
    ps->gravity = {0, -520};
    ps->maxSpin = 360;
    ps->startColor = Color::White();
    // White with no alpha: the pieces fade out over their life rather than vanish at its end.
    ps->endColor = Color::White().WithAlpha(0);
    ps->palette = {Color::Hex(0xff5d73), Color::Hex(0xffc93c), Color::Hex(0x5cc44a), Color::Hex(0x4aa8ff),
                   Color::Hex(0xb36bff)};
    ps->maxParticles = 200;
    return ps;
}

// --- HUD ---

// The box a pill's words stand in: inside its rim, which its rounded ends make widest at the ends.
RectTransform* PillWords(RectTransform& pill, float rimX, float rimY = 12) {
    RectTransform* words = engine::ui::CreateUIObject("Text", &pill.transform());
    words->Stretch(rimX, rimY, rimX, rimY);
    return words;
}

ButtonItem* HelperButton(const std::string& name, engine::Transform& row, const std::string& icon,
                         const std::string& caption, float x) {
    auto* b = MakeButton(name, row, "ButtonSquareOrange", {0.5f, 0.5f}, {190, UIGameController::AID_BUTTON_HEIGHT}, {x, 0});
    Picture("Icon", b->transform(), icon, {0.5f, 0.58f}, {110, 110});
    Label("Caption", b->transform(), caption, 30, {0.5f, 0.15f}, {190, 44}, {0, 0}, kInk);
    auto* item = b->gameObject().AddComponent<ButtonItem>();
    item->button = b;
    // The count sits on its badge; both hide together in the ad look.
    GameObject& count = Node("Count", b->transform(), {1, 1}, {0.5f, 0.5f}, {72, 72}, {-14, -14})->gameObject();
    AddImage(count, "CountBadge");
    item->itemCount = AddText(count, "0", 38);
    item->adIcon = &Picture("AdBadge", b->transform(), "AdBadge", {1, 1}, {96, 68}, {-18, -14})->gameObject();
    item->adIcon->SetActive(false);
    return item;
}

// The stuck light's "?" on the corner of a button it points to.
GameObject& StuckBadge(engine::Transform& button, float size) {
    GameObject& badge = Node("StuckBadge", button, {0, 1}, {0.5f, 0.5f}, {size, size}, {14, -14})->gameObject();
    AddImage(badge, "CountBadge")->color = Color::Hex(0xf5b041);
    AddText(badge, "?", size * 0.62f);
    badge.SetActive(false);
    return badge;
}

void BuildTopPanel(UIGameController& hud, engine::Transform& safe) {
    RectTransform* panel = engine::ui::CreateUIObject("PanelTop", &safe);
    panel->anchorMin = {0, 1};
    panel->anchorMax = {1, 1};
    panel->pivot = {0.5f, 1};
    panel->sizeDelta = {0, 200};
    panel->SetAnchoredPosition({0, 0});
    AddImage(panel->gameObject(), "PanelTop")->preserveAspect = false;
    hud.PanelTop = &panel->gameObject();
    hud.BtnPause = IconButton("BtnPause", panel->transform(), "Blue", "IconPause", {0, 0.5f}, 130, {100, 8});
    hud.BtnReplay = IconButton("BtnReplay", panel->transform(), "Green", "IconReplay", {0, 0.5f}, 130, {250, 8});
    hud.ReplayStuckBadge = &StuckBadge(hud.BtnReplay->transform(), 56);
    hud.BtnShop = IconButton("BtnShop", panel->transform(), "Purple", "IconShop", {1, 0.5f}, 130, {-100, 8});
    hud.LevelMode = Label("LevelMode", panel->transform(), "Classic", 36, {0.5f, 0.5f}, {420, 50}, {40, 48}, kCream);
    // As wide as the room between the replay and shop buttons: "LEVEL 300" stays on one line.
    hud.LevelTitle = Label("LevelTitle", panel->transform(), "LEVEL 1", 72, {0.5f, 0.5f}, {520, 90}, {40, -8});
    // On the bar's lower edge under the Shop button: clear of the bar's buttons and of the
    // tutorial's caption below the bar; it slides away with the bar.
    GemCounter(panel->transform(), {1, 0}, {-190, -8}, hud.services);
}

void BuildLobby(UIGameController& hud, engine::Transform& safe) {
    GameObject& lobby = Fill("LobbyMenu", safe)->gameObject();
    hud.LobbyMenu = &lobby;
    // Title plate.
    RectTransform* title = Node("Title", lobby.transform(), {0.5f, 0.78f}, {0.5f, 0.5f}, {760, 170});
    AddImage(title->gameObject(), "Ribbon");
    Label("Text", title->transform(), "Roost", 96, {0.5f, 0.58f}, {600, 120});
    Label("Subtitle", lobby.transform(), "Sort the birds, one colour per branch", 40, {0.5f, 0.72f}, {900, 60}, {0, 0},
          kInk);

    auto* play = MakeButton("BtnPlay", lobby.transform(), "ButtonGreen", {0.5f, 0.5f}, {560, 200}, {0, 60});
    Picture("Icon", play->transform(), "IconPlay", {0.2f, 0.55f}, {110, 110});
    Label("Caption", play->transform(), "Play", 76, {0.58f, 0.66f}, {340, 90});
    hud.BtnPlayLevel = Label("BtnPlayLevel", play->transform(), "Level 1", 40, {0.58f, 0.3f}, {340, 56}, {0, 0},
                             kCream);
    hud.BtnPlay = play;

    auto* challenge =
        MakeButton("BtnChallenge", lobby.transform(), "ButtonPurple", {0.5f, 0.5f}, {560, 180}, {0, -170});
    Picture("Icon", challenge->transform(), "IconChallenge", {0.2f, 0.55f}, {100, 100});
    Label("Caption", challenge->transform(), "Challenge", 60, {0.58f, 0.66f}, {360, 80});
    hud.BtnChallengeLevel = Label("BtnChallengeLevel", challenge->transform(), "Unlock at level 15", 34,
                                  {0.58f, 0.3f}, {380, 50}, {0, 0}, kCream);
    hud.BtnChallenge = challenge;

    hud.BtnSettings = IconButton("BtnSettings", lobby.transform(), "Blue", "IconSettings", {0.5f, 0.5f}, 150, {-110, -400});
    GemCounter(lobby.transform(), {1, 1}, {-190, -80}, hud.services);
    hud.BtnShopLobby = IconButton("BtnShopLobby", lobby.transform(), "Orange", "IconShop", {0.5f, 0.5f}, 150, {110, -400});
}

void BuildHelpers(UIGameController& hud, engine::Transform& safe) {
    // Each aid has a place of its own in the row; one a level does not show leaves its place
    // empty, so the others never move between levels. The HUD keeps the row above the banner.
    RectTransform* row = Node("HelperButtons", safe, {0.5f, 0}, {0.5f, 0}, {760, UIGameController::AID_BUTTON_HEIGHT},
                              {0, UIGameController::DEFAULT_BANNER_HEIGHT + UIGameController::AID_ROW_GAP});
    hud.BtnAddBranch = HelperButton("BtnAddBranch", row->transform(), "IconBranch", "Branch", UIGameController::AID_SLOTS[0]);
    hud.BtnShuffle = HelperButton("BtnShuffle", row->transform(), "IconShuffle", "Shuffle", UIGameController::AID_SLOTS[1]);
    hud.BtnUndo = HelperButton("BtnUndo", row->transform(), "IconUndo", "Undo", UIGameController::AID_SLOTS[2]);

    // The stuck light: a gentle caption over the row and a badge on the aids it names (Replay's
    // badge is made with the top bar).
    RectTransform* hint = Node("StuckHint", row->transform(), {0.5f, 1}, {0.5f, 0}, {720, 76}, {0, 30});
    AddImage(hint->gameObject(), "LabelBox", kStretch);
    hud.StuckHintCaption = Label("Caption", hint->transform(), "Stuck? Undo or add a branch", 40, {0.5f, 0.5f}, {680, 64});
    hud.StuckHint = &hint->gameObject();
    hint->gameObject().SetActive(false);
    for (ButtonItem* item : {hud.BtnUndo.get(), hud.BtnAddBranch.get()})
        (item == hud.BtnUndo.get() ? hud.UndoStuckBadge : hud.BranchStuckBadge) = &StuckBadge(item->transform(), 64);
}

}  // namespace

UIGameController* BuildHud(const GameServices& services) {
    GameObject* root = GameObject::Create("UIGameController");
    auto* canvas = MakeCanvas(*root, 10);
    root->AddComponent<CanvasHelper>();
    auto* hud = root->AddComponent<UIGameController>();
    hud->services = &services;
    // The application controller holds the HUD for the scenes after this one.
    if (auto* main = services.main.get()) main->UIGame = hud;
    hud->canvas = canvas;
    root->AddComponent<BoardKeys>()->hud = hud;

    // Banner area: the screen's bottom edge, below the safe area's content.
    RectTransform* banner = engine::ui::CreateUIObject("PanelBannerAd", &root->transform());
    banner->anchorMin = {0, 0};
    banner->anchorMax = {1, 0};
    banner->pivot = {0.5f, 0};
    banner->sizeDelta = {0, UIGameController::DEFAULT_BANNER_HEIGHT};
    banner->SetAnchoredPosition({0, 0});
    auto* bannerImage = banner->gameObject().AddComponent<engine::ui::Image>();
    // The banner itself is drawn by the ad network; the area under it stays clear.
    bannerImage->color = Color::Hex(0x140c1e, 0.0f);
    bannerImage->raycastTarget = false;
    hud->PanelBannerAd = &banner->gameObject();

    RectTransform* safe = Fill("SafeArea", root->transform());
    BuildTopPanel(*hud, safe->transform());
    BuildHelpers(*hud, safe->transform());
    BuildLobby(*hud, safe->transform());

    // Drawn at its own proportions, so its rim is as thick on the ends as along the sides.
    RectTransform* shuffle = Node("ShuffleText", safe->transform(), {0.5f, 1}, {0.5f, 1}, {860, 160}, {0, -40});
    AddImage(shuffle->gameObject(), "ShufflePill", kStretch);
    // The second line says how to get out again without using it.
    hud->shuffleText = AddText(PillWords(*shuffle, 40)->gameObject(), "Tap a branch to shuffle it\nor tap Shuffle again to cancel", 44);
    hud->shuffleText->wrap = true;
    shuffle->gameObject().SetActive(false);

    // The win celebration on the emptied board, before the complete popup: a banner and a burst.
    RectTransform* win = Node("WinBanner", safe->transform(), {0.5f, 0.58f}, {0.5f, 0.5f}, {820, 190});
    AddImage(win->gameObject(), "Ribbon");
    Label("Text", win->transform(), "Level complete!", 64, {0.5f, 0.58f}, {740, 100});
    auto* burst = win->gameObject().AddComponent<WinConfettiEffect>();
    for (float x : {0.15f, 0.85f}) {
        GameObject& go = Node(x < 0.5f ? "BurstLeft" : "BurstRight", win->transform(), {x, 0.6f}, {0.5f, 0.5f},
                              {10, 10})->gameObject();
        auto* ps = ConfettiBurst(go);
        ps->direction = 90;  // up and out, falling back past the banner
        ps->spread = 150;
        ps->startSpeed = 760;
        ps->gravity = {0, -900};
        burst->ConfettiObjects.push_back(&go);
        go.SetActive(false);
    }
    hud->winBanner = &win->gameObject();
    hud->winBurst = burst;
    win->gameObject().SetActive(false);

    // Above the lobby's Play: the text stays once shown, and Play must stay visible under it.
    RectTransform* soon = Node("ComingSoon", safe->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 150}, {0, 285});
    AddImage(soon->gameObject(), "LabelBox", kStretch);
    hud->comingSoonText = AddText(PillWords(*soon, 38)->gameObject(), "New levels are coming soon!", 48);
    soon->gameObject().SetActive(false);

    hud->BtnDebug = TextButton("BtnDebug", safe->transform(), "Grey", "Debug", {1, 1}, {180, 70}, {-110, -250}, 32);
    hud->BtnDebug->gameObject().SetActive(false);

    // The tutorial's caption, in the label style of the shuffle text; its actions place it.
    // The words stand inside the pill's rim (its rounded ends take about a third of its height),
    // and break into a second line rather than run onto it.
    RectTransform* caption = Node("TutorialCaption", safe->transform(), {0.5f, 1}, {0.5f, 1}, {980, 170}, {0, -320});
    AddImage(caption->gameObject(), "LabelBox", kStretch);
    AddText(PillWords(*caption, CAPTION_RIM_X, CAPTION_RIM_Y)->gameObject(), "", 42)->wrap = true;
    caption->gameObject().SetActive(false);

    // The stand-alone hint: placed over a button by its action, the picture jabs down at it.
    RectTransform* hint = Node("HandPointHint", safe->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150});
    RectTransform* hintHand = Node("Hand", hint->transform(), {0.5f, 0.5f}, {0.4f, 0.92f}, {150, 150});
    AddImage(hintHand->gameObject(), "Hand");
    hintHand->transform().SetLocalRotation(180);  // the finger points down; the jab still goes down
    hint->gameObject().AddComponent<Tutorial::HandPointHint>();
    hint->gameObject().SetActive(false);

    // The pivot is the fingertip, so the hand's position is the point it touches.
    GameObject& hand = Node("TutorialHand", safe->transform(), {0.5f, 0.5f}, {0.4f, 0.92f}, {160, 160})->gameObject();
    AddImage(hand, "Hand");
    hud->tutorialHand = hand.AddComponent<Tutorial::TutorialHand>();
    hand.SetActive(false);

    auto* fps = Label("FPSDisplay", safe->transform(), "", 30, {0, 1}, {200, 50}, {110, -230}, kInk);
    fps->gameObject().AddComponent<FPSDisplay>()->fpsMeter = fps;

    // The lobby or the first level decide what shows; nothing of the playing layout until then.
    hud->PanelTop->SetActive(false);
    hud->HelperButtons = &safe->transform().Find("HelperButtons")->gameObject();
    hud->HelperButtons->SetActive(false);
    hud->LobbyMenu->SetActive(false);
    return hud;
}

Tutorial::TutorialManager* AddTutorials(Puzzle::GameController* game, UIGameController& hud) {
    auto* tutorials = GameObject::Create("TutorialManager")->AddComponent<Tutorial::TutorialManager>();
    tutorials->game = game;
    tutorials->hand = hud.tutorialHand;
    hud.tutorials = tutorials;
    return tutorials;
}

void CoverHudCounter(UIGameController& hud, PopupController& popups) {
    auto* panel = hud.PanelTop.get();
    auto* box = panel ? panel->transform().Find("GemBox") : nullptr;
    auto* counter = box ? box->gameObject().GetComponent<GemBox>() : nullptr;
    if (counter && popups.PopupComplete) counter->coveredBy = popups.PopupComplete->GemBox;
}

// --- popups ---

namespace {

// What MakeDialog hands back besides the popup component. Both pointers refer to objects in the
// scene and own nothing; callers hang their content on the body, not on the root, which also
// carries the shade.
struct Dialog {
    GameObject* root;
    engine::Transform* body;
};

// A centred panel over a shade, with a ribbon title and (optionally) a close button.
template <class P>
P* MakeDialog(GameObject& controller, const GameServices& services, const std::string& name, const std::string& title,
              Vec2 size, bool close, Dialog& out) {
    GameObject& root = Fill(name, controller.transform())->gameObject();
    Shade(root, 0.6f);
    RectTransform* body = Node("MainObj", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 40});
    AddImage(body->gameObject(), "Panel", 80);
    RectTransform* ribbon = Node("Ribbon", body->transform(), {0.5f, 1}, {0.5f, 0.5f}, {size.x * 0.84f, 150}, {0, 0});
    AddImage(ribbon->gameObject(), "Ribbon");
    Label("Title", ribbon->transform(), title, 60, {0.5f, 0.58f}, {size.x * 0.7f, 90});
    auto* popup = root.AddComponent<P>();
    popup->services = &services;
    popup->MainObj = &body->gameObject();
    if (close) popup->BtnClose = IconButton("BtnClose", body->transform(), "Red", "IconClose", {1, 1}, 110, {-30, -30});
    root.SetActive(false);
    out = {&root, &body->transform()};
    return popup;
}

void SettingSwitch(engine::Transform& body, const GameServices& services, const std::string& name, const std::string& icon,
                   const std::string& caption, ToggleSetting::SettingEnum type, float y) {
    RectTransform* row = Node(name, body, {0.5f, 1}, {0.5f, 0.5f}, {620, 120}, {0, y});
    // White line icons vanished on the cream panel: filled in blue they read at a glance.
    Picture("Icon", row->transform(), icon, {0, 0.5f}, {90, 90}, {45, 0})->color = Color::Hex(0x3a7bd5);
    auto* caption_ = Label("Caption", row->transform(), caption, 46, {0, 0.5f}, {300, 80}, {260, 0}, kInk);
    caption_->alignment = TextAnchor::MiddleLeft;
    RectTransform* sw = Node("Toggle", row->transform(), {1, 0.5f}, {0.5f, 0.5f}, {160, 84}, {-80, 0});
    auto* hit = sw->gameObject().AddComponent<engine::ui::Image>();
    hit->color = Color::Clear();
    hit->raycastTarget = true;
    auto* toggle = sw->gameObject().AddComponent<engine::ui::Toggle>();
    toggle->targetGraphic = hit;
    auto* setting = sw->gameObject().AddComponent<ToggleSetting>();
    setting->services = &services;
    setting->SettingType = type;
    setting->On = &AddImage(Fill("On", sw->transform())->gameObject(), "ToggleOn")->gameObject();
    setting->Off = &AddImage(Fill("Off", sw->transform())->gameObject(), "ToggleOff")->gameObject();
}

void BuildComplete(PopupController& popups, GameObject& holder, const GameServices& services) {
    GameObject& root = Fill("PopupComplete", holder.transform())->gameObject();
    Shade(root, 0.72f);
    auto* popup = root.AddComponent<PopupComplete>();
    popup->services = &services;
    popups.PopupComplete = popup;
    popup->enableGemBox = true;

    RectTransform* glow = Node("Rays", root.transform(), {0.5f, 0.6f}, {0.5f, 0.5f}, {1100, 1100});
    auto* rays = AddImage(glow->gameObject(), "Rays");
    // Golden under the shade; white rays over it read as grey.
    rays->color = Color::Hex(0xffd23f, 0.75f);
    auto* spin = glow->gameObject().AddComponent<RotateLoop>();
    spin->rotateSpeed = -20;

    // Low enough that its ribbon clears the gem counter above it on a 9:16 screen.
    RectTransform* body = Node("MainObj", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 940}, {0, 85});
    popup->MainObj = &body->gameObject();
    AddImage(body->gameObject(), "Panel", 80);
    RectTransform* ribbon = Node("Ribbon", body->transform(), {0.5f, 1}, {0.5f, 0.5f}, {780, 170}, {0, 0});
    AddImage(ribbon->gameObject(), "Ribbon");
    Label("Title", ribbon->transform(), "Level Complete!", 64, {0.5f, 0.58f}, {640, 100});

    // Everything above the video offer hangs from the panel's top, so the panel can close up
    // under the moves line once the offer is taken (PopupComplete::CloseOfferRoom).
    const Vec2 top{0.5f, 1};
    // The two cards are bird styles of the shop; the heading says so.
    Label("BirdsHeading", body->transform(), "Bird styles in the shop", 38, top, {760, 54}, {0, -187.2f}, kInk)->bold = true;
    popup->bird1Image = Picture("Bird1", body->transform(), "Shop/BirdSkinDefault", top, {250, 250}, {-160, -357.2f});
    popup->bird2Image = Picture("Bird2", body->transform(), "Shop/BirdSkinParty", top, {250, 250}, {160, -357.2f});
    popup->bird1Label = Label("Bird1Caption", body->transform(), "Classic", 36, top, {300, 48}, {-160, -509.2f}, kInk);
    popup->bird2Label = Label("Bird2Caption", body->transform(), "Party", 36, top, {300, 48}, {160, -509.2f}, kInk);
    for (const char* bird : {"Shop/BirdSkinDefault", "Shop/BirdSkinParty", "Shop/BirdSkinWinter"})
        if (auto sprite = UISprite(bird)) popup->birdIcons.push_back(sprite);

    popup->parText = Label("Par", body->transform(), "", 36, top, {760, 46}, {0, -680.56f}, kInk);

    RectTransform* reward = Node("Reward", body->transform(), top, {0.5f, 0.5f}, {420, 110}, {0, -601.6f});
    AddImage(reward->gameObject(), "LabelBox", kStretch);
    Picture("Gem", reward->transform(), "IconGem", {0, 0.5f}, {90, 90}, {70, 0});
    popup->receiveCoin = Label("ReceiveCoin", reward->transform(), "25", 64, {0.5f, 0.5f}, {260, 100}, {40, 0});

    // The offer sits on the panel's bottom: its height is the room the panel gives up after it.
    auto* more = MakeButton("BtnMoreGem", body->transform(), "ButtonGreen", {0.5f, 0}, {560, 170}, {0, 150.4f});
    Picture("Ad", more->transform(), "AdVideo", {0.17f, 0.56f}, {100, 100});
    Label("Caption", more->transform(), "Get", 54, {0.42f, 0.56f}, {140, 80});
    popup->adsReceiveCoin = Label("AdsReceiveCoin", more->transform(), "100", 60, {0.66f, 0.56f}, {170, 80});
    Picture("Gem", more->transform(), "IconGem", {0.87f, 0.56f}, {80, 80});
    more->gameObject().AddComponent<ButtonAd>()->button = more;
    popup->BtnMoreGem = more;

    auto* cont = TextButton("BtnContinue", root.transform(), "Blue", "Continue", {0.5f, 0.5f}, {480, 150}, {0, -520});
    cont->gameObject().AddComponent<engine::ui::CanvasGroup>();
    popup->BtnContinue = cont;

    // The gem counter, where the coins land: over the HUD's own counter, clear of the Shop button.
    RectTransform* box = Node("GemBox", root.transform(), {1, 1}, {0.5f, 0.5f}, {300, 80}, {-190, -208});
    AddImage(box->gameObject(), "GemBox")->preserveAspect = false;
    popup->GemBox = &box->gameObject();
    popup->GemValue = Label("GemValue", box->transform(), "0", 40, {0.5f, 0.5f}, {216, 70}, {38, 0});
    popup->GemValue->wrap = false;

    // The promotion strip, between Continue and the banner area: up to four tiles.
    RectTransform* strip = Node("CrossPromoContainer", root.transform(), {0.5f, 0}, {0.5f, 0}, {1000, 180}, {0, 178});
    auto* row = strip->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->spacing = 36;
    for (int i = 0; i < 4; ++i) BuildCrossPromoItem(strip->transform(), i);
    popup->crossPromoContainer = strip->gameObject().AddComponent<CrossPromotion::CrossPromoContainer>();

    auto* confetti = root.AddComponent<WinConfettiEffect>();
    for (float x : {0.25f, 0.75f}) {
        GameObject& go = Node(x < 0.5f ? "ConfettiLeft" : "ConfettiRight", root.transform(), {x, 1}, {0.5f, 0.5f},
                              {10, 10}, {0, 40})
                             ->gameObject();
        ConfettiBurst(go);
        confetti->ConfettiObjects.push_back(&go);
        go.SetActive(false);
    }
    popup->winConffettiList.push_back(confetti);
    root.SetActive(false);
}

// A band under the header, above every popup, telling that progress is not being kept.
void BuildSaveFailureNotice(engine::Transform& canvas, const GameServices& services) {
    GameObject& root = Fill("SaveFailureNotice", canvas)->gameObject();
    auto* notice = root.AddComponent<SaveFailureNotice>();
    notice->services = &services;
    RectTransform* band = Node("Banner", root.transform(), {0.5f, 1}, {0.5f, 1}, {1000, 210}, {0, -250});
    AddImage(band->gameObject(), "PanelSmall", 40, true);
    notice->Message = Label("Message", band->transform(), "", 38, {0.5f, 0.5f}, {920, 170}, {0, 0}, kInk);
    auto* dismiss = band->gameObject().AddComponent<engine::ui::Button>();
    engine::Ref<GameObject> bandRef = &band->gameObject();
    dismiss->onClick.AddListener(band->gameObject(), [bandRef] {
        if (auto* b = bandRef.get()) b->SetActive(false);
    });
    notice->Banner = bandRef;
    band->gameObject().SetActive(false);
}

// The debug dialog: a level field with Go, then rows of paired buttons.
PopupDebug* BuildDebug(GameObject& holder, const GameServices& services) {
    Dialog d{};
    auto* debug = MakeDialog<PopupDebug>(holder, services, "PopupDebug", "Debug", {860, 880}, true, d);
    RectTransform* field = Node("InputLevel", *d.body, {0.5f, 1}, {0.5f, 0.5f}, {400, 110}, {-130, -200});
    auto* box = AddImage(field->gameObject(), "LabelBox", kStretch, true);
    auto* input = field->gameObject().AddComponent<engine::ui::InputField>();
    input->targetGraphic = box;
    input->characterLimit = 12;
    input->textComponent = Label("Text", field->transform(), "", 50, {0.5f, 0.5f}, {360, 90});
    input->placeholder = Label("Placeholder", field->transform(), "Level", 44, {0.5f, 0.5f}, {360, 90}, {0, 0},
                               Color::White().WithAlpha(0.6f));
    debug->InputLevel = input;
    debug->BtnGoto = TextButton("BtnGoto", *d.body, "Green", "Go", {0.5f, 1}, {220, 110}, {220, -200}, 48);
    struct Row {
        const char* left;
        const char* leftCaption;
        const char* right;
        const char* rightCaption;
    };
    const Row rows[] = {
        {"BtnAddGem", "+1000 gems", "BtnDiffGem", "-1000 gems"},
        {"BtnAddKey", "+1 key", "BtnSubKey", "-1 key"},
        {"BtnNextStage", "Next stage", "BtnPrevStage", "Prev stage"},
    };
    engine::ui::Button* made[6] = {};
    for (int i = 0; i < 3; ++i) {
        const float y = -360.0f - 150.0f * static_cast<float>(i);
        made[i * 2] = TextButton(rows[i].left, *d.body, "Blue", rows[i].leftCaption, {0.5f, 1}, {340, 120}, {-185, y}, 40);
        made[i * 2 + 1] =
            TextButton(rows[i].right, *d.body, "Orange", rows[i].rightCaption, {0.5f, 1}, {340, 120}, {185, y}, 40);
    }
    debug->BtnAddGem = made[0];
    debug->BtnDiffGem = made[1];
    debug->BtnAddKey = made[2];
    debug->BtnSubKey = made[3];
    debug->BtnNextStage = made[4];
    debug->BtnPrevStage = made[5];
    return debug;
}

}  // namespace

PopupController* BuildPopups(GameObject& parent, const GameServices& services) {
    GameObject* canvasObject = GameObject::Create("PopupCanvas", &parent.transform());
    MakeCanvas(*canvasObject, 100);
    canvasObject->AddComponent<CanvasHelper>();
    GameObject& holder = Fill("PopupController", canvasObject->transform())->gameObject();
    auto* popups = holder.AddComponent<PopupController>();
    Dialog d{};

    // A row shorter without the vibration switch; the two privacy buttons stand under the rows.
    const bool vibration = engine::Application::supportsVibration();
    auto* setting =
        MakeDialog<PopupSetting>(holder, services, "PopupSetting", "Settings", {860, vibration ? 1040.f : 900.f}, true, d);
    SettingSwitch(*d.body, services, "Music", "IconMusic", "Music", ToggleSetting::SettingEnum::MUSIC, -200);
    SettingSwitch(*d.body, services, "Sound", "IconSound", "Sound", ToggleSetting::SettingEnum::SOUND, -340);
    // No switch for what the machine cannot do; the stored setting stays as it is.
    if (vibration)
        SettingSwitch(*d.body, services, "Vibration", "IconVibrate", "Vibration", ToggleSetting::SettingEnum::VIBRATION, -480);
    // Opens the consent dialog again: an answer given at the first start can be changed here.
    setting->BtnPrivacyChoices =
        TextButton("BtnPrivacyChoices", *d.body, "Blue", "Privacy choices", {0.5f, 0}, {480, 120}, {0, 330}, 42);
    setting->BtnPrivacyPolicy =
        TextButton("BtnPrivacyPolicy", *d.body, "Blue", "Privacy policy", {0.5f, 0}, {480, 120}, {0, 190}, 42);
    setting->Version = Label("Version", *d.body, "Version", 34, {0.5f, 0}, {600, 50}, {0, 80}, kInk);
    popups->PopupSetting = setting;

    auto* rate = MakeDialog<PopupRate>(holder, services, "PopupRate", "Rate us", {860, 700}, true, d);
    Label("Text", *d.body, "Enjoying Roost?", 52, {0.5f, 0.72f}, {760, 80}, {0, 0}, kInk);
    RectTransform* stars = Node("Box5Star", *d.body, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 130}, {0, 0});
    stars->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>()->spacing = 14;
    auto* picker = stars->gameObject().AddComponent<Box5Star>();
    for (int i = 1; i <= 5; ++i) {
        GameObject& star = Node("Star" + std::to_string(i), stars->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 130})->gameObject();
        star.AddComponent<engine::ui::Button>()->targetGraphic = AddImage(star, "StarEmpty", 0, true);
        star.AddComponent<UIButtonEffect>();
        AddImage(Fill("Light", star.transform())->gameObject(), "Star");
        picker->ArrStar.push_back(star.AddComponent<StarRate>());
    }
    rate->Box5Star = picker;
    rate->BtnRate = TextButton("BtnRate", *d.body, "Green", "Rate", {0.5f, 0}, {420, 140}, {0, 120});
    popups->PopupRate = rate;

    auto* gdpr = MakeDialog<PopupGDPR>(holder, services, "PopupGDPR", "Privacy", {860, 860}, false, d);
    auto* desc = Label("Desc", *d.body,
                       "May we use your data to show ads that suit you and to improve the game? With Not now the "
                       "ads stay general. You can change this in Settings.",
                       38, {0.5f, 0.66f}, {720, 280}, {0, 0}, kInk);
    desc->wrap = true;
    gdpr->Desc = desc;
    gdpr->BtnPrivacyPolicy =
        TextButton("BtnPrivacyPolicy", *d.body, "Blue", "Privacy policy", {0.5f, 0}, {460, 120}, {0, 260}, 40);
    // Two real answers side by side; Accept is the main one (Return presses it).
    gdpr->BtnNotNow = TextButton("BtnNotNow", *d.body, "Grey", "Not now", {0.5f, 0}, {340, 140}, {-190, 110}, 50);
    gdpr->BtnAccpet = TextButton("BtnAccpet", *d.body, "Green", "Accept", {0.5f, 0}, {340, 140}, {190, 110});
    popups->PopupGDPR = gdpr;

    auto* version = MakeDialog<PopupUpdateNewVersion>(holder, services, "PopupUpdateNewVersion", "New version", {860, 640},
                                                      true, d);
    Label("Text", *d.body, "A new version of Roost is ready.", 44, {0.5f, 0.6f}, {720, 160}, {0, 0}, kInk);
    version->BtnUpdate = TextButton("BtnUpdate", *d.body, "Green", "Update", {0.5f, 0}, {420, 140}, {0, 110});
    popups->PopupUpdateNewVersion = version;

    auto* noInternet = MakeDialog<PopupNoInternet>(holder, services, "PopupNoInternet", "No internet", {860, 700}, false, d);
    Picture("Icon", *d.body, "IconNoInternet", {0.5f, 0.64f}, {180, 180});
    Label("Text", *d.body, "Please check your connection.", 44, {0.5f, 0.4f}, {720, 100}, {0, 0}, kInk);
    noInternet->BtnOk = TextButton("BtnOk", *d.body, "Green", "OK", {0.5f, 0}, {360, 140}, {0, 110});
    popups->PopupNoInternet = noInternet;

    auto* loading = MakeDialog<PopupLoading>(holder, services, "PopupLoading", "Loading", {700, 460}, false, d);
    Label("Text", *d.body, "Loading...", 52, {0.5f, 0.45f}, {600, 100}, {0, 0}, kInk);
    popups->PopupLoading = loading;

    auto* alert = MakeDialog<PopupAlert>(holder, services, "PopupAlert", "Oops", {860, 620}, true, d);
    alert->DescText = Label("DescText", *d.body, "", 44, {0.5f, 0.56f}, {720, 200}, {0, 0}, kInk);
    alert->BtnOk = TextButton("BtnOk", *d.body, "Green", "OK", {0.5f, 0}, {360, 140}, {0, 110});
    popups->PopupAlert = alert;

    popups->PopupDebug = BuildDebug(holder, services);

    BuildComplete(*popups, holder, services);

    auto* shop = MakeDialog<Controllers::PopupShop>(holder, services, "PopupShop", "Shop", {960, 1500}, true, d);
    BuildShop(*shop, *d.body);
    popups->PopupShop = shop;

    auto* pause = MakeDialog<PopupPause>(holder, services, "PopupPause", "Paused", {860, 780}, true, d);
    SettingSwitch(*d.body, services, "Music", "IconMusic", "Music", ToggleSetting::SettingEnum::MUSIC, -200);
    SettingSwitch(*d.body, services, "Sound", "IconSound", "Sound", ToggleSetting::SettingEnum::SOUND, -340);
    // Resume is the main button (Return presses it); Home, which ends the level, only by its click.
    pause->BtnHome = TextButton("BtnHome", *d.body, "Orange", "Home", {0.5f, 0}, {320, 140}, {-180, 190});
    pause->BtnResume = TextButton("BtnResume", *d.body, "Green", "Resume", {0.5f, 0}, {320, 140}, {180, 190});
    pause->Version = Label("Version", *d.body, "Version", 34, {0.5f, 0}, {600, 50}, {0, 80}, kInk);
    popups->PopupPause = pause;

    auto* challenge = MakeDialog<PopupChallengeMode>(holder, services, "PopupChallengeMode", "Challenge", {860, 700}, true, d);
    Picture("Icon", *d.body, "IconChallenge", {0.5f, 0.64f}, {180, 180});
    Label("Text", *d.body, "Challenge levels are open!", 46, {0.5f, 0.42f}, {720, 100}, {0, 0}, kInk);
    challenge->BtnPlay = TextButton("BtnPlay", *d.body, "Purple", "Play", {0.5f, 0}, {380, 140}, {0, 110});
    popups->PopupChallengeMode = challenge;
    BuildSaveFailureNotice(canvasObject->transform(), services);
    return popups;
}

void BuildLoadingScreen(LoadingController& loading) {
    GameObject& root = loading.gameObject();
    MakeCanvas(root, 0);
    root.AddComponent<CanvasHelper>();
    // The meadow of the game, tall enough (9:16) to cover every screen shape from 3:4 to 9:20.
    RectTransform* sky = Node("Background", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1440, 2560});
    auto* meadow = sky->gameObject().AddComponent<engine::ui::Image>();
    meadow->sprite = engine::Sprites::Load("Sprites/Backgrounds/Meadow");
    meadow->raycastTarget = false;

    RectTransform* safe = Fill("SafeArea", root.transform());
    RectTransform* title = Node("Title", safe->transform(), {0.5f, 0.7f}, {0.5f, 0.5f}, {820, 190});
    AddImage(title->gameObject(), "Ribbon");
    Label("GameName", title->transform(), "Roost", 112, {0.5f, 0.58f}, {640, 140});
    Label("Subtitle", safe->transform(), "Sort the birds, one colour per branch", 42, {0.5f, 0.63f}, {960, 70}, {0, 0},
          kInk);

    Label("Caption", safe->transform(), "Loading...", 56, {0.5f, 0.2f}, {700, 80}, {0, 90}, kInk);
    RectTransform* bar = Node("SliderBar", safe->transform(), {0.5f, 0.2f}, {0.5f, 0.5f}, {760, 64});
    AddImage(bar->gameObject(), "SliderBack", 22);
    RectTransform* area = engine::ui::CreateUIObject("FillArea", &bar->transform());
    area->Stretch(6, 6, 6, 6);
    RectTransform* fill = engine::ui::CreateUIObject("Fill", &area->transform());
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0, 1};
    fill->sizeDelta = {0, 0};
    fill->pivot = {0, 0.5f};
    AddImage(fill->gameObject(), "SliderFill", 20);
    auto* slider = bar->gameObject().AddComponent<engine::ui::Slider>();
    slider->fillRect = fill;
    slider->interactable = false;  // it shows progress; nobody drags it
    bar->gameObject().SetActive(false);
    loading.sliderBar = slider;
    loading.loadingText = Label("Percent", safe->transform(), "", 46, {0.5f, 0.2f}, {400, 70}, {0, -80}, kInk);
}

// Makes the coin known under the name PopupFullScreen uses, so it must run before a popup first
// lets coins fly; BuildMainController calls it right after building the popups.
void RegisterUITemplates() {
    BaseController::RegisterTemplate(PopupFullScreen::COIN_TEMPLATE, engine::Template("CoinFly", [](GameObject& root) {
                                         auto* rt = root.AddComponent<RectTransform>();
                                         rt->sizeDelta = {84, 84};
                                         auto* img = root.AddComponent<engine::ui::Image>();
                                         // The reward flies as what it becomes: gems.
                                         img->sprite = UISprite("IconGem");
                                         img->preserveAspect = true;
                                         // A coin in flight passes over buttons and must not take
                                         // their taps.
                                         img->raycastTarget = false;
                                     }));
}

}  // namespace Scenes
