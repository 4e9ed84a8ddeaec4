// Reading cached data into records: row order and ids, exact column names, the id column,
// and the data that must be refused whole.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "levels/LevelRow.h"
#include "levels/sheetdata/SheetAsset.h"
#include "levels/sheetdata/TextCellConverter.h"
#include "levels/sheetdata/RecordClassRegistry.h"
#include "levels/sheetdata/JsonSheetParser.h"

namespace {

using namespace Puzzle;

// A record with an id column, to see which rows the reader keys by id.
struct ItemRecord : SheetRecord {
    std::string id;
    // Stays 0 when a row has no price column.
    int price = 0;
};

// Builds assets with two declared sheets, Level and Item, from JSON text written in each test. A
// test first calls Init, which parses the text, and then reads the records back by sheet name.
class SheetReader : public ::testing::Test {
protected:
    // Both record classes are registered before any asset is parsed, as the sheet descriptions
    // refer to them by class name only.
    void SetUp() override {
        LevelRow::Register();
        RecordClassBuilder<ItemRecord>("ItemRecord").Property("id", &ItemRecord::id).Field("price", &ItemRecord::price).Register();
    }
    static std::shared_ptr<const SheetParser> Serializer() {
        return std::make_shared<JsonSheetParser>(std::make_shared<TextCellConverter>());
    }
    // The text may leave out a declared sheet or add others; several tests below depend on that.
    static SheetAsset Asset(std::string data) {
        return SheetAsset({SheetDesc("Level", "LevelRow"), SheetDesc("Item", "ItemRecord")}, std::move(data));
    }
    // Gives the row ids in stored order. The sheet must be present in the cached data, because the
    // result of Find is dereferenced without a check.
    static std::vector<std::string> Ids(const SheetAsset& asset, const std::string& sheet) {
        std::vector<std::string> ids;
        for (const auto& [id, record] : asset.CachedData()->Find(sheet)->rows()) ids.push_back(id);
        return ids;
    }
    // Captures the log for the whole test, so that warnings can be counted exactly.
    engine::ScopedLogCapture log;
};

TEST_F(SheetReader, RowsKeepDataOrderAndAreKeyedByPosition) {
    SheetAsset asset = Asset(R"({"Level":[{"Lv":"3","B1":"1,2"},{"Lv":"1"},{"Lv":2}]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    auto rows = asset.GetSheet<LevelRow>("Level");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Lv, 3);
    EXPECT_EQ(rows[1].Lv, 1);
    EXPECT_EQ(rows[2].Lv, 2);  // a JSON number reads by its written form
    // Ids are positions counted from 0, not level numbers: the row with Lv 3 has id 0.
    EXPECT_EQ(Ids(asset, "Level"), (std::vector<std::string>{"0", "1", "2"}));
}

// An empty cell and a missing column both leave the branch without a value, while x gives a branch
// that exists and holds no birds.
TEST_F(SheetReader, BranchCellsAbsentEmptyAndListed) {
    SheetAsset asset = Asset(R"({"Level":[{"Lv":"1","B1":"1,2","B2":"","B3":"x","B4":"2,1"}]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    auto row = asset.GetSheet<LevelRow>("Level").at(0);
    EXPECT_EQ(row.B1, (std::vector<int>{1, 2}));
    EXPECT_FALSE(row.B2.has_value());
    EXPECT_EQ(row.B3, std::vector<int>{});
    EXPECT_FALSE(row.B5.has_value());
    // Data() leaves out branches without a value but keeps the empty one, so B1, B3 and B4 become
    // three branches and B2 leaves no gap.
    EXPECT_EQ(row.Data(), (LevelData{{1, 2}, {}, {2, 1}}));
}

TEST_F(SheetReader, ColumnNamesAreExactButTheIdColumnIsAnyCase) {
    SheetAsset asset = Asset(R"({"Level":[{"lv":"5"}],"Item":[{"ID":"gem","price":"3"},{"price":"4"},{"id":"","price":"5"}]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    // The column "lv" does not match "Lv", so the field keeps its default of 0.
    EXPECT_EQ(asset.GetSheet<LevelRow>("Level").at(0).Lv, 0);
    // The second row has no id and the third has an empty one, so both fall back to their
    // positions, 1 and 2.
    EXPECT_EQ(Ids(asset, "Item"), (std::vector<std::string>{"gem", "1", "2"}));
    EXPECT_EQ(asset.GetSheet<ItemRecord>("Item").at(0).price, 3);
}

// A sheet that was not declared is dropped without failing the read, and an unknown column does
// not cost the row.
TEST_F(SheetReader, UnknownSheetsAndColumnsAreIgnored) {
    SheetAsset asset = Asset(R"({"Notes":[{"a":1}],"Level":[{"Lv":"1","Colour":"red"}]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    EXPECT_EQ(asset.CachedData()->Find("Notes"), nullptr);
    EXPECT_EQ(asset.GetSheet<LevelRow>("Level").size(), 1u);
}

// Init succeeds even though a declared sheet is absent; the warning comes only when that sheet is
// asked for.
TEST_F(SheetReader, MissingSheetWarnsAndGivesNoRows) {
    SheetAsset asset = Asset(R"({"Item":[]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    EXPECT_TRUE(asset.GetSheet<LevelRow>("Level").empty());
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[QGDAsset] GetSheet : Cannot to find 'Level' in cached data ..."), 1);
}

// A failed Init converts to false and carries the reason, and asking for rows afterwards gives an
// empty list.
TEST_F(SheetReader, EmptyDataAndNoSerializerSayWhichItIs) {
    SheetAsset empty = Asset("");
    const SheetRead nothing = empty.Init(nullptr, Serializer());
    EXPECT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), SheetReadError::EmptyText);
    EXPECT_EQ(nothing.Describe(), "it is empty");
    EXPECT_TRUE(empty.GetSheet<LevelRow>("Level").empty());

    // The text here is valid, so the missing parser is the only possible cause of the error.
    SheetAsset noSerializer = Asset(R"({"Level":[]})");
    const SheetRead unparsed = noSerializer.Init(nullptr, nullptr);
    EXPECT_EQ(unparsed.error(), SheetReadError::NoParser);
    EXPECT_EQ(unparsed.Describe(), "it has no parser");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[QGDAsset] DeserializeData : _serialized is null"), 1);
}

struct BadData {
    const char* name;
    std::string text;
};

// Joins the fixture with the parameter, so each bad text gets a fresh asset and log.
class RefusedData : public SheetReader, public ::testing::WithParamInterface<BadData> {};

// Starts from two good records, then reads bad text into the same asset. The two records must
// survive, which shows that a failed read replaces nothing.
TEST_P(RefusedData, FailsWholeAndKeepsTheRecordsItHad) {
    SheetAsset asset = Asset(R"({"Level":[{"Lv":"1"},{"Lv":"2"}]})");
    ASSERT_TRUE(asset.Init(nullptr, Serializer()));
    const SheetRead read = asset.DeserializeData(GetParam().text);
    EXPECT_EQ(read.error(), SheetReadError::Unreadable);
    EXPECT_FALSE(read.detail().empty()) << "the parser's words come with it";
    EXPECT_EQ(read.Describe(), "it cannot be read (" + read.detail() + ")");
    EXPECT_EQ(asset.GetSheet<LevelRow>("Level").size(), 2u);
    EXPECT_EQ(log->CountContaining("[QGDAsset] DeserializeData : cannot read the cached data"), 1);
}

// An undeclared member must still be an array: "Version":3 refuses the whole text, though Level
// beside it is fine. Ids must be unique within a sheet, whichever spelling of the id column
// supplied them. They also share one space with positions: in IdCollidesWithPosition the first row
// has no id and takes 0, which the second row then claims. The last case nests 100 arrays inside a
// cell.
INSTANTIATE_TEST_SUITE_P(
    Sheets, RefusedData,
    ::testing::Values(BadData{"NotJson", "{\"Level\":["}, BadData{"TopLevelArray", "[{\"Lv\":\"1\"}]"},
                      BadData{"SheetIsObject", R"({"Level":{"Lv":"1"}})"},
                      BadData{"OtherMemberNotArray", R"({"Level":[],"Version":3})"},
                      BadData{"RowNotObject", R"({"Level":[1,2]})"},
                      BadData{"DuplicateIds", R"({"Item":[{"id":"a"},{"ID":"a"}]})"},
                      BadData{"IdCollidesWithPosition", R"({"Item":[{"price":"1"},{"id":"0"}]})"},
                      BadData{"NestedTooDeeply", "{\"Level\":[{\"Lv\":" + std::string(100, '[') + std::string(100, ']') + "}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
