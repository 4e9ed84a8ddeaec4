#pragma once
// The tutorial's pointing hand. (Only its object is used here: the HUD hides it.)
#include "engine/core/Component.h"

namespace Tutorial {

class TutorialHand : public engine::Component {};

}  // namespace Tutorial
