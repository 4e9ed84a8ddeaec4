#include "crosspromo/PromoStore.h"

#include <fmt/format.h>

#include "crosspromo/CrossPromoGuard.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/launcher/Launcher.h"

namespace CrossPromotion {

void PromoStore::Init() { ImportData(); }

void PromoStore::ImportData() {
    SavePromoData = {};
    if (auto stored = engine::Preferences::Get(PLAYER_PREF_SAVE_PROMO)) {
        std::vector<std::string> problems;
        if (auto parsed = CrossPromoSaveData::Parse(*stored, problems)) {
            SavePromoData = std::move(*parsed);
        } else {
            // Kept for a look later; the media it names are found again from the next list.
            engine::Preferences::SetString(std::string(PLAYER_PREF_SAVE_PROMO) + ".unreadable", *stored);
            engine::Log::Error(fmt::format("{} cannot be read ({}); starting empty", PLAYER_PREF_SAVE_PROMO,
                                           problems.empty() ? "?" : problems.front()));
        }
    }
    _imported = true;
    SaveData(nullptr);
}

void PromoStore::SaveData(const CrossPromoSaveData* data) {
    // Before the record was read, writing it would replace what is stored with an empty one.
    if (!data && !_imported) return;
    if (data) SavePromoData = *data;
    engine::Preferences::SetString(PLAYER_PREF_SAVE_PROMO, SavePromoData.ToJsonText());
}

void PromoStore::OpenOtherApp(const std::string& appId) {
    if (appId.empty()) return;
    if (!CrossPromoGuard::IsPackageId(appId)) {
        engine::Log::Warning(fmt::format("Cross promo: refused to open \"{}\"", CrossPromoGuard::ForLog(appId, 200)));
        return;
    }
    if (sdk::Launcher::OpenApp(appId)) return;
    appsflyer::AppsFlyer::AttributeAndOpenStore(appId, CAMPAIGN, {});
}

}  // namespace CrossPromotion
