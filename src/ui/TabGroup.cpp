/*
 * Tabs join their group in Start, and a tap makes the group reset every joined tab before marking
 * the tapped one, whose content is then shown.
 */
#include "ui/TabGroup.h"

#include "ui/TabButton.h"

void TabGroup::Subscribe(TabButton* button) {
    if (!tabButtons) tabButtons = std::make_unique<std::vector<engine::Ref<TabButton>>>();
    tabButtons->push_back(button);
}

void TabGroup::OnTabSelected(TabButton* button) {
    ResetTabs();
    if (button) {
        if (auto* bg = button->background.get()) bg->sprite = tabSelected;
    }
    selectedTab = button;
}

void TabGroup::ResetTabs() {
    if (!tabButtons) return;
    for (const auto& ref : *tabButtons) {
        TabButton* tab = ref.get();
        if (!tab) continue;
        if (auto* bg = tab->background.get()) bg->sprite = tabIdle;
        if (auto* content = tab->tabContent.get()) content->SetActive(false);
    }
}

void TabButton::Start() {
    background = gameObject().GetComponent<engine::ui::Image>();
    if (auto* group = tabGroup.get()) group->Subscribe(this);
}

void TabButton::OnPointerClick(const engine::PointerEventData&) { Select(); }

void TabButton::Select() {
    // The group goes first: its reset hides the content of every subscribed tab, this one
    // included, so content shown earlier would be hidden again.
    if (auto* group = tabGroup.get()) group->OnTabSelected(this);
    if (auto* content = tabContent.get()) content->SetActive(true);
}
