#pragma once
// Sound, music and vibration switches and whether the player rated the game. Setters store and
// then call OnValueChanged (DataManager points it at SaveSetting). The settings toggles may set
// a field directly and call OnValueChanged themselves.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingData {
public:
    /// Not part of the stored record.
    std::function<void()> OnValueChanged;

    bool HasRate() const { return _hasRate; }
    bool Sound() const { return _sound; }
    bool Music() const { return _music; }
    bool Notification() const { return _notification; }
    bool Vibration() const { return _vibration; }

    void SetHasRate(bool v) { Set(_hasRate, v); }
    void SetSound(bool v) { Set(_sound, v); }
    void SetMusic(bool v) { Set(_music, v); }
    void SetNotification(bool v) { Set(_notification, v); }
    void SetVibration(bool v) { Set(_vibration, v); }

    std::string ToJsonText() const;
    /// As UserData::Parse.
    static std::optional<SettingData> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

    // Public so that a toggle can switch a field without the setter (it then notifies itself).
    bool _hasRate = false;
    bool _sound = true;
    bool _music = true;
    bool _notification = true;
    bool _vibration = false;

private:
    /// The stored members in stored order.
    static auto Fields();

    void Set(bool& field, bool value) {
        field = value;
        if (OnValueChanged) OnValueChanged();
    }
};
