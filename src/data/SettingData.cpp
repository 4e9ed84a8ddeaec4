/*
 * Converts the setting switches to and from JSON text, with both directions reading the same table
 * of names and members.
 */
#include "data/SettingData.h"

#include "data/RecordFields.h"

// The return type is deduced from this body, so it must stay above the two functions that call it.
auto SettingData::Fields() {
    using record_fields::Field;
    return std::tuple{
        Field{"HasRate", &SettingData::_hasRate},
        Field{"Sound", &SettingData::_sound},
        Field{"Music", &SettingData::_music},
        Field{"Notification", &SettingData::_notification},
        Field{"Vibration", &SettingData::_vibration},
    };
}

std::string SettingData::ToJsonText() const { return record_fields::ToJson(*this, Fields()).dump(); }

std::optional<SettingData> SettingData::Parse(std::string_view text, std::vector<std::string>* problems) {
    return record_fields::Parse<SettingData>(text, problems, Fields());
}
