#pragma once
// Copies the integration settings into ISCONST and PLUGIN_ID when its scene starts. This must
// happen before remote configuration registers its defaults, which are read from those holders.
#include "engine/core/Component.h"

namespace IntegrationSettings {

class IntegrationSettingManager : public engine::Component {
public:
    void Start() override;

    /// Ad unit ids into ISCONST.AdmobKey, ISCONST.MaxKey and PLUGIN_ID.
    static void InitAdmobConfig();
    /// Links, frequencies and debug switches into ISCONST.
    static void InitRemoteConfig();
};

}  // namespace IntegrationSettings
