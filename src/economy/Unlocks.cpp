/*
 * Maps a skin kind to its members of the saved game and its table in the configuration, and builds
 * the unlock rules on those lookups. The lookups hand out references into the one saved record, so
 * a write through them changes it at once but is stored only by Save. AddVideo runs into Grant
 * when a count reaches its requirement, and Grant and Select both move the selection.
 */
#include "economy/Unlocks.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/core/Log.h"

namespace Components {

namespace {

SaveGameData& save() { return DataManager::Instance().SaveGameData; }

}  // namespace

// Background leaves the switch for the final return, so a value outside the enum also gets the
// background list. The three lookups below are built the same way.
std::vector<int>& Unlocks::OwnedList(ShopType type) {
    switch (type) {
        case ShopType::BirdSkin: return save().unlockBirdSkins;
        case ShopType::Branch: return save().unlockedBranchs;
        case ShopType::Background: break;
    }
    return save().unlockBackgrounds;
}

int& Unlocks::Selected(ShopType type) {
    switch (type) {
        case ShopType::BirdSkin: return save().selectedBirdSkin;
        case ShopType::Branch: return save().selectedBranch;
        case ShopType::Background: break;
    }
    return save().selectedBackground;
}

AdUnlockCount& Unlocks::VideoCounter(ShopType type) {
    switch (type) {
        case ShopType::BirdSkin: return save().BirdSkinUnlockCount;
        case ShopType::Branch: return save().BranchUnlockCount;
        case ShopType::Background: break;
    }
    return save().BackgroundUnlockCount;
}

const Consts::UnlockRequirementDictionary& Unlocks::RequirementTable(ShopType type) {
    auto& config = Consts::GameConfig::Instance();
    switch (type) {
        case ShopType::BirdSkin: return config.BirdSkinManagerConfig;
        case ShopType::Branch: return config.BranchManagerConfig;
        case ShopType::Background: break;
    }
    return config.BackgroundManagerConfig;
}

bool Unlocks::IsOwned(ShopType type, int id) {
    const auto& owned = OwnedList(type);
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

int Unlocks::VideosWatched(ShopType type, int id) {
    const auto& counter = VideoCounter(type);
    // Looks up with find because indexing, as AddVideo does, would add an entry to the saved
    // counter.
    const auto it = counter.find(id);
    return it == counter.end() ? 0 : it->second;
}

Consts::UnlockRequirementDictionary Unlocks::CheckedRequirements(ShopType type, int catalogueSize) {
    Consts::UnlockRequirementDictionary checked;
    for (const auto& [id, requirement] : RequirementTable(type)) {
        // Ids count from zero: a catalogue of 10 keeps 0 to 9 and skips 10.
        if (id < 0 || id >= catalogueSize) {
            engine::Log::Warning(fmt::format("Shop: the {} table names item {}, which the catalogue of {} lacks; ignored",
                                             ShopTypeName(type), id, catalogueSize));
            continue;
        }
        if (requirement.value < 0) {
            // A negative price would pay the player for buying; the tile keeps its packaged one.
            engine::Log::Error(fmt::format("Shop: the {} table gives item {} the price {}; refused",
                                           ShopTypeName(type), id, requirement.value));
            continue;
        }
        // A value of 0 passes both checks and is kept.
        checked.insert_or_assign(id, requirement);
    }
    return checked;
}

void Unlocks::Select(ShopType type, int id) {
    Selected(type) = id;
    Save();
}

void Unlocks::Grant(ShopType type, int id, bool save) {
    // Runs for an owned skin too, so granting it again still puts it in use.
    Selected(type) = id;
    // A reward and a tap can both grant the same skin; it is owned once.
    if (!IsOwned(type, id)) OwnedList(type).push_back(id);
    if (save) Save();
}

bool Unlocks::AddVideo(ShopType type, int id, int requirement) {
    int& count = VideoCounter(type)[id];
    ++count;
    // At or past the requirement: an update that lowered it must not strand videos watched.
    if (count >= requirement && !IsOwned(type, id)) {
        // Grant saves by default, so the new count, the ownership and the selection go out in one
        // write. With a requirement of 3, the third video gets here.
        Grant(type, id);
        return true;
    }
    // Also reached for a skin already owned: the count still rises and is stored, but the answer
    // is false.
    Save();
    return false;
}

void Unlocks::Save() { DataManager::Instance().SaveGame(); }

}  // namespace Components
