#include "ShopFixture.h"

#include <fstream>

#include "ads/AdController.h"
#include "analytics/AppsFlyerAnalysticController.h"
#include "data/ConfigGame.h"
#include "data/GameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "scenes/BoardContent.h"
#include "scenes/GameUIContent.h"
#include "sdk/EventLog.h"
#include "shop/ShopButton.h"
#include "ui/AudioController.h"
#include "ui/CanvasHelper.h"

namespace shop_test {

using Consts::ConfigGame;
using Consts::GameConfig;

ShopFixture::ShopFixture() {
    engine::Log::SetConsoleEnabled(false);
    sdk::EventLog::SetPath("");
    ConfigGame::EnableFCM = false;
    ConfigGame::EnableAds = false;
    ConfigGame::EnableAnalytics = true;
    ConfigGame::ShowInterWhenClickButton = false;
    ConfigGame::EnableCrossPromo = false;
    ConfigGame::LastestVersionCode = 1;
    GameConfig::ResetInstance();
    GameConfig::Instance().SwapBranchEachLevel = false;
    GameConfig::Instance().RandomBirdEachLevel = false;
    DataManager::Reset();
    save().isFirstLoad = false;
    user().SetIsFirstOpen(false);
    CanvasHelper::ResetStatics();
    for (const char* name : {"Sounds/Music1", "Sounds/Music2", "Sounds/Music3", "Sounds/Click", "Sounds/CoinCollect"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->length = 0.2f;
        engine::Resources::RegisterAudioClip(name, clip);
    }
}

ShopFixture::~ShopFixture() {
    ConfigGame::EnableFCM = true;
    ConfigGame::EnableAds = true;
    ConfigGame::EnableCrossPromo = true;
    ConfigGame::ShowInterWhenClickButton = false;
    GameConfig::ResetInstance();
    CanvasHelper::ResetStatics();
    DataManager::Reset();
    engine::Log::SetConsoleEnabled(true);
}

void ShopFixture::Build() {
    engine::Screen::SetSafeArea(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    {
        engine::Runtime::BuildGuard guard;
        engine::GameObject* root = engine::GameObject::Create("MainController");
        engine::GameObject::Create("AdController", &root->transform())->AddComponent<AdController>();
        engine::GameObject::Create("AnalyticController", &root->transform())->AddComponent<AnalyticController>();
        engine::GameObject::Create("AppsFlyerAnalysticController", &root->transform())
            ->AddComponent<AppsFlyerAnalysticController>();
        Scenes::BuildPopups(*root);
        Scenes::RegisterUITemplates();
        main = root->AddComponent<MainController>();
        levels = engine::GameObject::Create("LevelSceneManager")->AddComponent<LevelSceneManager>();
        game = Scenes::BoardContent::AddBoard(false, 1);
        hud = Scenes::BuildHud();
        engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
    }
    engine::ui::EventSystem::Install();
    analytics = main->AnalyticController.get();
    popups = main->Popup.get();
    main->IsFirebaseInitialized = true;
    Frames(1);
}

void ShopFixture::OpenShop() {
    Build();
    shop().Show();
    Frames(2);
}

void ShopFixture::StartLevel() {
    game->freeBranchAfterSolve = true;
    game->InitLevel({{0, 0, 0, 1}, {1, 1, 1, 0}, {}});
    hud->SetUIOnPlaying();
    Advance(2.5);
}

ShopItem& ShopFixture::tile(ShopType type, int id) {
    ShopItem* item = shop().Item(type, id);
    EXPECT_NE(item, nullptr) << Components::ShopTypeName(type) << " " << id;
    return *item;
}

std::string ShopFixture::buttonOf(ShopType type, int id) {
    auto* b = tile(type, id).button.get();
    return b ? b->gameObject().name() : "(none)";
}

std::string ShopFixture::labelOf(ShopType type, int id) {
    auto* b = tile(type, id).button.get();
    auto* parts = b ? b->gameObject().GetComponent<Components::ShopButton>() : nullptr;
    return parts && parts->label ? parts->label->text : "(none)";
}

void ShopFixture::press(ShopType type, int id) {
    // The tile's page first, as the player opens it with its tab.
    const auto tab = static_cast<size_t>(type == ShopType::Background ? 0 : type == ShopType::BirdSkin ? 1 : 2);
    ASSERT_LT(tab, shop().tabs.size());
    shop().tabs[tab]->Select();
    auto* b = tile(type, id).button.get();
    ASSERT_NE(b, nullptr);
    engine::PointerEventData e;
    e.target = &b->gameObject();
    b->OnPointerDown(e);
    b->OnPointerUp(e);
    b->OnPointerClick(e);
}

std::vector<engine::Json> ShopFixture::Events(const std::string& name) const {
    std::vector<engine::Json> out;
    std::ifstream in(sdk::EventLog::Path());
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = engine::Json::parse(line, nullptr, false);
        if (parsed.is_discarded()) continue;
        if (parsed.value("service", "") == "firebase_analytics" && parsed.value("event", "") == name)
            out.push_back(parsed);
    }
    return out;
}

SaveGameData ShopFixture::Stored() const {
    auto parsed = SaveGameData::Parse(engine::Preferences::GetString("SaveGameData"));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? *parsed : SaveGameData();
}

}  // namespace shop_test
