/*
 * Works out the server's base address and derives from it the request addresses and the test for a
 * placeholder host. BaseUrl runs anew on each call; no result is kept.
 */
#include "crosspromo/ServerConfig.h"

#include <cstdlib>

#include "data/IntegrationSettings.h"

namespace CrossPromotion {

std::string ServerConfig::BaseUrl() {
    std::string base;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(ENVIRONMENT_OVERRIDE); env && *env) base = env;
    else base = IntegrationSettings::SettingsAsset::GeneralSettings::CrossPromoServerUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

bool ServerConfig::HasRealServer() {
    const std::string base = BaseUrl();
    const auto scheme = base.find("://");
    if (base.empty() || scheme == std::string::npos) return !base.empty();
    std::string host = base.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed IPv6 host keeps its colons.
    if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
    for (char& c : host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    while (!host.empty() && host.back() == '.') host.pop_back();
    return !host.empty() && host != "example" && !host.ends_with(".example");
}

std::string ServerConfig::ApiUrl(const std::string& api) { return BaseUrl() + "/" + api; }

}  // namespace CrossPromotion
