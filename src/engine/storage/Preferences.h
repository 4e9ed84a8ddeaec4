#pragma once
// The preference store: texts by key, kept in an SQLite database in the persistent data folder
// (Application::persistentDataPath()/preferences.db). Every write is one committed transaction
// with a full sync (rollback journal in WAL mode), so a crash at any moment leaves each key with
// either its old or its new whole value. The database opens on first use and follows a change of
// the data folder (tests point it at a fresh folder). Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Preferences {
public:
    /// The stored text; nothing when the key is absent or the store cannot be read.
    static std::optional<std::string> Get(const std::string& key);
    /// The stored text, or `fallback` when the key is absent or the store cannot be read.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    /// Stores the text in one committed transaction; false (with an error logged) on failure.
    static bool SetString(const std::string& key, const std::string& value);
    /// Stores every pair in one committed transaction: after a crash either all of them or
    /// none are there. False (with an error logged, nothing changed) on failure.
    static bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);
    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    /// Every key, sorted.
    static std::vector<std::string> Keys();
    /// Writes are already durable; this checkpoints the write-ahead log into the database file.
    static void Save();

    /// The database file for the current data folder.
    static std::string DatabasePath();
    /// Closes the database (it reopens on the next call); for shutdown and for tests.
    static void Close();

    /// True once a write has failed (no folder, no space, a file where the folder should be)
    /// since the store was last closed: the player's progress is not being kept.
    static bool SaveFailed();
    /// Called once, at the first failed write, with the data folder; the game tells the player.
    static void SetSaveFailureHandler(std::function<void(const std::string& folder)> handler);
    /// Caps the database at this many pages, so the next write that needs more fails as a full
    /// disk does; for tests.
    static bool LimitPagesForTest(long pages);
};

}  // namespace engine
