/*
 * Keeps a toggle, its on and off pictures and one stored setting in step. Start shows the stored
 * value and then listens; from there each change updates the pictures, writes the record and
 * reports to analytics, in that order.
 */
#include "ui/ToggleSetting.h"

#include "analytics/AnalyticController.h"
#include "data/DataManager.h"
#include "flow/GameServices.h"

void ToggleSetting::Awake() {
    BaseController::Awake();
    _toggle = gameObject().GetComponent<engine::ui::Toggle>();
}

// Falls back to false without services, so the switch then shows as off.
bool ToggleSetting::CurrentSetting() const {
    if (!services) return false;
    const SettingData& s = services->records->SettingData;
    switch (SettingType) {
        case SettingEnum::MUSIC: return s.Music();
        case SettingEnum::SOUND: return s.Sound();
        case SettingEnum::VIBRATION: return s.Vibration();
    }
    return false;
}

void ToggleSetting::Start() {
    SetDefault();
    // Listening only after the stored state is shown, so showing it fires nothing.
    if (auto* toggle = _toggle.get()) toggle->onValueChanged.AddListener(*this, [this](bool ticked) { SetOnOff(ticked); });
}

void ToggleSetting::SetDefault() {
    const bool on = CurrentSetting();
    // The tick is inverted: music stored as on gives an unticked toggle with On visible and Off
    // hidden.
    if (auto* toggle = _toggle.get()) toggle->SetIsOnWithoutNotify(!on);
    if (auto* go = On.get()) go->SetActive(on);
    if (auto* go = Off.get()) go->SetActive(!on);
}

void ToggleSetting::SetOnOff(bool flag) {
    if (auto* go = On.get()) go->SetActive(!flag);
    if (auto* go = Off.get()) go->SetActive(flag);
    const bool on = !flag;
    // The pictures have changed by now, so without services the switch still moves but nothing is
    // stored.
    if (!services) return;
    SettingData& s = services->records->SettingData;
    switch (SettingType) {
        case SettingEnum::MUSIC: s.SetMusic(on); break;
        case SettingEnum::SOUND: s.SetSound(on); break;
        case SettingEnum::VIBRATION: s.SetVibration(on); break;
    }
    AnalyticController* analytics = services->analytics.get();
    // The setting is already written, so missing analytics costs just the log entry.
    if (!analytics) return;
    switch (SettingType) {
        case SettingEnum::MUSIC: analytics->LogSettingMusic(on); break;
        case SettingEnum::SOUND: analytics->LogSettingSound(on); break;
        case SettingEnum::VIBRATION: analytics->LogSettingVibrate(on); break;
    }
}
