#pragma once
// Owner of the saved cross-promotion record (stored as JSON under "ISCrossPromoData"); opens
// promoted applications. A stored text that cannot be read is kept under
// "ISCrossPromoData.unreadable" and the record starts empty.
#include <string>

#include "core/PersistentLazySingleton.h"
#include "crosspromo/CrossPromoSaveData.h"

namespace CrossPromotion {

class PromoStore : public PersistentLazySingleton<PromoStore> {
public:
    static constexpr const char* kTypeName = "ISPlugins.CrossPromo.ISCrossPromo";
    static constexpr const char* PLAYER_PREF_SAVE_PROMO = "ISCrossPromoData";
    /// The campaign of store openings from the promotion strip.
    static constexpr const char* CAMPAIGN = "ListIcon";

    CrossPromoSaveData SavePromoData;

    /// ImportData(); the in-game interface calls it at its start when cross-promotion is on.
    void Init();
    bool IsInitialized() const { return _imported; }
    void ImportData();
    /// Replaces the record when `data` is given; then stores it (once imported).
    void SaveData(const CrossPromoSaveData* data = nullptr);

    /// The installed application opens (launcher); any other goes to its store page through the
    /// attribution service. Ids that are not package ids do nothing.
    void OpenOtherApp(const std::string& appId);

private:
    bool _imported = false;
};

}  // namespace CrossPromotion
