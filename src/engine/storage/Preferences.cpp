#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {

namespace {

// Close leaves path and the flags as they are: failedOpen means something only together with the
// path it was set for.
struct Store {
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool failedOpen = false;  // don't retry (and re-log) on every call for the same path
    bool saveFailed = false;
    std::function<void(const std::string&)> onSaveFailure;

    ~Store() { Close(); }

    void Close() {
        // Statements go before the connection, because sqlite3_close refuses to close while any
        // are left. Finalizing a null one does nothing, so a half-opened store can be closed too.
        for (sqlite3_stmt** s : {&get, &put, &del}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }
};

Store& store() {
    static Store s;
    return s;
}

std::string DatabasePathFor(const std::string& folder) {
    return (std::filesystem::path(folder) / "preferences.db").string();
}

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(fmt::format("Preferences: {} failed: {}", sql, error ? error : "unknown error"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

// The open database for the current data folder, or null (logged once per folder).
sqlite3* Db() {
    Store& s = store();
    const std::string path = DatabasePathFor(Application::persistentDataPath());
    if (s.db && s.path == path) return s.db;
    if (!s.db && s.failedOpen && s.path == path) return nullptr;
    s.Close();
    s.path = path;
    s.failedOpen = true;

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::Error(fmt::format("Preferences: cannot open {}: {}", path, s.db ? sqlite3_errmsg(s.db) : "out of memory"));
        s.Close();
        return nullptr;
    }
    sqlite3_busy_timeout(s.db, 5000);
    // WAL keeps the last committed value readable whatever moment a writer dies at: a commit
    // that returned is in the log file, which the system keeps when the process is killed.
    // NORMAL syncs the log only at checkpoints, so a save does not wait for the disk; a power
    // cut can lose the last commits before a checkpoint, never leave a half-written one.
#ifdef __EMSCRIPTEN__
    // The page's file system has no shared memory for the log's index: one connection holds the
    // database, and the index lives in its memory.
    if (!Exec(s.db, "PRAGMA locking_mode=EXCLUSIVE")) {
        s.Close();
        return nullptr;
    }
#endif
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(s.db, "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")) {
        s.Close();
        return nullptr;
    }
    const bool prepared =
        sqlite3_prepare_v2(s.db, "SELECT value FROM preferences WHERE key = ?1", -1, &s.get, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(s.db,
                           "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &s.put, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(s.db, "DELETE FROM preferences WHERE key = ?1", -1, &s.del, nullptr) == SQLITE_OK;
    if (!prepared) {
        Log::Error(fmt::format("Preferences: cannot prepare statements: {}", sqlite3_errmsg(s.db)));
        s.Close();
        return nullptr;
    }
    s.failedOpen = false;
    return s.db;
}

// The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite copy it,
// so the string need not outlive the call.
void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A write did not reach the disk: the first one since the store opened tells the game.
bool WriteFailed() {
    Store& s = store();
    // The flag is set before the handler runs, so a handler that itself tries to save does not
    // call itself again. The result is false in each case, so callers can return it directly.
    if (!s.saveFailed) {
        s.saveFailed = true;
        const std::string folder = Application::persistentDataPath();
        Log::Error("Progress cannot be saved: " + folder);
        if (s.onSaveFailure) s.onSaveFailure(folder);
    }
    return false;
}

// Runs a one-statement write; in autocommit mode it is its own committed transaction.
bool RunWrite(sqlite3_stmt* st, const char* what, const std::string& key) {
    const int rc = sqlite3_step(st);
    // Reset after failure as well as success: the statement is shared, and SQLite rejects new
    // bindings on one that is still mid-run.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("Preferences: {} \"{}\" failed: {}", what, key, sqlite3_errmsg(store().db)));
        return WriteFailed();
    }
    return true;
}

// A committed write is kept for good before the game goes on: in the web page the data folder
// goes to the browser's storage now (on the desktop the system already has it).
// Inside a transaction that is the commit's job.
bool Kept(bool committed) {
    if (!committed || !sqlite3_get_autocommit(store().db)) return committed;
    return Platform::CommitStorage() ? true : WriteFailed();
}

}  // namespace

std::optional<std::string> Preferences::Get(const std::string& key) {
    if (!Db()) return std::nullopt;
    sqlite3_stmt* st = store().get;
    BindText(st, 1, key);
    std::optional<std::string> result;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text is copied out before the reset below, which ends the life of SQLite's pointer.
        // Taking the byte count keeps zero bytes inside the value.
        result.emplace(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    } else if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("Preferences: reading \"{}\" failed: {}", key, sqlite3_errmsg(store().db)));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return result;
}

// A stored empty text counts as present and is returned in place of the fallback.
std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    auto value = Get(key);
    return value ? *value : fallback;
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    if (!Db()) return WriteFailed();
    BindText(store().put, 1, key);
    BindText(store().put, 2, value);
    return Kept(RunWrite(store().put, "writing", key));
}

bool Preferences::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    sqlite3* db = Db();
    if (!db) return false;
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    for (const auto& [key, value] : entries) {
        BindText(store().put, 1, key);
        BindText(store().put, 2, value);
        if (!RunWrite(store().put, "writing", key)) {
            Exec(db, "ROLLBACK");
            return false;
        }
    }
    if (Exec(db, "COMMIT")) return Kept(true);
    Exec(db, "ROLLBACK");
    return false;
}

bool Preferences::HasKey(const std::string& key) { return Get(key).has_value(); }

bool Preferences::DeleteKey(const std::string& key) {
    if (!Db()) return WriteFailed();
    BindText(store().del, 1, key);
    return Kept(RunWrite(store().del, "deleting", key));
}

bool Preferences::DeleteAll() {
    sqlite3* db = Db();
    return db && Exec(db, "DELETE FROM preferences") ? Kept(true) : WriteFailed();
}

std::vector<std::string> Preferences::Keys() {
    std::vector<std::string> keys;
    sqlite3* db = Db();
    if (!db) return keys;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM preferences ORDER BY key", -1, &st, nullptr) != SQLITE_OK) return keys;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    // This statement is not one of the Store's, so Close would not finalize it; it has to go here.
    sqlite3_finalize(st);
    return keys;
}

void Preferences::Save() {
    // A passive checkpoint moves what it can without waiting for readers or writers.
    if (sqlite3* db = Db()) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::string Preferences::DatabasePath() { return DatabasePathFor(Application::persistentDataPath()); }

// Clearing the flags lets the next call retry a failed path and the next failed write report
// again; the handler stays registered.
void Preferences::Close() {
    store().Close();
    store().failedOpen = false;
    store().saveFailed = false;
}

bool Preferences::SaveFailed() { return store().saveFailed; }

void Preferences::SetSaveFailureHandler(std::function<void(const std::string& folder)> handler) {
    store().onSaveFailure = std::move(handler);
}

// The cap belongs to this connection and ends when it closes. SQLite does not lower it below the
// database's current size.
bool Preferences::LimitPagesForTest(long pages) {
    sqlite3* db = Db();
    return db && Exec(db, fmt::format("PRAGMA max_page_count={}", pages).c_str());
}

}  // namespace engine
