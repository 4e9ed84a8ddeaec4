// The wallet: the rules of the gem balance, the purchase transaction and the change signal.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "economy/Wallet.h"
#include "engine/core/Assert.h"
#include "engine/storage/Preferences.h"

namespace {

using engine::Preferences;

// Checks the gem balance through the Wallet and, beside it, the text that reaches Preferences and
// the calls listeners receive. The fixture sets a starting balance straight on UserData, a wallet
// on the same DataManager changes it, and the tests compare the balance, the stored JSON and the
// notifications. Listeners are tied to Connection objects, which have to be kept alive for as long
// as calls are expected.
class WalletTest : public roost_test::DataFixture {
protected:
    UserData& user() { return DataManager::Instance().UserData; }
    std::string StoredUser() { return Preferences::GetString("UserData"); }
    std::string StoredGame() { return Preferences::GetString("SaveGameData"); }
    // The trailing comma ends the number, so a search for 5 does not match a stored 50. It also
    // relies on another member following Gem.
    static std::string GemMember(int gems) { return "\"Gem\":" + std::to_string(gems) + ","; }
};

TEST_F(WalletTest, EveryOperationKeepsItsLimitAndTellsOnlyRealChanges) {
    struct Case {
        const char* what;
        int start;
        std::function<bool(Wallet&)> op;
        int want;
        // Also the expected result of op: operations without a result of their own return true and
        // must notify, while a refused Spend returns false and must not.
        bool told;
    };
    const auto add = [](int v) { return [v](Wallet& w) { w.Add(v); return true; }; };
    const auto spend = [](int v) { return [v](Wallet& w) { return w.Spend(v); }; };
    const auto deduct = [](int v) { return [v](Wallet& w) { w.Deduct(v); return true; }; };
    // The limits differ by operation. Add may go below zero (10 - 15 = -5), Deduct stops at zero
    // (3 - 10 gives 0), and Spend refuses a price above the balance. Sums past the int range stop
    // at its end, as with INT_MAX - 1 + 5. A negative price adds gems and is held to the same top.
    const Case cases[] = {
        {"add", 10, add(5), 15, true},
        {"add a negative", 10, add(-15), -5, true},
        {"add past the top", INT_MAX - 1, add(5), INT_MAX, true},
        {"add past the bottom", INT_MIN + 1, add(-5), INT_MIN, true},
        {"silent add past the top", INT_MAX, [](Wallet& w) { w.AddSilent(INT_MAX); return true; }, INT_MAX, true},
        {"spend all", 25, spend(25), 0, true},
        {"spend one too many", 24, spend(25), 24, false},
        {"a negative price past the top", INT_MAX - 1, spend(-5), INT_MAX, true},
        {"deduct below zero", 3, deduct(10), 0, true},
        {"deduct", 30, deduct(10), 20, true},
        {"first-run gift replaces", 500, [](Wallet& w) { w.GiveFirstRunGift(50); return true; }, 50, true},
    };
    for (const auto& c : cases) {
        Wallet wallet(DataManager::Instance());
        // Set before the listener is connected, so only the operation under test can be recorded.
        user().SetGem(c.start);
        std::vector<int> told;
        auto connection = wallet.OnChanged([&](int balance) { told.push_back(balance); });
        const bool done = c.op(wallet);
        EXPECT_EQ(wallet.Balance(), c.want) << c.what;
        EXPECT_EQ(StoredUser().find(GemMember(c.want)) != std::string::npos, true) << c.what << ": saved";
        EXPECT_EQ(done, c.told) << c.what;
        // Comparing the whole list also catches a second notification for one change.
        EXPECT_EQ(told, c.told ? std::vector<int>{c.want} : std::vector<int>{}) << c.what;
    }
}

TEST_F(WalletTest, AddsAreLoggedByKindAndARefusalSaysWhy) {
    Wallet wallet(DataManager::Instance());
    user().SetGem(10);
    wallet.Add(5);
    wallet.AddSilent(3);
    EXPECT_FALSE(wallet.Spend(100));
    // The log gives the amount and then the new balance: 10 + 5 = 15, then 15 + 3 = 18. The Spend
    // of 100 is refused against that 18.
    EXPECT_TRUE(log->Contains("==> Gem: normal 5 15"));
    EXPECT_TRUE(log->Contains("==> Gem: slient 3 18"));
    EXPECT_TRUE(log->Contains("You not enough Gem!"));
}

TEST_F(WalletTest, APurchaseStoresThePaymentAndTheItemInOneWrite) {
    Wallet wallet(DataManager::Instance());
    user().SetGem(100);
    std::vector<std::string> seenInside, seenByListener;
    // Reads storage at the moment of the call, which shows whether listeners run before or after
    // the write.
    auto connection = wallet.OnChanged([&](int) { seenByListener = {StoredUser(), StoredGame()}; });
    const bool bought = wallet.Buy(60, [&] {
        auto& game = DataManager::Instance().SaveGameData;
        game.unlockBackgrounds.push_back(3);
        // A save made inside the purchase is held back until Buy finishes, so a stored payment
        // without its item, or the reverse, cannot be seen here.
        DataManager::Instance().SaveGame();
        seenInside = {StoredUser(), StoredGame()};
    });
    // Stops the test on a refused purchase, since the snapshots indexed below would be empty.
    ASSERT_TRUE(bought);
    ASSERT_EQ(seenInside.size(), 2u);
    EXPECT_NE(seenInside[0].find(GemMember(100)), std::string::npos) << "the payment waits for the item";
    EXPECT_EQ(seenInside[1].find("\"unlockBackgrounds\":[0,3]"), std::string::npos) << "and the item for the end";
    EXPECT_NE(StoredUser().find(GemMember(40)), std::string::npos);
    EXPECT_NE(StoredGame().find("\"unlockBackgrounds\":[0,3]"), std::string::npos);
    ASSERT_EQ(seenByListener.size(), 2u) << "told once the write is done";
    EXPECT_NE(seenByListener[0].find(GemMember(40)), std::string::npos);
    EXPECT_NE(seenByListener[1].find("\"unlockBackgrounds\":[0,3]"), std::string::npos);
}

TEST_F(WalletTest, APurchaseBeyondTheBalanceGrantsNothingAndTellsNothing) {
    Wallet wallet(DataManager::Instance());
    // One gem short of the price, the closest balance that must be refused.
    user().SetGem(59);
    int told = 0, granted = 0;
    auto connection = wallet.OnChanged([&](int) { ++told; });
    EXPECT_FALSE(wallet.Buy(60, [&] { ++granted; }));
    EXPECT_EQ(wallet.Balance(), 59);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(told, 0);
}

TEST_F(WalletTest, AListenerIsToldWhileConnectedAndAConnectionMayOutliveTheWallet) {
    // Declared outside the wallet's block so that it is destroyed after the wallet.
    Wallet::Connection late;
    {
        Wallet wallet(DataManager::Instance());
        std::vector<int> first, second;
        auto a = wallet.OnChanged([&](int b) { first.push_back(b); });
        {
            // Leaving this block destroys the connection and so disconnects it, which is why
            // second sees only the first of the three adds.
            auto b = wallet.OnChanged([&](int b) { second.push_back(b); });
            wallet.Add(1);
        }
        // The subscription moves with the object: first still hears the second add, and misses the
        // third only because of Disconnect.
        Wallet::Connection moved = std::move(a);
        wallet.Add(1);
        moved.Disconnect();
        wallet.Add(1);
        EXPECT_EQ(first, (std::vector<int>{1, 2}));
        EXPECT_EQ(second, (std::vector<int>{1}));
        late = wallet.OnChanged([](int) {});
        EXPECT_TRUE(late.Connected());
    }
    EXPECT_FALSE(late.Connected());
    late.Disconnect();  // the wallet is gone: nothing to touch
}

// What the code promises of itself is checked where checks are on: a listener only shows the
// balance, and the debug button's deduction only takes away.
TEST_F(WalletTest, AListenerThatChangesTheBalanceOrANegativeDeductionStopsTheProgram) {
    if (!engine::kAssertsOn) GTEST_SKIP() << "invariants are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Misuse {
        const char* what;
        // The connection is passed in from outside so that a listener stored in it outlives the
        // call to OnChanged and is still connected when the balance changes.
        std::function<void(Wallet&, Wallet::Connection&)> run;
        const char* says;
    };
    const Misuse misuses[] = {
        {"a listener that pays",
         [](Wallet& w, Wallet::Connection& c) {
             // The inner change comes while the wallet is still notifying for Add, which is the
             // moment the check guards.
             c = w.OnChanged([&w](int) { w.AddSilent(1); });
             w.Add(5);
         },
         "a wallet listener changed the balance it was being told"},
        {"a negative deduction", [](Wallet& w, Wallet::Connection&) { w.Deduct(-5); }, "a deduction is never a gain"},
    };
    for (const auto& m : misuses) {
        SCOPED_TRACE(m.what);
        // The statement runs in a child process, so the wallet is built inside it and the abort
        // leaves this process and its data untouched.
        EXPECT_DEATH(
            {
                Wallet wallet(DataManager::Instance());
                Wallet::Connection connection;
                m.run(wallet, connection);
            },
            std::string("Wallet.cpp:[0-9]+: invariant failed: .*\\(") + m.says + "\\)");
    }
    // Reading the balance while told is what listeners are for.
    Wallet wallet(DataManager::Instance());
    user().SetGem(10);
    int seen = 0;
    // The listener must already see the new balance, 10 + 5 = 15, and not the one before the add.
    auto connection = wallet.OnChanged([&](int) { seen = wallet.Balance(); });
    wallet.Add(5);
    EXPECT_EQ(seen, 15);
}

}  // namespace
