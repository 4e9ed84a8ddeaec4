#include "data/SettingData.h"

#include "data/JsonFields.h"
#include "data/RecordText.h"

std::string SettingData::ToJsonText() const {
    engine::Json j = engine::Json::object();
    j["HasRate"] = _hasRate;
    j["Sound"] = _sound;
    j["Music"] = _music;
    j["Notification"] = _notification;
    j["Vibration"] = _vibration;
    return j.dump();
}

std::optional<SettingData> SettingData::Parse(std::string_view text, std::vector<std::string>* problems) {
    auto j = record_text::ParseObject(text, problems);
    if (!j) return std::nullopt;
    SettingData d;
    json_fields::Problems p;
    json_fields::Read(*j, "HasRate", d._hasRate, p);
    json_fields::Read(*j, "Sound", d._sound, p);
    json_fields::Read(*j, "Music", d._music, p);
    json_fields::Read(*j, "Notification", d._notification, p);
    json_fields::Read(*j, "Vibration", d._vibration, p);
    record_text::Report(std::move(p), problems);
    return d;
}
