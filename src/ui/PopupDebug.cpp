/*
 * Wires the debug buttons to direct changes of the running game: gems go through the wallet, while
 * keys and the stage are written to the saved records. Each handler checks the services before
 * using them, so without them a press changes no data. Going to a level closes the dialog, and a
 * stage change loads the active scene again.
 */
#include "ui/PopupDebug.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "flow/LevelSceneManager.h"
#include "economy/Wallet.h"
#include "flow/GameServices.h"

void PopupDebug::Start() {
    StartBase();
    // Binds a button to a member function; a button that is not set is skipped, so the dialog
    // works with only some of them.
    const auto wire = [this](const engine::Ref<engine::ui::Button>& button, void (PopupDebug::*handler)()) {
        if (auto* b = button.get()) b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
    };
    wire(BtnGoto, &PopupDebug::GotoLevel);
    wire(BtnAddKey, &PopupDebug::AddKey);
    wire(BtnSubKey, &PopupDebug::SubKey);
    wire(BtnNextStage, &PopupDebug::NextStage);
    wire(BtnPrevStage, &PopupDebug::PrevStage);
    if (auto* b = BtnAddGem.get())
        b->onClick.AddListener(*this, [this] {
            if (services) services->wallet->Add(kGems);
        });
    if (auto* b = BtnDiffGem.get())
        b->onClick.AddListener(*this, [this] {
            if (services) services->wallet->Deduct(kGems);
        });
}

std::optional<int> PopupDebug::ParseLevel(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and takes no plus sign, and p stops at the first character it
    // cannot use. So "12" gives 12 and "-3" gives -3, while "12a" leaves p short of the end and
    // "99999999999" sets ec for being out of range; both give nothing.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

void PopupDebug::GotoLevel() {
    const auto level = ParseLevel(InputLevel ? InputLevel->text() : "");
    if (!level) {
        engine::Log::Info("Go to: not a level number");
        // Returns before Hide, so the dialog stays open for another try.
        return;
    }
    if (auto* levels = services ? services->levels.get() : nullptr) levels->GotoLevel(*level);
    Hide();
}

void PopupDebug::AddKey() {
    if (!services) return;
    auto& user = services->records->UserData;
    // At INT32_MAX the count stays as it is, since adding one to it would overflow a signed int.
    user.SetKey(user.Key() < INT32_MAX ? user.Key() + 1 : user.Key());
    engine::Log::Info(fmt::format("Add 1 key, current key = {}", user.Key()));
}

void PopupDebug::SubKey() {
    if (!services) return;
    auto& user = services->records->UserData;
    user.SetKey(std::max(0, user.Key() - 1));  // never below none
    engine::Log::Info(fmt::format("Subtract 1 key, current key = {}", user.Key()));
}

void PopupDebug::NextStage() { ChangeStage(1); }
void PopupDebug::PrevStage() { ChangeStage(-1); }

void PopupDebug::ChangeStage(int delta) {
    if (!services) return;
    auto& save = services->records->SaveGameData;
    // Holds the stage within 0 .. kLastStage: at stage 2 a step up gives 3 and is cut back to 2.
    // The scene is loaded again even when the stage did not move.
    save.currentStage = std::clamp(save.currentStage + delta, 0, kLastStage);
    // A copy: the name goes with the scene that the load replaces.
    if (auto* scene = engine::SceneManager::GetActiveScene()) {
        const std::string name = scene->name();
        engine::SceneManager::LoadScene(name);
    }
}
