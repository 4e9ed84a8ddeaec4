// The tutorial file: every problem names its entry, that tutorial is skipped, the rest load.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tutorial/TutorialFile.h"
#include "tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

// Sends tutorial JSON down two paths: Load on the fixture's manager, which fills
// manager->tutorials and reports problems in the log, and Tutorial::ParseTutorialFile, which hands
// back the tutorials and the error strings directly. The first shows what a running game is left
// with after bad text, the second checks the reading alone. A fault inside one entry costs that
// entry, while text whose outer shape is wrong yields no tutorial. The log is shared through the
// fixture, so the loops that count log lines clear it before each load.
class TutorialFileTest : public TutorialFixture {};

TEST_F(TutorialFileTest, ABrokenEntryIsSkippedWithAnErrorNamingItAndTheOthersLoad) {
    struct Case {
        const char* task;
        const char* error;  // the part of the error line after the entry's name
    };
    // A task without a name is reported under its index and kind, so an unnamed TutorialWait in
    // first place becomes '0_TutorialWait', while the click task named Go is reported as 'Go'. A
    // task of unknown kind is reported by its index alone.
    const Case cases[] = {
        {R"({"kind": "TutorialJump"})", "task 0: unknown kind 'TutorialJump'"},
        {R"({"kind": "TutorialWaitUtil", "condition": {"name": "BirdsHappy"}})",
         "task 0 '0_TutorialWaitUtil': 'condition' names an unknown condition 'BirdsHappy'"},
        {R"({"kind": "TutorialRunMonoBehaviorAction", "action": {"name": "Explode"}})",
         "task 0 '0_TutorialRunMonoBehaviorAction': 'action' names an unknown action 'Explode'"},
        {R"({"name": "Go", "kind": "TutorialClickTask", "button": "BtnNowhere"})",
         "task 0 'Go': no object named 'BtnNowhere'"},
        {R"({"kind": "TutorialDisableTask", "objects": ["Ghost"]})", "task 0 '0_TutorialDisableTask': no object named 'Ghost'"},
        {R"({"kind": "TutorialDisableComponent", "object": "BtnUndo", "component": "Slider"})",
         "task 0 '0_TutorialDisableComponent': 'BtnUndo' has no component 'Slider'"},
        {R"({"kind": "TutorialClickOnBranch"})", "task 0 '0_TutorialClickOnBranch': missing member 'branch'"},
        {R"({"kind": "TutorialClickOnBranch", "branch": -1})",
         "task 0 '0_TutorialClickOnBranch': 'branch' must be a whole number from 0"},
        {R"({"kind": "TutorialWait", "waitTime": "long"})",
         "task 0 '0_TutorialWait': 'waitTime' must be a number of seconds from 0 to 3600"},
        {R"({"kind": "TutorialWait", "wiatTime": 2})", "task 0 '0_TutorialWait': unknown member 'wiatTime'"},
        {R"({"kind": "TutorialMoveHandToBranch", "branch": 0, "offset": [1]})",
         "task 0 '0_TutorialMoveHandToBranch': 'offset' must be [x, y]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        log->Clear();
        // Emptied so that the size of one checked below can come from this case's load alone.
        manager->tutorials.clear();
        // Good stands after Bad, so its presence shows that reading goes on past the broken entry.
        manager->Load(std::string(R"({"tutorials": [{"name": "Bad", "level": 1, "tasks": [)") + c.task +
                      R"(]}, {"name": "Good", "level": 1, "tasks": [{"kind": "TutorialWait"}]}]})");
        ASSERT_EQ(manager->tutorials.size(), 1u);
        EXPECT_EQ(manager->tutorials[0]->gameObject().name(), "Good");
        const auto errors = log->entries();
        // Other log lines are tolerated. Exactly one error must carry the tutorial's name, the
        // case's text and the skip notice, so a problem reported twice fails like one not
        // reported.
        int matching = 0;
        for (const auto& e : errors)
            if (e.level == engine::LogLevel::Error && e.text.find("tutorial 'Bad'") != std::string::npos &&
                e.text.find(c.error) != std::string::npos && e.text.find("it is skipped") != std::string::npos)
                ++matching;
        EXPECT_EQ(matching, 1) << (errors.empty() ? std::string("no log line") : errors.back().text);
    }
}

TEST_F(TutorialFileTest, EntriesWithoutAUsableLevelOrTasksAreSkipped) {
    // Each entry breaks one rule: no name, no level, two sources for the level, a level below 1,
    // an unknown configuration value, no tasks, and not being an object.
    const char* entries[] = {
        R"({"level": 1, "tasks": [{"kind": "TutorialWait"}]})",
        R"({"name": "NoLevel", "tasks": [{"kind": "TutorialWait"}]})",
        R"({"name": "Both", "level": 1, "levelFrom": "LevelForUndoHelper", "tasks": [{"kind": "TutorialWait"}]})",
        R"({"name": "Zero", "level": 0, "tasks": [{"kind": "TutorialWait"}]})",
        R"({"name": "Config", "levelFrom": "LevelForEverything", "tasks": [{"kind": "TutorialWait"}]})",
        R"({"name": "Empty", "level": 1, "tasks": []})",
        R"("just text")",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        const auto content = Tutorial::ParseTutorialFile(std::string(R"({"tutorials": [)") + entry + "]}");
        EXPECT_TRUE(content.tutorials.empty());
        // Must stop here on a mismatch, because the next line reads the first error.
        ASSERT_EQ(content.errors.size(), 1u);
        // The position is expected, not the name, since an entry may have no name to report.
        EXPECT_NE(content.errors[0].find("entry 0"), std::string::npos) << content.errors[0];
    }
}

TEST_F(TutorialFileTest, AFileThatCannotBeReadLoadsNothingAndTheBoardPlaysOn) {
    for (const char* text : {"", "{", "[1, 2]", R"({"tutorials": 3})", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"}) {
        SCOPED_TRACE(text);
        log->Clear();
        manager->Load(text);
        EXPECT_TRUE(manager->tutorials.empty());
        EXPECT_EQ(log->CountContaining("no tutorial is read"), 1);
    }
    // A failed read must leave the board usable: the start check finds nothing to run, and the two
    // 4s at the end of branch 0 still move to the empty branch 2.
    BuildLevelOne();
    manager->CheckTutorial(1);
    Move(0, 2);
    EXPECT_EQ(Ids(B(2)), (std::vector<int>{4, 4}));
}

TEST_F(TutorialFileTest, ThePackagedFileReadsWithoutProblems) {
    auto text = engine::Resources::LoadText("Tutorials.json");
    ASSERT_TRUE(text);
    const auto content = Tutorial::ParseTutorialFile(*text);
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(content.errors.empty()) << content.errors.front();
    // A lower bound, so tutorials can be added to the packaged file without touching this test.
    EXPECT_GE(content.tutorials.size(), 5u);
}

}  // namespace
}  // namespace tutorial_test
