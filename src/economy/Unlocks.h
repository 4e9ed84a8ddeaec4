#pragma once
// What the player has unlocked, per skin kind: the owned list, the selection and the video
// counters in SaveGameData, and the requirement table of the game configuration. Every change
// is written at once (a purchase together with its payment, see Wallet::Buy), so a crash never
// keeps a payment and loses what it bought. Works without any shop object, so a reward that
// arrives after the shop is gone still counts. The shop's looks are shop/ShopProgress.
#include <vector>

#include "data/AdUnlockCount.h"
#include "data/SaveGameData.h"
#include "data/UnlockRequirement.h"
#include "data/UnlockRequirementDictionary.h"
#include "economy/ShopType.h"

namespace Components {

class Unlocks {
public:
    static std::vector<int>& OwnedList(ShopType type);
    static int& Selected(ShopType type);
    static AdUnlockCount& VideoCounter(ShopType type);
    static const Consts::UnlockRequirementDictionary& RequirementTable(ShopType type);

    static bool IsOwned(ShopType type, int id);
    static bool IsSelected(ShopType type, int id) { return Selected(type) == id; }
    /// Videos watched toward the skin; 0 when none.
    static int VideosWatched(ShopType type, int id);

    /// The usable entries of the table: a negative value is refused and an id outside the
    /// catalogue of `catalogueSize` skins is ignored, each with a log line.
    static Consts::UnlockRequirementDictionary CheckedRequirements(ShopType type, int catalogueSize);

    /// Puts an owned skin in use and saves.
    static void Select(ShopType type, int id);
    /// Adds the skin to the owned list (once) and puts it in use. Saves unless `save` is false
    /// (the caller then saves, for instance together with the payment).
    static void Grant(ShopType type, int id, bool save = true);
    /// Counts one watched video toward the skin; when the count reaches (or has passed) the
    /// requirement and the skin is not owned yet, grants it. Saves. True when it was granted.
    static bool AddVideo(ShopType type, int id, int requirement);

    static void Save();
};

}  // namespace Components
