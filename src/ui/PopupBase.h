#pragma once
// Base of every popup: a scene object under the popup controller, shown by activating it (with
// a punch of its body) and hidden by deactivating it. The close button may first ask for an
// interstitial, then fires CloseCallback and hides.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Event.h"
#include "core/BaseController.h"

struct GameServices;

class PopupBase : public BaseController {
public:
    /// May be absent: the popup is then closed by its own buttons.
    engine::Ref<engine::ui::Button> BtnClose;
    /// The visible body; the show animation punches it.
    engine::Ref<engine::GameObject> MainObj;
    /// Fired when the close button is pressed. The base creation step empties it, so only
    /// listeners added by code after creation remain.
    engine::ui::Event<> CloseCallback;
    /// Run after every hide.
    std::function<void()> HideCallback;
    /// Whether closing may ask for an interstitial.
    bool showInterWhenClose = true;
    /// The game's services, handed by the scene that builds the popup; null in a popup built
    /// alone (it then reaches nothing beyond itself).
    const GameServices* services = nullptr;

    void Awake() override;
    void Start() override;

    virtual void Show();
    virtual void Hide();
    /// Hides (through the overriding Hide) after delay seconds of game time.
    void DelayHide(float delay);
    bool IsShowing() const { return gameObject().activeSelf(); }

    /// The close button's handler.
    void OnClickClose();
    /// The popup's type name without namespace ("PopupSetting"): the close position suffix.
    std::string PopupTypeName() const;
    /// The button Return presses; null when there is none.
    virtual engine::ui::Button* MainButton() const { return nullptr; }
    /// Whether Escape closes it (as its close button does); popups without one stay.
    virtual bool ClosesOnEscape() const { return BtnClose.get() != nullptr; }
    /// "Version " and the application's version string.
    static std::string VersionText();

protected:
    engine::Transform* _transform = nullptr;
    /// The scene-start step shared by every popup (wires the close button).
    void StartBase();
};
