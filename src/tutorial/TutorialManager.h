#pragma once
// The tutorial runner. (Stand-in until the tutorials land: remembers which levels were checked.)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tutorial {

class TutorialManager : public engine::Component {
public:
    static inline engine::Ref<TutorialManager> _instance;
    static TutorialManager* Instance() { return _instance.get(); }

    void Awake() override { _instance = this; }
    /// Runs every tutorial whose id is the level number.
    void CheckTutorial(int currentLevel) { checkedLevels.push_back(currentLevel); }

    std::vector<int> checkedLevels;
};

}  // namespace Tutorial
