#pragma once
// One tab of a tab group: registers with its group and, when tapped, shows its content.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "core/BaseController.h"

class TabGroup;

class TabButton : public BaseController, public engine::IPointerClickHandler {
public:
    engine::Ref<TabGroup> tabGroup;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::GameObject> tabContent;

    void Start() override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    /// The tap's effect (the click handler's body).
    void Select();
};
