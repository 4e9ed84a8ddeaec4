// The aids' allowances: free while above zero, lowered by every applied use, paid ones too.
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "economy/Aids.h"

#include <climits>

#include "engine/core/Assert.h"

namespace {

using Puzzle::Aid;

// Checks how the free allowance of an aid is read and spent. The tests set the fields of the
// shared save data directly, and Aids works on the same DataManager, so each use shows up in those
// fields at once.
class AidsTest : public roost_test::DataFixture {};

TEST_F(AidsTest, EachAidCountsOnItsOwnAllowanceAndAUseLowersItPastZero) {
    // The member pointer lets one loop run the same checks on three different save fields.
    struct Case {
        Aid aid;
        int SaveGameData::*allowance;
        const char* position;
    };
    const Case cases[] = {
        {Aid::Undo, &SaveGameData::freeUndo, "Undo"},
        {Aid::Shuffle, &SaveGameData::freeShuffle, "Shuffle"},
        {Aid::AddBranch, &SaveGameData::freeBranch, "AddBranch"},
    };
    auto& save = DataManager::Instance().SaveGameData;
    Aids aids(DataManager::Instance());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // With one field at 1 and two at 7, two uses give -1 + 7 + 7 = 13. A use charged to the
        // wrong field would show in its own value or in this sum.
        save.freeUndo = save.freeShuffle = save.freeBranch = 7;
        save.*c.allowance = 1;
        EXPECT_EQ(aids.Allowance(c.aid), 1);
        EXPECT_TRUE(aids.IsFree(c.aid));
        aids.Used(c.aid);
        EXPECT_EQ(save.*c.allowance, 0);
        EXPECT_FALSE(aids.IsFree(c.aid)) << "the last free use is spent";
        aids.Used(c.aid);  // a paid use
        EXPECT_EQ(save.*c.allowance, -1);
        EXPECT_FALSE(aids.IsFree(c.aid));
        EXPECT_EQ(save.freeUndo + save.freeShuffle + save.freeBranch, 14 - 1) << "the other two untouched";
        EXPECT_STREQ(Aids::PositionName(c.aid), c.position);
    }
}

TEST_F(AidsTest, AStoredAllowanceAtTheBottomOfTheRangeStaysThereInsteadOfWrapping) {
    auto& save = DataManager::Instance().SaveGameData;
    Aids aids(DataManager::Instance());
    // One less than INT_MIN does not fit an int, so the use has to leave the value alone.
    save.freeUndo = INT_MIN;
    aids.Used(Aid::Undo);
    EXPECT_EQ(save.freeUndo, INT_MIN);
    EXPECT_FALSE(aids.IsFree(Aid::Undo));
}

TEST_F(AidsTest, AnAidThatIsNoneOfTheThreeIsChargedToNoAllowance) {
    if (!engine::kAssertsOn) GTEST_SKIP() << "invariants are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Aids aids(DataManager::Instance());
    // 7 is cast to an Aid outside the three handled values, and the check must end the child
    // process.
    EXPECT_DEATH(aids.Used(static_cast<Aid>(7)),
                 "Aids.cpp:[0-9]+: invariant failed: false \\(an aid is undo, shuffle or the extra branch\\)");
}

}  // namespace
