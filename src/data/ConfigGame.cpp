/*
 * Overwrites the static build switches from a JSON object. Load fetches the packaged object and
 * hands it to Apply, which copies it member by member, so an already parsed object can go straight
 * to Apply.
 */
#include "data/ConfigGame.h"

#include <fmt/format.h>

#include "data/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Consts {

void ConfigGame::Load() {
    if (auto json = engine::Resources::LoadJson("ConfigGame")) Apply(*json);
    else engine::Log::Warning("ConfigGame.json not found: the built-in switches stay");
}

void ConfigGame::Apply(const engine::Json& j) {
    if (!j.is_object()) {
        engine::Log::Error("ConfigGame.json is not an object: the built-in switches stay");
        return;
    }
    json_fields::Problems p;
    json_fields::Read(j, "EnableAnalytics", EnableAnalytics, p);
    json_fields::Read(j, "EnableAds", EnableAds, p);
    json_fields::Read(j, "EnableRemoteConfig", EnableRemoteConfig, p);
    json_fields::Read(j, "EnableFCM", EnableFCM, p);
    // The key has a letter the field's name lacks. It is the name looked up in the object, so
    // respelling it here would miss the stored value.
    json_fields::Read(j, "LastestVersionCode", LatestVersionCode, p);
    json_fields::Read(j, "ShowInterWhenClickButton", ShowInterWhenClickButton, p);
    json_fields::Read(j, "LevelStartCheckInternet", LevelStartCheckInternet, p);
    json_fields::Read(j, "CheckOnlyInternetReachAbility", CheckOnlyInternetReachAbility, p);
    json_fields::Read(j, "EnableCrossPromo", EnableCrossPromo, p);
    json_fields::Read(j, "LevelForStartShowCrossPromo", LevelForStartShowCrossPromo, p);
    // Problems are gathered and logged last, so one bad member does not stop the others.
    for (const auto& problem : p) engine::Log::Error("ConfigGame.json: " + problem);
}

}  // namespace Consts
