/*
 * Turns the player's progress record into JSON text and back, both ways driven by the table that
 * Fields() returns.
 */
#include "data/UserData.h"

#include "data/RecordFields.h"

auto UserData::Fields() {
    using record_fields::Field;
    // The quoted names are the keys in stored text; renaming one makes records saved under the old
    // name fall back to that member's default.
    return std::tuple{
        Field{"CurrentLevel", &UserData::_currentLevel},
        Field{"CurrentChallengeLevel", &UserData::_currentChallengeLevel},
        Field{"Gem", &UserData::_gem},
        Field{"Key", &UserData::_key},
        Field{"IsFirstOpen", &UserData::_isFirstOpen},
        Field{"IsFirstTimePlaying", &UserData::_isFirstTimePlaying},
        Field{"IsShowIntro", &UserData::_isShowIntro},
        Field{"IsAcceptGDPR", &UserData::_isAcceptGDPR},
        Field{"IsReceiveFreeSkin", &UserData::_isReceiveFreeSkin},
    };
}

std::string UserData::ToJsonText() const { return record_fields::ToJson(*this, Fields()).dump(); }

std::optional<UserData> UserData::Parse(std::string_view text, std::vector<std::string>* problems) {
    return record_fields::Parse<UserData>(text, problems, Fields());
}
