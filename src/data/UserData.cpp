#include "data/UserData.h"

#include "data/JsonFields.h"
#include "data/RecordText.h"

std::string UserData::ToJsonText() const {
    engine::Json j = engine::Json::object();
    j["CurrentLevel"] = _currentLevel;
    j["CurrentChallengeLevel"] = _currentChallengeLevel;
    j["Gem"] = _gem;
    j["Key"] = _key;
    j["IsFirstOpen"] = _isFirstOpen;
    j["IsFirstTimePlaying"] = _isFirstTimePlaying;
    j["IsShowIntro"] = _isShowIntro;
    j["IsAcceptGDPR"] = _isAcceptGDPR;
    j["IsReceiveFreeSkin"] = _isReceiveFreeSkin;
    return j.dump();
}

std::optional<UserData> UserData::Parse(std::string_view text, std::vector<std::string>* problems) {
    auto j = record_text::ParseObject(text, problems);
    if (!j) return std::nullopt;
    UserData d;
    json_fields::Problems p;
    json_fields::Read(*j, "CurrentLevel", d._currentLevel, p);
    json_fields::Read(*j, "CurrentChallengeLevel", d._currentChallengeLevel, p);
    json_fields::Read(*j, "Gem", d._gem, p);
    json_fields::Read(*j, "Key", d._key, p);
    json_fields::Read(*j, "IsFirstOpen", d._isFirstOpen, p);
    json_fields::Read(*j, "IsFirstTimePlaying", d._isFirstTimePlaying, p);
    json_fields::Read(*j, "IsShowIntro", d._isShowIntro, p);
    json_fields::Read(*j, "IsAcceptGDPR", d._isAcceptGDPR, p);
    json_fields::Read(*j, "IsReceiveFreeSkin", d._isReceiveFreeSkin, p);
    record_text::Report(std::move(p), problems);
    return d;
}
