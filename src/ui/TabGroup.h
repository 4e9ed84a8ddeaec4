#pragma once
// A row of tabs: at most one selected, none until the first tap.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

class TabButton;

class TabGroup : public engine::Component {
public:
    /// Filled by the buttons themselves; made on first use.
    std::unique_ptr<std::vector<engine::Ref<TabButton>>> tabButtons;
    std::shared_ptr<engine::Sprite> tabIdle, tabSelected;
    engine::Ref<TabButton> selectedTab;

    void Subscribe(TabButton* button);
    void OnTabSelected(TabButton* button);
    /// Every tab idle, its content hidden.
    void ResetTabs();
};
