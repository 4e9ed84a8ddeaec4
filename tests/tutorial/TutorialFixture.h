#pragma once
// A board (the game's own scene content) with a tutorial runner, a plain hand, and the
// interface objects the tutorial file names: the caption, the pointing hint and one button.
// Tutorials come from text given by the test; the level order shuffle is off unless asked for.
#include <string>

#include "board/BoardFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tutorial/HandPointHint.h"
#include "tutorial/TutorialBuild.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTask.h"

namespace tutorial_test {

class TutorialFixture : public board_test::BoardFixture {
protected:
    TutorialFixture() {
        engine::Runtime::BuildGuard guard;
        handObject = engine::GameObject::Create("TutorialHand");
        hand = handObject->AddComponent<Tutorial::TutorialHand>();
        handObject->SetActive(false);
        caption = engine::GameObject::Create(Tutorial::CAPTION_OBJECT);
        captionText = caption->AddComponent<engine::ui::Text>();
        caption->SetActive(false);
        hintObject = engine::GameObject::Create(Tutorial::HINT_OBJECT);
        engine::GameObject::Create("Hand", &hintObject->transform());
        hint = hintObject->AddComponent<Tutorial::HandPointHint>();
        button = engine::GameObject::Create("BtnUndo")->AddComponent<engine::ui::Button>();
        button->transform().SetPosition({500, 300, 0});
        auto* managerObject = engine::GameObject::Create("TutorialManager");
        manager = managerObject->AddComponent<Tutorial::TutorialManager>();
        manager->dataPath.clear();  // tests give the text
        manager->game = game;
        manager->hand = hand;
    }

    /// The three-branch level the first tutorial is written for.
    void BuildLevelOne() { Build({{7, 7, 4, 4}, {4, 4, 7, 7}, {}}); }
    void Load(const std::string& tasks, int level = 1, const std::string& name = "T") {
        manager->Load(R"({"tutorials": [{"name": ")" + name + R"(", "level": )" + std::to_string(level) +
                      R"(, "tasks": [)" + tasks + "]}]}");
    }
    Tutorial::Tutorial* Find(const std::string& name) const {
        for (auto& t : manager->tutorials)
            if (t && t->gameObject().name() == name) return t.get();
        return nullptr;
    }
    Tutorial::Tutorial& Only() { return *manager->tutorials.at(0); }
    /// A finger on a branch: the pointer-down the engine delivers (board first, then tutorial).
    void Press(int i) { B(i).OnPointerDown({}); }
    engine::Vec3 ScreenOf(int i, float dx = 0, float dy = 0) {
        const engine::Vec3 w = B(i).transform().position();
        return engine::Camera::main()->WorldToScreenPoint({w.x + dx, w.y + dy, 0});
    }
    int Completions(const std::string& task) const { return log->Count("On Complete from " + task); }

public:  // table cases reach these from their lambdas
    engine::GameObject* handObject = nullptr;
    Tutorial::TutorialHand* hand = nullptr;
    engine::GameObject* caption = nullptr;
    engine::ui::Text* captionText = nullptr;
    engine::GameObject* hintObject = nullptr;
    Tutorial::HandPointHint* hint = nullptr;
    engine::ui::Button* button = nullptr;
    Tutorial::TutorialManager* manager = nullptr;
};

inline std::string Click(int branch, const std::string& name) {
    return R"({"name": ")" + name + R"(", "kind": "TutorialClickOnBranch", "branch": )" + std::to_string(branch) + "}";
}
inline std::string Toggle(int branch, bool enable) {
    return R"({"kind": "TutorialToggleClickOnBranch", "branch": )" + std::to_string(branch) +
           R"(, "enable": )" + (enable ? "true" : "false") + "}";
}

}  // namespace tutorial_test
