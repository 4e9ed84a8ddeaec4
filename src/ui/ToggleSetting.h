#pragma once
// The music, sound or vibration switch of the settings and pause dialogs. The toggle's ticked
// state is the inverse of the setting: ticked means the setting is off.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "core/BaseController.h"

struct GameServices;

class ToggleSetting : public BaseController {
public:
    enum class SettingEnum { MUSIC = 0, SOUND = 1, VIBRATION = 2 };

    SettingEnum SettingType = SettingEnum::MUSIC;
    /// Shown while the setting is on / off.
    engine::Ref<engine::GameObject> On;
    engine::Ref<engine::GameObject> Off;
    /// The settings record it switches and the analytics it tells; handed by the scene.
    const GameServices* services = nullptr;

    void Awake() override;
    void Start() override;

    /// Shows the stored setting without raising anything.
    void SetDefault();
    /// A toggle change: flag true (ticked) switches the setting off.
    void SetOnOff(bool flag);

private:
    bool CurrentSetting() const;
    engine::Ref<engine::ui::Toggle> _toggle;
};
