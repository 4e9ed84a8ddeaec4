// roost-series-check run as a level designer runs it: on a small series with a known
// duplicate, a near-duplicate, a level where the lock matters and one where it does not, and a
// level that needs a partial move, compared with the level tool's own report; its usage errors;
// and (ROOST_LONG=1) the full check of the packaged series.
#include <gtest/gtest.h>

#include "support/Command.h"


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using roost_test::ReadFileText;
using roost_test::CommandLine;
using Result = roost_test::CommandResult;

const std::string kFixtures = std::string(ROOST_SOURCE_DIR) + "/tests/series-check/fixtures/";

class SeriesCheckRun : public roost_test::ScratchFolderTest {
protected:
    SeriesCheckRun() : ScratchFolderTest("roost-series-check") {}

    Result Check(const std::vector<std::string>& args) { return Shell(CommandLine(ROOST_SERIES_CHECK, args)); }
    // The level tool's report of a series, written where the checker can read it.
    std::string ToolReport(const std::string& series, const std::string& rule) {
        const std::string path = (dir_ / (rule + ".txt")).string();
        const Result run = Shell(CommandLine(ROOST_LEVELS_TOOL, {"report", series, "--rule", rule}));
        EXPECT_EQ(run.status, 0) << run.err;
        std::ofstream(path) << run.out;
        return path;
    }
};

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The table row of a level in the section of one series.
std::string LevelRow(const std::string& out, const std::string& series, int level) {
    const auto section = out.find("\n" + series + ": ");
    if (section == std::string::npos) return {};
    std::istringstream lines(out.substr(section + 1));
    std::string line;
    std::getline(lines, line);  // the section title
    while (std::getline(lines, line) && !line.empty()) {
        std::istringstream fields(line);
        int number = 0;
        if (fields >> number && number == level) return line;
    }
    return {};
}

std::vector<std::string> Fields(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// The report with the moves column of one level replaced.
std::string WithMoves(const std::string& report, int level, const std::string& moves) {
    std::istringstream lines(report);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        auto fields = Fields(line);
        if (fields.size() > 4 && fields[0] == std::to_string(level)) {
            fields[4] = moves;
            line.clear();
            for (const auto& f : fields) line += "  " + f;
        }
        out += line + "\n";
    }
    return out;
}

TEST_F(SeriesCheckRun, ReportsEachFaultOfASmallSeriesAndAgreesWithTheLevelTool) {
    const std::string classic = kFixtures + "classic.json", challenge = kFixtures + "challenge.json";
    const Result run = Check({"--classic", classic, "--challenge", challenge, "--tool-classic",
                           ToolReport(classic, "classic"), "--tool-challenge", ToolReport(challenge, "challenge"),
                           "--min-classic", "5", "--min-challenge", "2"});
    EXPECT_EQ(run.status, 1) << run.err;  // rules fail: duplicates and a plain challenge level
    const std::string& out = run.out;

    // Classic 2 is classic 1 with branches reordered and colours renamed; challenge 2 is classic 5.
    EXPECT_TRUE(Has(out, "duplicate: classic 1 = classic 2")) << out;
    EXPECT_TRUE(Has(out, "duplicate: classic 5 = challenge 2")) << out;
    // Classic 3 is one swap from classic 1 (and so from its copy); a duplicate is not also a near one.
    EXPECT_TRUE(Has(out, "near-duplicate (one swap): classic 1 ~ classic 3")) << out;
    EXPECT_TRUE(Has(out, "near-duplicate (one swap): classic 2 ~ classic 3")) << out;
    EXPECT_FALSE(Has(out, "near-duplicate (one swap): classic 1 ~ classic 2")) << out;

    // Columns: level colours branches empty moves classic lock partial dead-end won tool states.
    struct Row {
        const char* series;
        int level;
        const char* moves;
        const char* classicMoves;
        const char* lock;
        const char* partial;
    } rows[] = {
        {"classic", 4, "7", "-", "-", "needed"},
        {"classic", 5, "3", "-", "-", "-"},
        {"challenge", 1, "9", "8", "yes", "needed"},
        {"challenge", 2, "3", "3", "no", "-"},
    };
    for (const auto& r : rows) {
        const auto f = Fields(LevelRow(out, r.series, r.level));
        ASSERT_EQ(f.size(), 12u) << r.series << " " << r.level << "\n" << out;
        EXPECT_EQ(f[4], r.moves) << r.series << " " << r.level;
        EXPECT_EQ(f[5], r.classicMoves) << r.series << " " << r.level;
        EXPECT_EQ(f[6], r.lock) << r.series << " " << r.level;
        EXPECT_EQ(f[7], r.partial) << r.series << " " << r.level;
        EXPECT_EQ(f[10], r.moves) << "the level tool's length, " << r.series << " " << r.level;
    }

    EXPECT_TRUE(Has(out, "PASS  classic: shortest lengths agree with the level tool's report: 5 levels equal")) << out;
    EXPECT_TRUE(Has(out, "PASS  challenge: shortest lengths agree with the level tool's report: 2 levels equal")) << out;
    EXPECT_TRUE(Has(out, "FAIL  challenge: the lock matters on every level")) << out;
    EXPECT_TRUE(Has(out, "1 levels where it does not: 2 (3 both)")) << out;
    EXPECT_TRUE(Has(out, "FAIL  no duplicate within or across the series")) << out;
    EXPECT_TRUE(Has(out, "PASS  every level valid")) << out;
    EXPECT_TRUE(Has(out, "verdict: FAIL")) << out;
}

TEST_F(SeriesCheckRun, NamesEachLevelWhereTheLevelToolsLengthDiffers) {
    const std::string classic = kFixtures + "classic.json";
    std::string report = ReadFileText(ToolReport(classic, "classic"));
    // Level 4 is 7 moves; a report claiming 8 (and one with no proven length for level 5).
    report = WithMoves(report, 4, "8");
    report = WithMoves(report, 5, "~3");
    const Result run = Check({"--classic", classic, "--tool-classic", Write("doctored.txt", report), "--min-classic", "5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.out, "disagreement: classic 4: checker 7, tool 8")) << report << run.out;
    EXPECT_TRUE(Has(run.out, "disagreement: classic 5: checker 3, tool unproven")) << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL  classic: shortest lengths agree with the level tool's report")) << run.out;
}

TEST_F(SeriesCheckRun, UsageAndUnreadableFiles) {
    const std::string classic = kFixtures + "classic.json";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "give --classic FILE, --challenge FILE or both"},
        {{"--classic"}, "--classic needs a value"},
        {{"--classic", classic, "--colour", "3"}, "unknown option --colour"},
        {{"--classic", classic, "--jobs", "7"}, "--jobs takes at most 6"},
        {{"--classic", classic, "--playouts", "many"}, "--playouts takes a whole number"},
        {{"--classic", classic, "--max-step", "2"}, "--max-step takes a share from 0 to 1"},
        {{"--tool-classic", "r.txt", "--challenge", classic}, "--tool-classic needs --classic"},
        {{"--classic", "/nonexistent/levels.json"}, "/nonexistent/levels.json: cannot be read"},
        {{"--classic", Write("bad.json", "{\"Level\": [\n {\"Lv\": \"1\" \"B1\": \"x\"}]}")}, "bad.json:2:"},
        {{"--classic", Write("sheetless.json", "{\"Levels\": []}")}, "no \"Level\" sheet"},
        {{"--classic", classic, "--tool-classic", Write("empty.txt", "nothing here\n")}, "no level lines"},
    };
    for (const auto& c : cases) {
        const Result run = Check(c.args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.out << run.err;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    EXPECT_EQ(Check({"--help"}).status, 0);
    EXPECT_TRUE(Has(Check({"--help"}).out, "Exit status"));
}

TEST_F(SeriesCheckRun, ABrokenLevelAndAMislabelledRuleFailTheValidityRule) {
    const std::string series = Write("broken.json", R"({"Series":[{"Rule":"challenge"}],"Level":[
        {"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"},
        {"Lv":"2","B1":"0,0,1,1","B2":"1,1,0","B3":"x"}]})");
    const Result run = Check({"--classic", series, "--min-classic", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.out, "classic row 2: colour 0 occurs 3 times (must be exactly 4)")) << run.out;
    EXPECT_TRUE(Has(run.out, "names the rule challenge but is checked as classic")) << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL  every level valid")) << run.out;
    EXPECT_EQ(Fields(LevelRow(run.out, "classic", 2))[4], "invalid") << run.out;
}

// The packaged series, all 400 levels (about four minutes in the sanitized test build).
TEST_F(SeriesCheckRun, PackagedSeries) {
    if (!std::getenv("ROOST_LONG")) GTEST_SKIP() << "set ROOST_LONG=1 for the full check of the packaged series";
    const std::string classic = std::string(ROOST_ASSETS_DIR) + "/levels/ClassicLevelQGD.json";
    const std::string challenge = std::string(ROOST_ASSETS_DIR) + "/levels/ChallengeLevelQGD.json";
    const Result run = Check({"--classic", classic, "--challenge", challenge, "--tool-classic",
                           ToolReport(classic, "classic"), "--tool-challenge", ToolReport(challenge, "challenge")});
    std::cout << run.out;
    EXPECT_NE(run.status, 2) << run.err;
    EXPECT_TRUE(Has(run.out, "PASS  every level valid")) << run.out;
    EXPECT_TRUE(Has(run.out, "PASS  every level solvable under its series' rule")) << run.out;
    EXPECT_TRUE(Has(run.out, "PASS  classic: shortest lengths agree with the level tool's report")) << run.out;
    EXPECT_TRUE(Has(run.out, "PASS  challenge: shortest lengths agree with the level tool's report")) << run.out;
    EXPECT_TRUE(Has(run.out, "PASS  no duplicate within or across the series")) << run.out;
    // ... and every other rule holds too: the exit status says all hold; the summary names any that fails.
    const std::string summary = run.out.substr(run.out.find("\nsummary\n"));
    EXPECT_EQ(run.status, 0) << summary;
    EXPECT_FALSE(Has(summary, "  FAIL")) << summary;
}

}  // namespace
