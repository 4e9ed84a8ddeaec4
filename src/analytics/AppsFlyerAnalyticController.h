#pragma once
// Reports ad revenue to the attribution service. Called from the ad networks' revenue
// callbacks, which may run off the main thread. Nothing is sent while
// GameConfig::EnableAnalytics is off; a record the client refuses is logged with its cause and
// no exception leaves LogRevenue.
#include <string_view>

#include "core/BaseController.h"
#include "sdk/appsflyer/AppsFlyer.h"

class AppsFlyerAnalyticController : public BaseController {
public:
    /// network: the mediation network; mediation: the monetization network's name; adType goes
    /// into the additional parameters as "type".
    void LogRevenue(appsflyer::MediationNetwork network, std::string_view mediation, std::string_view adType,
                    double value, std::string_view currencyCode);
};
