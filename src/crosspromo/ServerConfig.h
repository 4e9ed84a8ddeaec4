#pragma once
// Where the cross-promotion server is: the settings' base address (https), or the environment's
// ROOST_CROSSPROMO_URL for tests and operators (a development server on this machine).
#include <string>

namespace CrossPromotion {

struct ServerConfig {
    static constexpr const char* API_GET_CROSS_INFO = "crossApps";
    static constexpr const char* ENVIRONMENT_OVERRIDE = "ROOST_CROSSPROMO_URL";

    /// The base address, without a trailing '/'.
    static std::string BaseUrl();
    /// A server is configured: the base address is set and its host is not a placeholder (a name
    /// under ".example", which never resolves).
    static bool HasRealServer();
    /// SERVER_API_URL_FORMAT: the base address + "/" + api.
    static std::string ApiUrl(const std::string& api);
};

}  // namespace CrossPromotion
