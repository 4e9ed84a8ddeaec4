#pragma once
// Makes tutorial objects from the file's entries: a tutorial object with one child per task,
// its branch references bound to the board, its interface objects found by name (inactive ones
// too), and its conditions and actions made from the fixed set.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialFile.h"
#include "tutorial/TutorialHand.h"

namespace Puzzle {
class GameController;
}

namespace Tutorial {

/// The interface objects the caption and hint actions use.
constexpr const char* CAPTION_OBJECT = "TutorialCaption";
constexpr const char* HINT_OBJECT = "HandPointHint";

struct TutorialBuildContext {
    engine::Ref<Puzzle::GameController> game;
    engine::Ref<TutorialHand> hand;
};

/// The current value of a configuration level named by ConfigLevelNames (0 when unknown).
int ConfigLevel(const std::string& name);

/// Builds the tutorial under `parent`; on a name that cannot be found, builds nothing and
/// returns null with `error` naming the task.
Tutorial* BuildTutorial(const TutorialEntry& entry, const TutorialBuildContext& context, engine::Transform& parent,
                        std::string& error);

}  // namespace Tutorial
