#pragma once
// Owner of the three player records, each stored as one compact JSON text under its key of the
// engine's preference store. Created on first use of Instance(): loads every record (defaults
// when absent) and writes each back, so after construction all three keys exist.
// A stored text that cannot be read in full is logged as an error, kept under
// "<key>.unreadable" (then ".unreadable.2", ...) so the write-back destroys nothing, and the
// record keeps whatever could be read (the defaults when the text is not a JSON object).
#include <functional>
#include <string>
#include <vector>

#include "data/BestMoves.h"
#include "data/SaveGameData.h"
#include "data/SettingData.h"
#include "data/UserData.h"

class DataManager {
public:
    /// The records of this process: the one the composition root hands to the game's parts (and
    /// tests that look at what the running game stored). Everything else is given its records.
    static DataManager& Instance();
    /// Drops the instance; the next Instance() loads from the store again (a fresh run).
    static void Reset();
    /// Records loaded from the store now, separate from the process's ones (a board or a
    /// wallet of its own in a test).
    DataManager();

    ::SaveGameData SaveGameData;
    ::UserData UserData;
    ::SettingData SettingData;
    /// Read at start like the others, but written only when a win improves it.
    ::BestMoves BestMoves;
    /// Whether this run has compared the bests' boards with the series (flow does it once).
    bool bestBoardsChecked = false;

    /// Run after every save of UserData, in list order.
    std::vector<std::function<void()>> OnUserChangeCallback;
    /// Run after every save of SettingData, in list order.
    std::vector<std::function<void()>> OnSettingChangeCallback;

    void SaveUserData();
    void SaveSetting();
    /// When given, `savegameData` becomes the live record; then the live record is written.
    void SaveGame(const ::SaveGameData* savegameData = nullptr);
    /// Keeps a won level's moves when they beat the record, and then stores it at once.
    void RecordBestMoves(EMode mode, int levelIndex, int moves, const std::string& board = {});
    /// Drops the bests won on boards the series no longer has (see BestMoves), and saves.
    void ForgetBestMovesOfChangedBoards(EMode mode, const ::BestMoves::Boards& now, const ::BestMoves::Boards& before);

    /// While one lives, saves of the records are held back; when the outermost one ends, every
    /// record saved meanwhile is written in one store transaction (a crash leaves all of them or
    /// none), then the observers of those saves run. For changes that belong together, such as a
    /// payment in UserData and the item it bought in SaveGameData.
    class SaveTogether {
    public:
        explicit SaveTogether(DataManager& records);
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

    private:
        DataManager& _records;
    };

    void InitUserData();
    void InitSettingData();
    void InitSaveGameData();

    /// The key an unreadable text of `key` was (or would next be) kept under.
    static std::string UnreadableKey(const std::string& key, int attempt = 1);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

private:
    void WriteHeld();

    int _holdDepth = 0;
    bool _userHeld = false, _settingHeld = false, _gameHeld = false;
};
