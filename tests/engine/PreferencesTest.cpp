/*
 * Exercises the key and text store against a real file in the fixture's data folder. The store is
 * reached through static calls and opens its database on use, so changing the application's data
 * path moves later calls to another file. Failures are checked through return values, log lines
 * and a handler, and the value stored before a failed write must survive it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/storage/Preferences.h"
#include "support/EngineFixture.h"

namespace {

using engine::Preferences;

class PreferencesTest : public roost_test::EngineFixture {};

TEST_F(PreferencesTest, StoresTextsByKey) {
    // The values cover empty text, quotes, SQL syntax, multi-byte characters and a long text. The
    // one with an inner NUL needs its length of 10 spelled out, or it would end after "nul".
    const std::string awkward[] = {"", "plain", "it's \"quoted\"", "'; DROP TABLE preferences; --", "ünïcødé 🐦",
                                   std::string("nul\0inside", 10), std::string(300000, 'x')};
    int i = 0;
    for (const auto& value : awkward) {
        // The running number keeps the keys distinct, and the first 12 bytes of the value carry
        // its awkward characters into the key as well.
        const std::string key = "key" + std::to_string(i++) + value.substr(0, 12);
        ASSERT_TRUE(Preferences::SetString(key, value));
        EXPECT_TRUE(Preferences::HasKey(key));
        EXPECT_EQ(Preferences::Get(key), value);
    }
    EXPECT_EQ(Preferences::Keys().size(), std::size(awkward));
    // Get tells an absent key from a stored empty text, which the first value above relies on;
    // GetString replaces absence with the fallback.
    EXPECT_FALSE(Preferences::Get("absent"));
    EXPECT_EQ(Preferences::GetString("absent", "fallback"), "fallback");
}

TEST_F(PreferencesTest, OverwritesDeletesAndClears) {
    Preferences::SetString("a", "1");
    Preferences::SetString("a", "2");
    Preferences::SetString("b", "3");
    EXPECT_EQ(Preferences::GetString("a"), "2");
    EXPECT_TRUE(Preferences::DeleteKey("a"));
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::DeleteKey("a")) << "deleting an absent key is no failure";
    EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"b"});
    EXPECT_TRUE(Preferences::DeleteAll());
    EXPECT_TRUE(Preferences::Keys().empty());
}

TEST_F(PreferencesTest, PersistsInTheDataFolderAndFollowsItsChange) {
    Preferences::SetString("progress", "level 7");
    Preferences::Save();
    Preferences::Close();
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/preferences.db"));
    // Reading after Close opens the store again, so this value comes from the file and not from
    // memory.
    EXPECT_EQ(Preferences::GetString("progress"), "level 7");

    const std::string other = dataDir + "/other profile";
    engine::Application::SetPersistentDataPath(other);
    // No Close is needed here: the changed path alone makes the next call use the other folder's
    // store. Writing "level 1" there must leave the first folder's "level 7" untouched.
    EXPECT_FALSE(Preferences::HasKey("progress"));
    Preferences::SetString("progress", "level 1");
    EXPECT_EQ(Preferences::DatabasePath(), other + "/preferences.db");

    engine::Application::SetPersistentDataPath(dataDir);
    EXPECT_EQ(Preferences::GetString("progress"), "level 7");
}

TEST_F(PreferencesTest, AnUnusableFolderFailsSoftly) {
    // A plain file where the data folder should be.
    const std::string blocked = dataDir + "/blocked";
    std::ofstream(blocked) << "not a folder";
    engine::Application::SetPersistentDataPath(blocked);

    EXPECT_FALSE(Preferences::SetString("k", "v"));
    EXPECT_FALSE(Preferences::Get("k"));
    EXPECT_TRUE(Preferences::Keys().empty());
    // Three calls failed above, a write, a read and a listing, but they share one log line.
    EXPECT_EQ(log->CountContaining("Preferences: cannot open"), 1) << "logged once, not on every call";

    engine::Application::SetPersistentDataPath(dataDir);
    // A failed open is not remembered for good: once the path is usable again, writing works in
    // the same process.
    EXPECT_TRUE(Preferences::SetString("k", "v"));
}

TEST_F(PreferencesTest, AForeignFileIsNotTakenForTheStore) {
    std::ofstream(dataDir + "/preferences.db") << "this is not a database, just text long enough to have a header";
    EXPECT_FALSE(Preferences::SetString("k", "v"));
    EXPECT_GE(log->CountContaining("Preferences:"), 1);
}

}  // namespace

TEST_F(PreferencesTest, AFullDiskLeavesThePreviousRecordWholeAndIsReportedOnce) {
    int told = 0;
    std::string folder;
    engine::Preferences::SetSaveFailureHandler([&](const std::string& f) {
        ++told;
        folder = f;
    });
    // This small record is written before the limit is set, so there is a previous value for the
    // failed write to leave in place.
    ASSERT_TRUE(engine::Preferences::SetString("UserData", R"({"gem":5})"));
    EXPECT_FALSE(engine::Preferences::SaveFailed());
    // No page left for a value this size: the write fails as on a full disk.
    ASSERT_TRUE(engine::Preferences::LimitPagesForTest(1));  // SQLite keeps the pages it has
    const std::string big(64 * 1024, 'x');
    EXPECT_FALSE(engine::Preferences::SetString("UserData", R"({"gem":6,"pad":")" + big + "\"}"));
    // A second failure under another key shows that the handler is told once for the run of
    // failures: told stays at 1.
    EXPECT_FALSE(engine::Preferences::SetString("SaveGameData", big));
    EXPECT_TRUE(engine::Preferences::SaveFailed());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(folder, engine::Application::persistentDataPath());
    EXPECT_EQ(engine::Preferences::GetString("UserData"), R"({"gem":5})");
    // The handler captures locals of this test by reference and is held by the static store, so it
    // must be taken out before they go out of scope.
    engine::Preferences::SetSaveFailureHandler(nullptr);
}
