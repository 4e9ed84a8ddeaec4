/*
 * Builds the shop dialog's content under a given body: a gem counter, a row of tabs with a page
 * behind each, and the template for the tiles. BuildShop stores what it makes in the shop's
 * fields, so later code reaches the parts through those references and not by object name. The
 * tile template carries the button templates, one for each look its button can take. Parts that
 * show a state, such as locked or in use, are built inactive and handed to the component that owns
 * them. No tab is selected and no page is filled here.
 */
#include "scenes/ShopContent.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameServices.h"
#include "scenes/UiBlocks.h"
#include "shop/PopupShop.h"
#include "shop/ShopButton.h"
#include "shop/ShopItem.h"
#include "ui/ButtonAd.h"
#include "ui/GemBox.h"
#include "ui/TabButton.h"
#include "ui/TabGroup.h"
#include "ui/UIButtonEffect.h"

namespace Scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr Color kInUse = Color::Hex(0x4fc23a);

// The tile's parts are placed for this height. The picture covers 30 to 330 below the top edge and
// the button 25 to 145 above the bottom edge, which at 490 leaves 15 between them. Changing either
// size means moving those offsets too.
constexpr Vec2 kTileSize{400, 490};
constexpr Vec2 kButtonSize{330, 120};

using Blocks::AddImage;
using Blocks::Label;
using Blocks::Picture;
using Blocks::UISprite;
// Shop rectangles are centred on their anchor.
using Blocks::Centred;


// The root of a tile button: its picture, the press effect and the parts the tile rewrites.
engine::ui::Button* ButtonRoot(GameObject& root, const std::string& sprite) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetAnchor({0.5f, 0.5f});
    rt->sizeDelta = kButtonSize;
    // The picture is a raycast target because the button is touched through it. AddImage keeps
    // proportions for a border of 0, so that is switched off next and the picture fills the whole
    // 330 x 120.
    auto* img = AddImage(root, sprite, 0, true);
    img->preserveAspect = false;
    auto* button = root.AddComponent<engine::ui::Button>();
    button->targetGraphic = img;
    root.AddComponent<UIButtonEffect>();
    return button;
}

// Four looks a player tells apart by colour and symbol alone: green with a tick (in use), blue
// (use), purple with the video sign (watch), orange with a gem (buy) turning grey with a lock
// while the balance is short.
engine::Template SelectedButton() {
    return engine::Template("BtnSelected", [](GameObject& root) {
        ButtonRoot(root, "ButtonGreen");
        Picture("Check", root.transform(), "IconCheck", {0.2f, 0.55f}, {70, 70});
        Label("Caption", root.transform(), "In use", 46, {0.6f, 0.55f}, {210, 90});
    });
}

engine::Template UseButton() {
    return engine::Template("BtnUse", [](GameObject& root) {
        ButtonRoot(root, "ButtonBlue");
        Label("Caption", root.transform(), "Use", 52, {0.5f, 0.55f}, {280, 90});
    });
}

engine::Template AdButton() {
    return engine::Template("BtnAd", [](GameObject& root) {
        auto* button = ButtonRoot(root, "ButtonPurple");
        Picture("Video", root.transform(), "AdVideo", {0.22f, 0.55f}, {86, 86});
        // ShopButton holds the label so the count can be rewritten later; the text set here is a
        // placeholder.
        auto* parts = root.AddComponent<Components::ShopButton>();
        parts->label = Label("Value", root.transform(), "0/0", 50, {0.62f, 0.55f}, {200, 90});
        root.AddComponent<ButtonAd>()->button = button;
    });
}

engine::Template GemButton() {
    return engine::Template("BtnGem", [](GameObject& root) {
        auto* button = ButtonRoot(root, "ButtonOrange");
        // This picture replaces the orange one while the button is disabled. The lock is separate:
        // it is switched through lockedLook, not by the button.
        button->disabledSprite = UISprite("ButtonGrey");
        // Grey, not faded: the price stays readable while it cannot be paid.
        button->colors.disabled = Color::White();
        Picture("Gem", root.transform(), "IconGem", {0.2f, 0.55f}, {76, 76});
        auto* parts = root.AddComponent<Components::ShopButton>();
        parts->label = Label("Value", root.transform(), "0", 50, {0.6f, 0.55f}, {200, 90});
        // Same anchor and size as the gem, and added after it, so the lock covers the gem exactly
        // when it is switched on.
        GameObject& locked = Centred("Locked", root.transform(), {0.2f, 0.55f}, {76, 76})->gameObject();
        AddImage(locked, "IconLock");
        locked.SetActive(false);
        parts->lockedLook = &locked;
    });
}

// Children are added from back to front: the in-use frame, the panel, the picture, the lock, the
// unlock caption and last the button holder. Moving one changes what it covers. The builder
// captures nothing, so it depends on no particular shop.
engine::Template TileTemplate() {
    return engine::Template("ShopItem", [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->sizeDelta = kTileSize;
        auto* item = root.AddComponent<Components::ShopItem>();

        // The in-use frame sits behind the tile's panel and shows around it.
        GameObject& frame = engine::ui::CreateUIObject("InUse", &root.transform())->gameObject();
        // Negative insets push the frame 14 past the tile on each side, 428 x 518 around 400 x
        // 490, so a rim of it stays visible behind the panel.
        frame.GetComponent<RectTransform>()->Stretch(-14, -14, -14, -14);
        AddImage(frame, "PanelSmall", 50)->color = kInUse;
        frame.SetActive(false);
        item->inUseLook = &frame;

        GameObject& panel = engine::ui::CreateUIObject("Panel", &root.transform())->gameObject();
        panel.GetComponent<RectTransform>()->Stretch();
        AddImage(panel, "PanelSmall", 50);

        item->icon = Picture("Icon", root.transform(), "Shop/BirdSkinDefault", {0.5f, 1}, {300, 300}, {0, -180});

        // Not owned: the picture is dimmed and a lock sits on its corner.
        GameObject& locked = Picture("Lock", root.transform(), "IconLock", {0.5f, 1}, {96, 96}, {130, -50})->gameObject();
        locked.SetActive(false);
        item->lockedLook = &locked;

        // The unlock moment's caption: a dark pill that rises off the picture and fades.
        RectTransform* unlocked = Centred("UnlockText", root.transform(), {0.5f, 1}, {300, 76},
                                          {0, Components::ShopItem::UNLOCK_FROM_Y});
        // The caption starts at the height ShopItem names as the start of its rise, so the layout
        // and the animation agree. Its text comes from there as well.
        AddImage(unlocked->gameObject(), "ButtonGreen")->preserveAspect = false;
        // The group lets the pill and its text fade together through one alpha.
        unlocked->gameObject().AddComponent<engine::ui::CanvasGroup>();
        Label("Text", unlocked->transform(), Components::ShopItem::UNLOCK_TEXT, 42, {0.5f, 0.5f}, {280, 64})->bold = true;
        unlocked->gameObject().SetActive(false);
        item->unlockLook = &unlocked->gameObject();

        // The holder has the size of a button, and every button root is anchored at the centre of
        // its parent, so whichever button is placed here fills it exactly.
        item->buttonHolder = Centred("ButtonHolder", root.transform(), {0.5f, 0}, kButtonSize, {0, 85});
        item->buttonGemTemplate = GemButton();
        item->buttonAdTemplate = AdButton();
        item->buttonUseTemplate = UseButton();
        item->buttonSelectedTemplate = SelectedButton();
        // Without a configured requirement a tile asks for videos rather than giving itself away.
        item->unlockType = Components::UnlockType::Video;
        item->value = 3;
    });
}

}  // namespace

// The shop's services must be set before this call, since the gem counter takes them from the shop
// here. The tab group's sprites are also set before the loop, because each tab starts with the
// idle one.
void BuildShop(Controllers::PopupShop& shop, engine::Transform& body) {
    RectTransform* box = Centred("GemBox", body, {0.5f, 1}, {300, 80}, {0, -150});
    AddImage(box->gameObject(), "GemBox")->preserveAspect = false;
    auto* gems = box->gameObject().AddComponent<GemBox>();
    gems->services = shop.services;
    // The number's box is shifted right: it spans -70 to 146 in a counter that spans -150 to 150,
    // which keeps 80 free on the left.
    gems->gemValue = Label("GemValue", box->transform(), "0", 40, {0.5f, 0.5f}, {216, 70}, {38, 0});
    // A long balance stays on one line instead of breaking inside the low box.
    gems->gemValue->wrap = false;
    shop.gemBox = gems;

    RectTransform* tabs = Centred("Tabs", body, {0.5f, 1}, {900, 120}, {0, -275});
    auto* group = tabs->gameObject().AddComponent<TabGroup>();
    group->tabIdle = UISprite("ButtonGrey");
    group->tabSelected = UISprite("ButtonOrange");

    // The offset is the top edge plus half the height: the pages begin 360 below the body's top,
    // 25 under the tabs, whose lower edge is at 335.
    RectTransform* pages = Centred("Pages", body, {0.5f, 1}, {900, 1040}, {0, -360 - 520});
    // The member pointer lets one loop fill three different fields of the shop.
    struct PageLayout {
        const char* tab;
        const char* caption;
        const char* page;
        engine::Ref<GameObject> Controllers::PopupShop::*field;
    };
    const PageLayout layouts[] = {
        {"TabBackground", "Scenery", "BackgroundShop", &Controllers::PopupShop::backgroundShop},
        {"TabBirdSkin", "Birds", "BirdShop", &Controllers::PopupShop::birdShop},
        {"TabBranch", "Branches", "BranchShop", &Controllers::PopupShop::branchShop},
    };
    // Tab centres fall at -300, 0 and 300; at 280 wide that leaves 20 between neighbours and stays
    // inside the 900 of the row.
    float x = -300;
    for (const auto& layout : layouts) {
        RectTransform* page = engine::ui::CreateUIObject(layout.page, &pages->transform());
        page->Stretch();
        // Every page starts hidden, so none shows until a tab is selected.
        page->gameObject().SetActive(false);
        shop.*layout.field = &page->gameObject();

        RectTransform* tab = Centred(layout.tab, tabs->transform(), {0.5f, 0.5f}, {280, 110}, {x, 0});
        auto* img = tab->gameObject().AddComponent<engine::ui::Image>();
        img->sprite = group->tabIdle;
        // Without this the tab's picture would let touches through and the tab could not be
        // pressed.
        img->raycastTarget = true;
        Label("Caption", tab->transform(), layout.caption, 46, {0.5f, 0.55f}, {250, 80});
        auto* button = tab->gameObject().AddComponent<TabButton>();
        button->tabGroup = group;
        button->background = img;
        button->tabContent = &page->gameObject();
        // The list keeps the table's order, which is also the order from left to right, so an
        // index into it means the same tab in both.
        shop.tabs.emplace_back(button);
        x += 300;
    }
    shop.shopItemTemplate = TileTemplate();
}

}  // namespace Scenes
