// The level tool as a level designer uses it: each slip in a series file or on the command
// line gets a message that names it and the exit status its help promises (0 done, 1 the
// levels fail, 2 bad usage or an unreadable file).
#include <gtest/gtest.h>
#include "support/Command.h"
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using roost_test::ReadFileText;
using roost_test::CommandLine;
using roost_test::ShellQuote;
using Outcome = roost_test::CommandResult;

// Each case starts the real executable as a separate process and judges it by its exit status and
// its printed text, so no code of the tool is linked or called here. Files go into the scratch
// folder of the test, reached through Write and dir_.
class Tool : public roost_test::ScratchFolderTest {
protected:
    Tool() : ScratchFolderTest("roost-levels-tool") {}

    // The assets option goes after whatever the case passes, so a case's own last argument is not
    // the last on the command line. A case that wants its own --assets must use Bare, or the line
    // would carry the option twice.
    Outcome RunTool(const std::vector<std::string>& args) {
        return Shell(CommandLine(ROOST_LEVELS_TOOL, args) + " --assets " + ShellQuote(ROOST_ASSETS_DIR));
    }
    // Without the --assets the other calls add, for the cases about that option itself.
    Outcome Bare(const std::vector<std::string>& args) {
        return Shell(CommandLine(ROOST_LEVELS_TOOL, args));
    }
};

// A level with its rule named, as the tool writes them.
std::string Series(const std::string& rows, const std::string& rule = "classic") {
    return "{\"Series\":[{\"Rule\":\"" + rule + "\"}],\n\"Level\":[\n" + rows + "\n]}\n";
}

// Colours 0 and 1 occur four times each and B3 is empty. Three moves solve it: one pair goes to
// B3, the matching pair from the other branch completes the first, and the pair left over
// completes B3. SolvesALevel expects exactly that number.
const char* kGoodRow = R"({"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"})";

struct FileCase {
    // Becomes the last part of the gtest name, so it must be letters and digits without spaces and
    // must not repeat within its suite.
    const char* name;
    std::string text;
    // Must hold at least the subcommand, because the path is inserted behind its first element.
    // Options may follow it here.
    std::vector<std::string> command;  // the file's path is added after the command
    int status;
    std::string says;     // expected on standard output or error
    // Left empty when there is nothing to rule out; the test then skips the check.
    std::string neverSays;  // a misleading message the old reading gave
};

class SeriesFileSlip : public Tool, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SeriesFileSlip, IsNamedWithItsExitStatus) {
    const FileCase& c = GetParam();
    std::string path = Write("series.json", c.text);
    std::vector<std::string> args = c.command;
    // The path goes between the subcommand and its options: {"validate", "--rule", "challenge"}
    // becomes validate, path, --rule, challenge. An empty command would make begin() + 1 invalid.
    args.insert(args.begin() + 1, path);
    Outcome r = RunTool(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Both streams are searched as one text, so a case fixes the wording of a message but not the
    // stream it is printed on.
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << "wanted: " << c.says << "\n" << r.out << r.err;
    // An empty string is found at position 0 of any text, so without this condition each case that
    // rules nothing out would fail.
    if (!c.neverSays.empty()) {
        EXPECT_EQ((r.out + r.err).find(c.neverSays), std::string::npos) << r.out << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Validate, SeriesFileSlip,
    ::testing::Values(
        FileCase{"SoundSeriesPasses", Series(kGoodRow), {"validate"}, 0, "1 levels, 0 failing, classic rule", ""},
        FileCase{"UnknownColumn", Series(R"({"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x","B13":"2,2,2,2"})"),
                 {"validate"}, 1, "unknown column 'B13'", ""},
        FileCase{"LetterPiece", Series(R"({"Lv":"1","B1":"0,o,1,1","B2":"1,1,0,0","B3":"x"})"), {"validate"}, 1,
                 "\"o\" is not a colour id", ""},
        FileCase{"OtherLetterPiece", Series(R"({"Lv":"1","B1":"0,0,1,1","B2":"1,1,a,0","B3":"x"})"), {"validate"}, 1,
                 "\"a\" is not a colour id", ""},
        FileCase{"EmptyMarkWithASpace", Series(R"({"Lv":"1","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x "})"), {"validate"},
                 1, "\"x \" is not a colour id", ""},
        FileCase{"WordForLevelNumber", Series(R"({"Lv":"one","B1":"0,0,1,1","B2":"1,1,0,0","B3":"x"})"), {"validate"},
                 1, "Lv reads \"one\", not a level number", "level number 0"},
        FileCase{"NoLevels", Series(""), {"validate"}, 1, "no levels", ""},
        FileCase{"NoRuleNamed", std::string("{\"Level\":[") + kGoodRow + "]}", {"validate"}, 2,
                 "does not name its rule", ""},
        FileCase{"RuleGivenForAFileWithoutOne", std::string("{\"Level\":[") + kGoodRow + "]}",
                 {"validate", "--rule", "challenge"}, 0, "challenge rule", ""},
        FileCase{"BadJsonHasLineAndColumn", "{\"Level\":[\n  {\"Lv\":\"1\",\n    \"B1\" \"0,0\"}\n]}", {"validate"}, 2,
                 "series.json:3:", ""},
        FileCase{"FourOfEachBroken", Series(R"({"Lv":"1","B1":"0,0,1","B2":"1,1,0,0","B3":"x"})"), {"validate"}, 1,
                 "colour 1 occurs 3 times", "not solvable"}),
    [](const auto& info) { return std::string(info.param.name); });

// BrokenCountNamed has colour 0 three times in B1 and twice in B2, which makes 5, while colour 1
// still occurs four times. The unsolvable report level keeps four of each colour, so it passes the
// count check; it fails because both branches are full and there is no third one to move to.
// LevelOutOfRange needs its second level for the range 1..2 in the message.
INSTANTIATE_TEST_SUITE_P(
    SolveAndReport, SeriesFileSlip,
    ::testing::Values(
        FileCase{"SolvesALevel", Series(kGoodRow), {"solve"}, 0, "Level 1: 3 moves (shortest)", ""},
        FileCase{"LevelOutOfRange", Series(std::string(kGoodRow) + ",\n" + R"({"Lv":"2","B1":"1,1,0,0","B2":"0,0,1,1","B3":"x"})"),
                 {"solve", "--level", "999"}, 2, "has no level 999: its levels are 1..2", ""},
        FileCase{"BrokenCountNamed", Series(R"({"Lv":"1","B1":"0,0,0,1","B2":"1,1,0,0","B3":"1"})"), {"solve"}, 1,
                 "colour 0 occurs 5 times (must be exactly 4), so the level can never be won", "not solvable"},
        FileCase{"ReportFailsOnAnUnsolvableLevel", Series(R"({"Lv":"1","B1":"0,1,0,1","B2":"1,0,1,0"})"), {"report"},
                 1, "Level 1: not solvable under the classic rule", ""},
        FileCase{"ReportOfASoundSeries", Series(kGoodRow), {"report", "--playouts", "50"}, 0, "dead-end", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike FileCase, args is the whole command apart from the assets option, and no file is written
// for it.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string says;
};

// A fixture of its own is needed because a parameterised gtest fixture takes one parameter type,
// and these cases carry a UsageCase.
class CommandLineSlip : public Tool, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CommandLineSlip, IsNamedWithItsExitStatus) {
    const UsageCase& c = GetParam();
    Outcome r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << "wanted: " << c.says << "\n" << r.out << r.err;
}

// A request that contradicts itself, such as a minimum of 9 moves above a maximum of 5, is a usage
// error with status 2. One that is well formed but cannot be met, such as 40 moves with two
// colours, gives 1. The test does not create x.json, so the unknown option has to be reported even
// though that file is absent. A --branches value is one argument with spaces between its branches.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineSlip,
    ::testing::Values(
        UsageCase{"UnknownOption", {"solve", "--branches", "0,0,1,1 1,1,0,0 x", "--frobnicate"}, 2,
                  "unknown option --frobnicate"},
        UsageCase{"UnknownFlagLast", {"validate", "x.json", "--verbose"}, 2, "unknown option --verbose"},
        UsageCase{"NotANumber", {"solve", "--branches", "0,0,1,1 1,1,0,0 x", "--max-states", "lots"}, 2,
                  "--max-states needs a whole number, not 'lots'"},
        UsageCase{"ContradictoryMoveRange",
                  {"generate", "--seed", "1", "--colours", "3", "--empty", "2", "--min-moves", "9", "--max-moves", "5"},
                  2, "--min-moves 9 is above --max-moves 5"},
        UsageCase{"ImpossibleMoveRange", {"generate", "--seed", "1", "--colours", "2", "--empty", "1", "--min-moves", "40"},
                  1, "nothing written"},
        UsageCase{"NoEmptyBranch", {"generate", "--seed", "1", "--colours", "3", "--empty", "0"}, 1,
                  "no move is possible"},
        UsageCase{"BranchesBreakFourOfEach", {"solve", "--branches", "0,0,1 1,1,0 x"}, 1, "colour 0 occurs 3 times"},
        UsageCase{"ReportHelpNamesMaxStates", {"report", "--help"}, 0, "--max-states N"},
        UsageCase{"GenerateHelpNamesExitStatus", {"generate", "--help"}, 0, "Exit status"},
        UsageCase{"SolvesBranchesGiven", {"solve", "--branches", "0,0,1,1 1,1,0,0 x"}, 0, "3 moves (shortest)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tool, AMissingAssetsFolderStopsOnceWithStatus2) {
    std::string rows;
    // Thirty sound levels that differ just in their number: a tool that met the missing folder
    // once per level would repeat itself, and the search for "level 2" below would find it.
    for (int lv = 1; lv <= 30; ++lv)
        rows += std::string(lv > 1 ? ",\n" : "") + "{\"Lv\":\"" + std::to_string(lv) +
                "\",\"B1\":\"0,0,1,1\",\"B2\":\"1,1,0,0\",\"B3\":\"x\"}";
    std::string path = Write("series.json", Series(rows));
    // Bare is used because RunTool would add a second --assets with the real folder.
    Outcome r = Bare({"validate", path, "--assets", (dir_ / "no-such-folder").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("level 2"), std::string::npos) << r.out;

    // A folder that is there but holds no bird catalogue stops the same way.
    fs::create_directories(dir_ / "empty-assets");
    r = Bare({"validate", path, "--assets", (dir_ / "empty-assets").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no bird catalogue"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("level 2"), std::string::npos) << r.out;
}

TEST_F(Tool, GeneratedSeriesKeepsItsRuleForValidate) {
    std::string out = (dir_ / "made.json").string();
    Outcome made = RunTool({"generate", "--seed", "5", "--colours", "3", "--empty", "2", "--rule", "challenge", "--count", "2",
                      "--out", out});
    // The rest reads the file this run writes, so a failure here has to stop the test.
    ASSERT_EQ(made.status, 0) << made.err;
    // No --rule is given, so the rule must come from the generated file itself; a file that names
    // none ends with status 2, as the NoRuleNamed case shows.
    Outcome checked = RunTool({"validate", out});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("challenge rule"), std::string::npos) << checked.out;
}

TEST_F(Tool, GenerateIsReproducibleByteForByte) {
    std::string a = (dir_ / "a.json").string(), b = (dir_ / "b.json").string();
    // Same seed and same request, once with one job and once with three: the way the work is split
    // must not show in the file.
    ASSERT_EQ(RunTool({"generate", "--seed", "9", "--colours", "4", "--empty", "2", "--count", "3", "--jobs", "1", "--out", a})
                  .status,
              0);
    ASSERT_EQ(RunTool({"generate", "--seed", "9", "--colours", "4", "--empty", "2", "--count", "3", "--jobs", "3", "--out", b})
                  .status,
              0);
    EXPECT_EQ(ReadFileText(a), ReadFileText(b));
    // Two empty texts would also compare equal, so this checks that the last of the three
    // requested levels is really there.
    EXPECT_NE(ReadFileText(a).find("\"Lv\":\"3\""), std::string::npos);
}

TEST_F(Tool, ImpossibleRequestWritesNothing) {
    std::string out = (dir_ / "never.json").string();
    // The request of the ImpossibleMoveRange case, now with an output path, to show that a failed
    // run does not leave an empty or partial file behind.
    Outcome r = RunTool({"generate", "--seed", "1", "--colours", "2", "--empty", "1", "--min-moves", "40", "--out", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Tool, ReportPlotHasALegendWithLineSamples) {
    // The second level has three colours, four birds of each, and two empty branches, against two
    // colours and one empty branch in the first, so the plotted values differ between the levels.
    std::string path = Write("series.json", Series(std::string(kGoodRow) + ",\n" +
                                                   R"({"Lv":"2","B1":"0,1,2,0","B2":"1,2,0,1","B3":"2,0,1,2","B4":"x","B5":"x"})"));
    std::string svg = (dir_ / "curve.svg").string();
    Outcome r = RunTool({"report", path, "--svg", svg, "--playouts", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = ReadFileText(svg);
    for (const char* label : {"shortest solution (moves)", "moves above the lower bound", "colours", "empty branches",
                              "dead-end share"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // Each name stands right after a short sample of its line: <line .../><text ...>name
    for (const char* label : {"shortest solution (moves)", "moves above the lower bound", ">colours<", "empty branches",
                              "dead-end share"}) {
        // The brackets around ">colours<" are cut off again: 9 characters, of which 7 are kept
        // from index 1. The search below puts the ">" back for each label.
        std::string name = label[0] == '>' ? std::string(label).substr(1, std::strlen(label) - 2) : label;
        // Takes the last place where a text element starts with the name, so an earlier one with
        // the same start is passed over.
        std::size_t at = text.rfind(">" + name);
        ASSERT_NE(at, std::string::npos) << name;
        std::size_t sample = text.rfind("<line ", at);
        ASSERT_NE(sample, std::string::npos) << name;
        std::string between = text.substr(sample, at - sample);
        EXPECT_NE(between.find("stroke=\"#"), std::string::npos) << between;
        EXPECT_NE(between.find("/><text "), std::string::npos) << between;
        // The piece runs from "<line " up to just before the ">" that closes the text tag. Exactly
        // two "<" therefore means the line and the text are neighbours with no other element
        // between them.
        EXPECT_EQ(std::count(between.begin(), between.end(), '<'), 2) << between;
    }
}

// Reads everything a child writes to its terminal.
std::string RunOnATerminal(const std::vector<std::string>& args, int& status) {
    int master = -1;
    // The child gets a pseudo-terminal as its standard input, output and error, so it behaves as
    // it does in front of a person. Both output streams arrive mixed on master.
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // The pointers borrow from args, which stays alive until execv replaces the process. The
        // list needs a closing null, and as no shell is involved nothing is quoted; args[0] must
        // be a path, since execv does not search PATH.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers copied from the test process,
        // which must not run a second time in the child; 127 is the shell's status for a command
        // that was not found.
        _exit(127);
    }
    std::string got;
    char buf[4096];
    for (;;) {
        // All output is read before waitpid. Waiting first could hang for good: a child that fills
        // the terminal buffer blocks until someone reads.
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the child has closed its side
        got.append(buf, static_cast<std::size_t>(n));
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    close(master);
    // A child ended by a signal has no exit status, so it is reported as -1, which no normal exit
    // can give.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return got;
}

TEST_F(Tool, PlanShowsProgressOnATerminal) {
    std::string plan = Write("plan.json", R"({"series":[{"name":"tiny","file":"tiny.json","rule":"classic","seed":3,
        "rhythmFrom":100,"stages":[{"levels":3,"colours":3,"empty":2,"moves":[5,7]}]}]})");
    int status = -1;
    // Started through the terminal helper and not RunTool, because the progress display is wanted
    // on a terminal. The plan names its file without a folder, and --root decides where it lands.
    std::string screen = RunOnATerminal({ROOST_LEVELS_TOOL, "generate", "--plan", plan, "--root", dir_.string(), "--assets",
                                         ROOST_ASSETS_DIR},
                                        status);
    EXPECT_EQ(status, 0) << screen;
    EXPECT_NE(screen.find("tiny: making 3 classic levels"), std::string::npos) << screen;
    // The end of the progress line with the final count: the bar's closing bracket, then all three
    // levels done.
    EXPECT_NE(screen.find("] 3/3"), std::string::npos) << screen;
    EXPECT_TRUE(fs::exists(dir_ / "tiny.json"));
}

}  // namespace
