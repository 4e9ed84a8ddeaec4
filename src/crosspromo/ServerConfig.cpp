/*
 * Builds server addresses from a base that an environment variable can override; a variable set to
 * an empty string counts as unset, and every trailing '/' is dropped.
 */
#include "crosspromo/ServerConfig.h"

#include <cstdlib>

#include "data/ISSettings.h"

namespace ISPlugins::CrossPromo {

std::string ServerConfig::BaseUrl() {
    std::string base;
    if (const char* env = std::getenv(ENVIRONMENT_OVERRIDE); env && *env) base = env;
    else base = IntegrationSettings::ISSettings::GeneralSettings::CrossPromoServerUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string ServerConfig::ApiUrl(const std::string& api) { return BaseUrl() + "/" + api; }

}  // namespace ISPlugins::CrossPromo
