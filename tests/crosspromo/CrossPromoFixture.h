/*
 * Gives cross-promotion tests a strip of tiles wired by hand and services that start from nothing,
 * on top of the engine fixture. The constructor resets the three services; a test then prepares
 * the saved record and the network, calls MakeStrip and runs frames with RunUntil until the state
 * it waits for holds. The strip's callbacks write into this object through a captured pointer, so
 * a strip must not report anything once the fixture is gone. VisibleTiles, Saved and CacheFiles
 * read the outcome back from the tiles, the store's record and the cache folder.
 */
#pragma once
// A runtime with fresh cross-promotion services (as in a new process), a strip of tiles built
// like the level-complete popup's, and helpers to run frames until something happened.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "crosspromo/CrossPromoContainer.h"
#include "crosspromo/CrossPromoItem.h"
#include "crosspromo/PromoStore.h"
#include "crosspromo/PromoDownloader.h"
#include "crosspromo/ServerCommunication.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "support/EngineFixture.h"

namespace roost_test {

namespace cp = CrossPromotion;

class CrossPromoFixture : public EngineFixture {
protected:
    static constexpr const char* kAppId = "com.roost.birdsort";

    CrossPromoFixture() {
        NewProcess();
        engine::Application::SetIdentifier(kAppId);
        appsflyer::AppsFlyer::SetStoreUrlFormat("https://store.test/app?id={id}");
    }
    // Both settings belong to the whole process and would reach the next test. Unsetting a
    // variable that was never set does nothing.
    ~CrossPromoFixture() override {
        appsflyer::AppsFlyer::SetStoreUrlFormat("");
        unsetenv("ROOST_CROSSPROMO_URL");
    }

    /// The services as a new process finds them: none made yet, none destroyed.
    void NewProcess() {
        // Objects in memory go, while the cache folder and the preferences stay, so a test can
        // play a second run on the same data.
        cp::ServerCommunication::ResetForTests();
        cp::PromoDownloader::ResetForTests();
        cp::PromoStore::ResetForTests();
    }

    /// A strip with `tiles` tiles (CrossPromoItem0..), each a button with picture, video and cover.
    cp::CrossPromoContainer* MakeStrip(int tiles, bool active = true) {
        auto* strip = engine::ui::CreateUIObject("CrossPromoContainer", static_cast<engine::Transform*>(nullptr));
        // The strip stays inactive until its tiles, fields and callbacks are in place. With
        // `active` false the caller switches it on.
        strip->gameObject().SetActive(false);
        for (int i = 0; i < tiles; ++i) {
            auto* tile = engine::ui::CreateUIObject("CrossPromoItem" + std::to_string(i), strip);
            tile->gameObject().AddComponent<engine::ui::Image>();
            tile->gameObject().AddComponent<engine::ui::Button>();
            auto* item = tile->gameObject().AddComponent<cp::CrossPromoItem>();
            auto* picture = engine::ui::CreateUIObject("Image", tile);
            item->ImageObj = picture->gameObject().AddComponent<engine::ui::Image>();
            picture->gameObject().SetActive(false);
            auto* clip = engine::ui::CreateUIObject("Video", tile);
            auto* frames = clip->gameObject().AddComponent<engine::ui::Image>();
            auto* player = clip->gameObject().AddComponent<engine::VideoPlayer>();
            player->targetImage = frames;
            player->maxSide = 64;
            clip->gameObject().SetActive(false);
            item->VideoObj = player;
            item->CoverObj = &engine::ui::CreateUIObject("Cover", tile)->gameObject();
        }
        auto* container = strip->gameObject().AddComponent<cp::CrossPromoContainer>();
        container->OnPromoItemShow = [this](const std::string& p) { shown.push_back(p); };
        container->OnPromoItemClick = [this](const std::string& p) { clicked.push_back(p); };
        if (active) strip->gameObject().SetActive(true);
        return container;
    }

    /// Runs frames (a millisecond of wall time apart, for real transfers) until `done` holds.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is tested before the clock: one that already holds returns true without
        // running a frame, and one that never holds makes the call a plain wait.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// The packages on the visible tiles, in order.
    static std::vector<std::string> VisibleTiles(const cp::CrossPromoContainer& strip) {
        std::vector<std::string> out;
        for (const auto& ref : strip.items())
            if (auto* item = ref.get(); item && item->gameObject().activeSelf() && item->data())
                out.push_back(item->data()->package_name);
        return out;
    }

    // A reference to the store's own record, so what a test writes here changes the live entries.
    static cp::CrossPromoSaveData& Saved() { return cp::PromoStore::Instance()->SavePromoData; }
    std::filesystem::path CacheDir() const { return std::filesystem::path(dataDir) / "ISCrossPromo"; }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code, a missing folder gives an empty listing instead of an exception.
        // Directory order is unspecified, hence the sort.
        for (const auto& f : std::filesystem::directory_iterator(CacheDir(), ec)) names.push_back(f.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> shown, clicked;
};

}  // namespace roost_test
