#pragma once
// The tutorial file (assets/Tutorials.json): which tutorials exist, at which level each runs,
// and its tasks, each naming a task kind, branch entries of the level data, offsets, durations,
// interface objects by name, and conditions and actions from a fixed set:
//
//   {"tutorials": [{"name": "TutorialLevel1", "level": 1, "tasks": [
//       {"kind": "TutorialToggleClickOnBranch", "branch": 1, "enable": false},
//       {"kind": "TutorialRunMonoBehaviorAction", "action": {"name": "ShowCaption", "text": "..."}},
//       {"kind": "TutorialClickOnBranch", "branch": 0, "offset": [1.2, 0.4], "rotation": 20},
//       {"kind": "TutorialWaitUtil", "condition": {"name": "NoBirdInFlight"}, "interval": 0.2}]}]}
//
// Reading checks everything that needs no scene (kinds, members, types, condition and action
// names); building resolves object names. Either problem names the entry, and that tutorial is
// skipped while the others load.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace Tutorial {

struct TaskEntry {
    std::string name;
    std::string kind;
    engine::Json fields;  // the task's members as written
};

struct TutorialEntry {
    std::string name;
    int level = 0;
    std::string levelFrom;  // a game configuration level, instead of `level`
    std::vector<TaskEntry> tasks;
};

struct TutorialFileContent {
    std::vector<TutorialEntry> tutorials;
    std::vector<std::string> errors;
};

/// Reads a tutorial file's text. Never throws.
TutorialFileContent ParseTutorialFile(std::string_view text);

/// The fixed sets the file may name.
const std::vector<std::string>& TaskKinds();
const std::vector<std::string>& ConditionNames();
const std::vector<std::string>& ActionNames();
const std::vector<std::string>& ComponentNames();
const std::vector<std::string>& ConfigLevelNames();

}  // namespace Tutorial
