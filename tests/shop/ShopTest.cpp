/*
 * Plays through the shop's rules on a full scene: what each tile shows, buying with gems,
 * unlocking by videos, selecting owned skins, and refusing bad table entries. Tests prepare the
 * balance, save data or requirement table first, then open the shop, act through press or the
 * reward callback, and compare the tiles with the stored save. Video rewards are delivered by
 * calling PopupShop::OnVideoRewarded directly, so no advertisement has to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdController.h"
#include "board/BackgroundManager.h"
#include "board/BranchManager.h"
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "shop/ShopButton.h"
#include "shop/ShopProgress.h"
#include "ui/ButtonAd.h"
#include "ui/PopupAlert.h"
#include "ShopFixture.h"

namespace shop_test {
namespace {

using Components::ShopProgress;
using Components::UnlockRequirement;
using Components::UnlockType;
using Consts::GameConfig;

class ShopTest : public ShopFixture {
protected:
    /// Sets one requirement in the table of the kind, before the shop is built.
    static void Require(ShopType type, int id, UnlockType kind, int value) {
        // The tables belong to the shared configuration, and an existing entry for the id is
        // replaced, not kept. That lets a test override a packaged price, but only if it calls
        // this before OpenShop.
        auto& config = GameConfig::Instance();
        auto& table = type == ShopType::Background ? config.BackgroundManagerConfig
                      : type == ShopType::Branch   ? config.BranchManagerConfig
                                                   : config.BirdSkinManagerConfig;
        table.insert_or_assign(id, UnlockRequirement(kind, value));
    }
    // Event values may be text or numbers; a number is dumped to text, so 750 and "750" both
    // compare equal to "750".
    static std::string Param(const engine::Json& event, const char* name) {
        const auto& v = event["params"][name]["value"];
        return v.is_string() ? v.get<std::string>() : v.dump();
    }
};

constexpr ShopType kKinds[] = {ShopType::Background, ShopType::BirdSkin, ShopType::Branch};

TEST_F(ShopTest, ANewPlayerSeesSkinZeroInUseAndEveryOtherTileWithItsPriceOrVideoCount) {
    OpenShop();
    // The packaged tables: skin 1 of each kind costs gems, skin 2 asks for videos.
    const struct {
        ShopType type;
        std::string price, videos;
    } expected[] = {{ShopType::Background, "750", "0/3"}, {ShopType::BirdSkin, "1000", "0/5"},
                    {ShopType::Branch, "500", "0/3"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(Components::ShopTypeName(e.type));
        // Three tiles on each of three pages account for the nine items checked at the end. The
        // name check on child 1 also pins the order of tiles to their ids.
        ASSERT_EQ(shop().Page(e.type)->transform().childCount(), 3);
        EXPECT_EQ(shop().Page(e.type)->transform().GetChild(1)->gameObject().name(),
                  std::string("Shop") + Components::ShopTypeName(e.type) + "1");
        EXPECT_EQ(buttonOf(e.type, 0), "BtnSelected");
        EXPECT_TRUE(tile(e.type, 0).inUseLook->activeSelf());
        EXPECT_FALSE(tile(e.type, 0).lockedLook->activeSelf());
        EXPECT_EQ(buttonOf(e.type, 1), "BtnGem");
        EXPECT_EQ(labelOf(e.type, 1), e.price);
        EXPECT_FALSE(tile(e.type, 1).button->interactable) << "a new player has no gems";
        EXPECT_TRUE(tile(e.type, 1).lockedLook->activeSelf());
        EXPECT_EQ(buttonOf(e.type, 2), "BtnAd");
        EXPECT_EQ(labelOf(e.type, 2), e.videos);
    }
    EXPECT_EQ(shop().Items().size(), 9u);
    EXPECT_TRUE(shop().backgroundShop->activeSelf()) << "the first tab's page is open";
    EXPECT_FALSE(shop().birdShop->activeSelf());
}

TEST_F(ShopTest, TheExactPriceBuysTheSkinPutsItInUseAndStoresItAtOnce) {
    // The balance equals the price exactly, the lowest amount that must still buy: 750 - 750
    // leaves 0. The test with 749 covers the other side of this limit.
    user().SetGem(750);
    OpenShop();
    ASSERT_TRUE(tile(ShopType::Background, 1).button->interactable);
    press(ShopType::Background, 1);

    EXPECT_EQ(user().Gem(), 0);
    const auto spends = Events("economy_spend");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(Param(spends[0], "item_name"), "UnlockBackground1");
    EXPECT_EQ(Param(spends[0], "virtual_currency_name"), "Gem");
    EXPECT_EQ(Param(spends[0], "value"), "750");
    // No background or quit event: the purchase is in the store already.
    const SaveGameData stored = Stored();
    EXPECT_EQ(stored.unlockBackgrounds, (std::vector<int>{0, 1}));
    EXPECT_EQ(stored.selectedBackground, 1);
    // The gem balance is stored under its own key, apart from the skins in SaveGameData, so both
    // have to be checked to know the whole purchase was saved.
    EXPECT_NE(engine::Preferences::GetString("UserData").find("\"Gem\":0"), std::string::npos);

    EXPECT_EQ(buttonOf(ShopType::Background, 1), "BtnSelected");
    EXPECT_EQ(buttonOf(ShopType::Background, 0), "BtnUse");
    EXPECT_EQ(Puzzle::BackgroundManager::Instance()->backgroundImage->sprite,
              Puzzle::BackgroundManager::Instance()->backgrounds[1].background)
        << "a background shows at once";
    // The tile's unlock moment: it springs and "Unlocked!" rises off it, then is gone.
    ShopItem& bought = tile(ShopType::Background, 1);
    ASSERT_TRUE(bought.unlockLook);
    engine::GameObject* label = bought.unlockLook.get();
    EXPECT_TRUE(label->activeSelf());
    // Six frames are 0.1 s, early enough to catch the tile while its scale is away from 1.
    Frames(6);
    EXPECT_NE(bought.transform().localScale().x, 1.f) << "the tile springs";
    Advance(0.6);
    EXPECT_EQ(shop().gemBox->gemValue->text, "0");
    // With the time already stepped, this goes past the full UNLOCK_TIME, after which the label
    // must be hidden and the scale back at exactly 1.
    Advance(ShopItem::UNLOCK_TIME);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_FLOAT_EQ(bought.transform().localScale().x, 1.f);
    EXPECT_FALSE(tile(ShopType::Background, 2).unlockLook->activeSelf()) << "only the bought tile";
}

TEST_F(ShopTest, OneGemShortTheButtonBuysNothingButSaysWhyAndHowToEarnGems) {
    user().SetGem(749);
    OpenShop();
    ShopItem& item = tile(ShopType::Background, 1);
    EXPECT_FALSE(item.button->interactable);
    EXPECT_TRUE(item.button->gameObject().GetComponent<Components::ShopButton>()->lockedLook->activeSelf());
    // The button is not interactable, yet the press must still be answered, so a disabled look may
    // not swallow the player's touch.
    press(ShopType::Background, 1);
    // The press is answered: an alert over the shop says why and how to earn gems.
    auto& alert = *popups->PopupAlert;
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_EQ(alert.DescText->text, PopupShop::UnaffordableText(Consts::GameConfig::Instance().EnableAds));
    // rfind with position 0 can match only at the start, so this checks the opening words and
    // leaves the rest of the text free.
    EXPECT_EQ(alert.DescText->text.rfind("Not enough gems", 0), 0u) << alert.DescText->text;
    // The gem video (the complete popup's) is named only where the game shows ads.
    for (const bool on : {true, false})
        EXPECT_EQ(PopupShop::UnaffordableText(on).find("watch a video") != std::string::npos, on);
    alert.Hide();
    // Calling the handler directly goes around the button's state: the handler has to compare
    // price and balance itself. The alert was hidden just before, so seeing it again proves this
    // call raised it.
    shop().HandleClickShopItem(&item);  // a click that still arrives
    EXPECT_TRUE(alert.IsShowing());

    EXPECT_EQ(user().Gem(), 749);
    EXPECT_TRUE(Events("economy_spend").empty());
    EXPECT_FALSE(ShopProgress::IsOwned(ShopType::Background, 1));
    EXPECT_EQ(Stored().selectedBackground, 0);
}

TEST_F(ShopTest, ABalanceThatFallsShortWhileTheShopIsOpenLocksEveryPriceAboveIt) {
    user().SetGem(1000);
    OpenShop();
    EXPECT_TRUE(tile(ShopType::BirdSkin, 1).button->interactable);
    // Buying on the branch page leaves 500, which must lock the 1000 and 750 tiles on pages that
    // are not open. Refreshing only the visible page would leave them pressable.
    press(ShopType::Branch, 1);  // 500 of 1000
    EXPECT_EQ(user().Gem(), 500);
    EXPECT_FALSE(tile(ShopType::BirdSkin, 1).button->interactable) << "1000 on another page";
    EXPECT_FALSE(tile(ShopType::Background, 1).button->interactable) << "750 on another page";
}

TEST_F(ShopTest, SelectingAnOwnedSkinStoresItAndMovesTheInUseButton) {
    // Skin 2 normally asks for videos; listing it as owned before the shop is built makes its tile
    // offer BtnUse instead of BtnAd.
    save().unlockBirdSkins = {0, 2};
    OpenShop();
    EXPECT_EQ(buttonOf(ShopType::BirdSkin, 2), "BtnUse");
    press(ShopType::BirdSkin, 2);
    EXPECT_EQ(buttonOf(ShopType::BirdSkin, 2), "BtnSelected");
    EXPECT_EQ(buttonOf(ShopType::BirdSkin, 0), "BtnUse");
    EXPECT_EQ(Stored().selectedBirdSkin, 2);
    press(ShopType::BirdSkin, 2);  // in use: the button has no action
    EXPECT_EQ(Stored().selectedBirdSkin, 2);
    // Selecting, even twice, must not add the id to the owned list again.
    EXPECT_EQ(Stored().unlockBirdSkins, (std::vector<int>{0, 2}));
}

// Branches on screen restyle only while a level is played; later levels are laid out with the
// selection either way.
TEST_F(ShopTest, ABranchStyleRestylesTheBoardOnlyWhileALevelIsPlayed) {
    save().unlockedBranchs = {0, 1, 2};
    OpenShop();
    StartLevel();
    auto styleOf = [&](int index) {
        return game->GetBranch(index)->gameObject().GetComponentInChildren<engine::SpriteRenderer>()->sprite;
    };
    auto variantsOf = [](int style) {
        return Puzzle::BranchManager::Instance()->skins[static_cast<size_t>(style)].branchTemplate.Get<Puzzle::Branch>()->variants;
    };
    // A style has several variant sprites and a branch may carry any of them, so the test looks
    // for the sprite among the style's variants instead of comparing with one.
    auto isOf = [&](int style) {
        const auto v = variantsOf(style);
        return std::find(v.begin(), v.end(), styleOf(0)) != v.end();
    };
    // Confirms the board starts in style 0; otherwise the change to style 1 would prove nothing.
    ASSERT_TRUE(isOf(0));
    press(ShopType::Branch, 1);
    EXPECT_TRUE(isOf(1)) << "in play: restyled at once";

    game->Victory();
    ASSERT_FALSE(game->IsPlaying());
    press(ShopType::Branch, 2);
    EXPECT_TRUE(isOf(1)) << "after the win: unchanged on screen";
    EXPECT_EQ(Stored().selectedBranch, 2);
    // The sprites on the board stay in style 1, while the template for coming levels is already
    // that of style 2.
    EXPECT_EQ(Puzzle::BranchManager::Instance()->Current(),
              Puzzle::BranchManager::Instance()->skins[2].branchTemplate)
        << "the next level uses it";
}

TEST_F(ShopTest, VideosCountUpAndTheLastOneUnlocksAndPutsTheSkinInUse) {
    OpenShop();
    ShopItem& item = tile(ShopType::Background, 2);
    press(ShopType::Background, 2);
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("UnlockBackground2"));
    // Pressing only requests the video, with the tile's own ButtonAd as requester. The count may
    // move on the reward alone, so the label still reads 0/3.
    EXPECT_EQ(main->AdController->rewardRequester(), item.button->gameObject().GetComponent<ButtonAd>());
    EXPECT_EQ(labelOf(ShopType::Background, 2), "0/3") << "no reward yet";

    for (const char* shown : {"1/3", "2/3"}) {
        // The last two arguments are the skin id and the number of videos required; the first two
        // rewards give 1/3 and 2/3 without ownership.
        PopupShop::OnVideoRewarded(&shop(), shop().services, ShopType::Background, 2, 3);
        EXPECT_EQ(labelOf(ShopType::Background, 2), shown);
        EXPECT_FALSE(ShopProgress::IsOwned(ShopType::Background, 2));
    }
    EXPECT_EQ(Stored().BackgroundUnlockCount.at(2), 2) << "progress is stored at once";
    // The third reward reaches 3 of 3, which grants the skin and selects it in one step.
    PopupShop::OnVideoRewarded(&shop(), shop().services, ShopType::Background, 2, 3);
    EXPECT_EQ(buttonOf(ShopType::Background, 2), "BtnSelected");
    EXPECT_EQ(Stored().unlockBackgrounds, (std::vector<int>{0, 2}));
    EXPECT_EQ(Stored().selectedBackground, 2);
    EXPECT_EQ(Stored().BackgroundUnlockCount.at(2), 3) << "the counter keeps its value";

    const auto watched = Events("ad_video_reward");
    ASSERT_EQ(watched.size(), 3u);
    for (const auto& e : watched) EXPECT_EQ(e.dump().find("UnlockBackground2") != std::string::npos, true);
}

TEST_F(ShopTest, ARequirementLoweredBelowTheVideosWatchedUnlocksOnTheNextReward) {
    // Four videos against a requirement of 3 do not unlock by themselves when the shop opens; the
    // next reward makes it 5. The unlock must therefore test for at least 3, since a test for
    // exactly 3 would never succeed here.
    save().BirdSkinUnlockCount[2] = 4;  // watched under an older requirement of 5
    Require(ShopType::BirdSkin, 2, UnlockType::Video, 3);
    OpenShop();
    EXPECT_EQ(labelOf(ShopType::BirdSkin, 2), "4/3");
    PopupShop::OnVideoRewarded(&shop(), shop().services, ShopType::BirdSkin, 2, 3);
    EXPECT_TRUE(ShopProgress::IsOwned(ShopType::BirdSkin, 2));
    EXPECT_EQ(Stored().selectedBirdSkin, 2);
}

TEST_F(ShopTest, ARewardAfterThePurchaseOrAfterTheShopIsGoneNeverDuplicatesOrTouchesTiles) {
    user().SetGem(5000);
    Require(ShopType::Branch, 1, UnlockType::Gold, 500);
    OpenShop();
    // The player pays while a video for the same skin is on its way.
    press(ShopType::Branch, 1);
    // The requirement passed is 1, so this reward would unlock the skin by itself. It is already
    // owned, and neither this call nor the Grant after it may list id 1 twice.
    PopupShop::OnVideoRewarded(&shop(), shop().services, ShopType::Branch, 1, 1);
    ShopProgress::Grant(ShopType::Branch, 1);
    EXPECT_EQ(Stored().unlockedBranchs, (std::vector<int>{0, 1}));

    // The shop is destroyed before the next reward lands.
    engine::Ref<PopupShop> ref = &shop();
    // The services pointer is taken while the shop still exists, because the later calls have no
    // shop to read it from.
    const GameServices* services = shop().services;
    engine::Destroy(&shop().gameObject());
    // The object is gone only after a frame has been stepped; then the reference reads as empty
    // and ref.get() passes null for the shop.
    Frames(1);
    ASSERT_FALSE(ref);
    // With no shop the progress must still be saved: 1 of 2 here, then 2 of 2 unlocks and selects.
    // The requirement comes from the argument, not from the packaged table, where this skin asks
    // for 5 videos.
    PopupShop::OnVideoRewarded(ref.get(), services, ShopType::BirdSkin, 2, 2);
    EXPECT_EQ(Stored().BirdSkinUnlockCount.at(2), 1);
    PopupShop::OnVideoRewarded(ref.get(), services, ShopType::BirdSkin, 2, 2);
    EXPECT_EQ(Stored().unlockBirdSkins, (std::vector<int>{0, 2}));
    EXPECT_EQ(Stored().selectedBirdSkin, 2);
}

TEST_F(ShopTest, UnusableTableEntriesAreRefusedWithALogLine) {
    // This replaces the packaged price of 750, so once it is refused the tile has no table entry
    // to fall back on and keeps its template's 3 videos.
    Require(ShopType::Background, 1, UnlockType::Gold, -200);  // would pay the player
    Require(ShopType::Branch, 7, UnlockType::Gold, 10);         // no such branch style
    user().SetGem(10);
    OpenShop();
    const ShopItem& item = tile(ShopType::Background, 1);
    EXPECT_EQ(item.unlockType, UnlockType::Video) << "the tile keeps its template's requirement";
    EXPECT_EQ(item.value, 3);
    EXPECT_EQ(log->CountContaining("price -200; refused"), 1);
    EXPECT_EQ(log->CountContaining("names item 7"), 1);
    // The entry for item 7 must not create a fourth tile.
    EXPECT_EQ(shop().Page(ShopType::Branch)->transform().childCount(), 3);
    EXPECT_EQ(user().Gem(), 10);
}

TEST_F(ShopTest, ClosingTheShopAsksForAnInterstitialNamedAfterIt) {
    // The interstitial on a button click depends on this setting, so it is switched on before the
    // shop is closed.
    Consts::GameConfig::Instance().ShowInterWhenClickButton = true;
    OpenShop();
    shop().OnClickClose();
    EXPECT_EQ(analytics->AdInterPositionName, std::optional<std::string>("ClosePopupShop"));
    EXPECT_FALSE(shop().IsShowing());
}

}  // namespace
}  // namespace shop_test
