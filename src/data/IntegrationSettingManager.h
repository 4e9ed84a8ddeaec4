#pragma once
// Copies the integration settings into IntegrationValues and AdUnitIds when its scene starts. This must
// happen before remote configuration registers its defaults, which are read from those holders.
#include "engine/core/Component.h"

namespace IntegrationSettings {

class IntegrationSettingManager : public engine::Component {
public:
    void Start() override;

    /// Ad unit ids into IntegrationValues.AdmobKey, IntegrationValues.MaxKey and AdUnitIds.
    static void InitAdmobConfig();
    /// Links, frequencies and debug switches into IntegrationValues.
    static void InitRemoteConfig();
};

}  // namespace IntegrationSettings
