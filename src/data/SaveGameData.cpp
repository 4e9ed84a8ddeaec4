#include "data/SaveGameData.h"

#include "data/GameConfig.h"
#include "data/JsonFields.h"
#include "data/RecordText.h"

SaveGameData::SaveGameData() {
    unlockedBranchs.reserve(5);
    unlockedBranchs.push_back(0);
    unlockBackgrounds.reserve(5);
    unlockBackgrounds.push_back(0);
    unlockBirdSkins.reserve(3);
    unlockBirdSkins.push_back(0);
    const auto& config = Consts::GameConfig::Instance();
    freeBranch = config.FreeBranch;
    freeShuffle = config.FreeShuffle;
    freeUndo = config.FreeUndo;
}

std::string SaveGameData::ToJsonText() const {
    engine::Json j = engine::Json::object();
    j["NumLevelCompleted"] = NumLevelCompleted;
    j["NumChallengeCompleted"] = NumChallengeCompleted;
    j["NumVideoAdView"] = NumVideoAdView;
    j["NumInterAdView"] = NumInterAdView;
    j["UserActiveSession"] = UserActiveSession;
    j["UserActiveDay"] = UserActiveDay;
    j["LastActiveDateTime"] = LastActiveDateTime.ToIso8601();
    j["selectedBranch"] = selectedBranch;
    j["unlockedBranchs"] = unlockedBranchs;
    j["BranchUnlockCount"] = json_fields::WriteIntMap(BranchUnlockCount);
    j["selectedBackground"] = selectedBackground;
    j["unlockBackgrounds"] = unlockBackgrounds;
    j["BackgroundUnlockCount"] = json_fields::WriteIntMap(BackgroundUnlockCount);
    j["selectedBirdSkin"] = selectedBirdSkin;
    j["unlockBirdSkins"] = unlockBirdSkins;
    j["BirdSkinUnlockCount"] = json_fields::WriteIntMap(BirdSkinUnlockCount);
    j["freeBranch"] = freeBranch;
    j["freeShuffle"] = freeShuffle;
    j["freeUndo"] = freeUndo;
    j["currentStage"] = currentStage;
    j["isFirstLoad"] = isFirstLoad;
    j["unlockChallenge"] = unlockChallenge;
    return j.dump();
}

std::optional<SaveGameData> SaveGameData::Parse(std::string_view text, std::vector<std::string>* problems) {
    auto j = record_text::ParseObject(text, problems);
    if (!j) return std::nullopt;
    SaveGameData d;
    json_fields::Problems p;
    json_fields::Read(*j, "NumLevelCompleted", d.NumLevelCompleted, p);
    json_fields::Read(*j, "NumChallengeCompleted", d.NumChallengeCompleted, p);
    json_fields::Read(*j, "NumVideoAdView", d.NumVideoAdView, p);
    json_fields::Read(*j, "NumInterAdView", d.NumInterAdView, p);
    json_fields::Read(*j, "UserActiveSession", d.UserActiveSession, p);
    json_fields::Read(*j, "UserActiveDay", d.UserActiveDay, p);
    if (auto it = j->find("LastActiveDateTime"); it != j->end()) {
        std::optional<DateTime> parsed;
        if (it->is_string()) parsed = DateTime::Parse(it->get_ref<const std::string&>());
        if (parsed) d.LastActiveDateTime = *parsed;
        else p.push_back("member \"LastActiveDateTime\" is not an ISO 8601 date-time: " + it->dump());
    }
    json_fields::Read(*j, "selectedBranch", d.selectedBranch, p);
    json_fields::Read(*j, "unlockedBranchs", d.unlockedBranchs, p);
    json_fields::ReadIntMap(*j, "BranchUnlockCount", d.BranchUnlockCount, p);
    json_fields::Read(*j, "selectedBackground", d.selectedBackground, p);
    json_fields::Read(*j, "unlockBackgrounds", d.unlockBackgrounds, p);
    json_fields::ReadIntMap(*j, "BackgroundUnlockCount", d.BackgroundUnlockCount, p);
    json_fields::Read(*j, "selectedBirdSkin", d.selectedBirdSkin, p);
    json_fields::Read(*j, "unlockBirdSkins", d.unlockBirdSkins, p);
    json_fields::ReadIntMap(*j, "BirdSkinUnlockCount", d.BirdSkinUnlockCount, p);
    json_fields::Read(*j, "freeBranch", d.freeBranch, p);
    json_fields::Read(*j, "freeShuffle", d.freeShuffle, p);
    json_fields::Read(*j, "freeUndo", d.freeUndo, p);
    json_fields::Read(*j, "currentStage", d.currentStage, p);
    json_fields::Read(*j, "isFirstLoad", d.isFirstLoad, p);
    json_fields::Read(*j, "unlockChallenge", d.unlockChallenge, p);
    record_text::Report(std::move(p), problems);
    return d;
}
