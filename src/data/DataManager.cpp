/*
 * Loads the player's records from the preference store, keeps them live and writes them back as
 * JSON text. A change to UserData or SettingData reaches the store through its OnValueChanged
 * callback, which calls the matching save and then that record's observers. While a SaveTogether
 * lives, those saves and SaveGame only set a flag, and WriteHeld does the work when the last one
 * ends. The best moves stand outside this scheme and are written directly.
 */
#include "data/DataManager.h"

#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/GameConstants.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace {

// Holding a pointer rather than the object lets Reset destroy the manager and Instance build a new
// one.
std::unique_ptr<DataManager>& shared() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}

// Keeps the player's unreadable text under a key of its own before the record is rewritten.
void KeepUnreadable(const std::string& key, const std::string& text) {
    // Looks for the first free backup key: for key K it tries K.unreadable, then K.unreadable.2,
    // and so on. Finding the same text ends the search, so loading the same bad text again adds no
    // copy.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string backup = DataManager::UnreadableKey(key, attempt);
        const auto existing = engine::Preferences::Get(backup);
        if (existing && *existing == text) return;  // already kept
        if (!existing) {
            if (engine::Preferences::SetString(backup, text))
                engine::Log::Warning(fmt::format("The unreadable {} text is kept under \"{}\"", key, backup));
            return;
        }
    }
}

// The record stored under key: the parsed text, or the defaults when there is none or it is not
// a JSON object. Any problem is logged and the original text kept.
template <class Record>
Record Load(const std::string& key, const char* logPrefix) {
    const auto text = engine::Preferences::Get(key);
    if (!text) return Record();
    // A null prefix means the stored text is not logged, as for SaveGameData and BestMoves.
    if (logPrefix) engine::Log::Info(logPrefix + *text);
    std::vector<std::string> problems;
    std::optional<Record> parsed = Record::Parse(*text, &problems);
    // A partly read record counts as a failure too: it is used, but the original text is backed up
    // first, because the caller may soon overwrite it.
    if (!parsed || !problems.empty()) {
        engine::Log::Error(fmt::format("Stored {} cannot be read in full ({}); {}", key, fmt::join(problems, "; "),
                                       parsed ? "unreadable members keep their defaults" : "using the defaults"));
        KeepUnreadable(key, *text);
    }
    return parsed ? std::move(*parsed) : Record();
}

}  // namespace

DataManager& DataManager::Instance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<DataManager>();
    return *instance;
}

void DataManager::Reset() { shared().reset(); }

DataManager::DataManager() {
    InitUserData();
    InitSettingData();
    InitSaveGameData();
    BestMoves = Load<::BestMoves>(Consts::GameConstants::PLAYER_PREF_BEST_MOVES, nullptr);
}

void DataManager::RecordBestMoves(EMode mode, int levelIndex, int moves, const std::string& board) {
    // Record changes the live record only on an improvement, so other wins cost no write. The
    // write below ignores _holdDepth and is not part of a SaveTogether.
    if (!BestMoves.Record(mode, levelIndex, moves, board)) return;
    engine::Preferences::SetString(Consts::GameConstants::PLAYER_PREF_BEST_MOVES, BestMoves.ToJsonText());
}

void DataManager::ForgetBestMovesOfChangedBoards(EMode mode, const ::BestMoves::Boards& now, const ::BestMoves::Boards& before) {
    if (!BestMoves.ForgetChangedBoards(mode, now, before)) return;
    engine::Preferences::SetString(Consts::GameConstants::PLAYER_PREF_BEST_MOVES, BestMoves.ToJsonText());
}

std::string DataManager::UnreadableKey(const std::string& key, int attempt) {
    return attempt <= 1 ? key + ".unreadable" : fmt::format("{}.unreadable.{}", key, attempt);
}

void DataManager::InitUserData() {
    UserData = Load<::UserData>(Consts::GameConstants::PLAYER_PREF_USER_DATA, "User Data: ");
    // Attached after the assignment, so it sits on the loaded record. It captures this, which is
    // sound because the manager cannot be copied.
    UserData.OnValueChanged = [this] { SaveUserData(); };
    SaveUserData();
}

void DataManager::InitSettingData() {
    SettingData = Load<::SettingData>(Consts::GameConstants::PLAYER_PREF_SETTING_DATA, "Setting Data: ");
    SettingData.OnValueChanged = [this] { SaveSetting(); };
    SaveSetting();
}

void DataManager::InitSaveGameData() {
    // No callback is attached here, so code that changes SaveGameData must call SaveGame itself.
    SaveGameData = Load<::SaveGameData>(Consts::GameConstants::PLAYER_PREF_SAVE_GAME_DATA, nullptr);
    SaveGame();
}

void DataManager::SaveUserData() {
    // Observers wait along with the write, so they do not run for a change that is not yet stored.
    if (_holdDepth > 0) {
        _userHeld = true;
        return;
    }
    engine::Preferences::SetString(Consts::GameConstants::PLAYER_PREF_USER_DATA, UserData.ToJsonText());
    // A copy, so an observer may register another without invalidating the loop.
    const auto callbacks = OnUserChangeCallback;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void DataManager::SaveSetting() {
    engine::Log::Info("Save Setting");
    if (_holdDepth > 0) {
        _settingHeld = true;
        return;
    }
    engine::Preferences::SetString(Consts::GameConstants::PLAYER_PREF_SETTING_DATA, SettingData.ToJsonText());
    const auto callbacks = OnSettingChangeCallback;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void DataManager::SaveGame(const ::SaveGameData* savegameData) {
    // The live record is replaced even during a hold; only the write is postponed.
    if (savegameData) SaveGameData = *savegameData;
    if (_holdDepth > 0) {
        _gameHeld = true;
        return;
    }
    engine::Preferences::SetString(Consts::GameConstants::PLAYER_PREF_SAVE_GAME_DATA, SaveGameData.ToJsonText());
}

// Holds nest by counting: an inner one takes the depth from 1 to 2 and back to 1, and only the
// return to 0 writes.
DataManager::SaveTogether::SaveTogether(DataManager& records) : _records(records) { ++_records._holdDepth; }

DataManager::SaveTogether::~SaveTogether() {
    if (--_records._holdDepth == 0) _records.WriteHeld();
}

// The texts are made now, not at each save, so ten held saves of one record give one entry with
// its final state.
void DataManager::WriteHeld() {
    std::vector<std::pair<std::string, std::string>> entries;
    if (_userHeld) entries.emplace_back(Consts::GameConstants::PLAYER_PREF_USER_DATA, UserData.ToJsonText());
    if (_settingHeld) entries.emplace_back(Consts::GameConstants::PLAYER_PREF_SETTING_DATA, SettingData.ToJsonText());
    if (_gameHeld) entries.emplace_back(Consts::GameConstants::PLAYER_PREF_SAVE_GAME_DATA, SaveGameData.ToJsonText());
    const bool user = _userHeld, setting = _settingHeld;
    // Cleared before the observers run. The depth is 0 by then, so an observer that saves again
    // writes at once, and one that opens a new hold starts with clean flags.
    _userHeld = _settingHeld = _gameHeld = false;
    if (entries.empty()) return;
    engine::Preferences::SetStrings(entries);
    // Observers run once per record however many saves were held, those of UserData first, and
    // only after the whole batch was handed to the store.
    if (user) {
        const auto callbacks = OnUserChangeCallback;
        for (const auto& callback : callbacks)
            if (callback) callback();
    }
    if (setting) {
        const auto callbacks = OnSettingChangeCallback;
        for (const auto& callback : callbacks)
            if (callback) callback();
    }
}
