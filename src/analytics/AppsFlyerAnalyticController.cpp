/*
 * Turns one ad revenue callback into a record for the AppsFlyer client, behind the analytics
 * switch, and keeps failures away from the caller.
 */
#include "analytics/AppsFlyerAnalyticController.h"

#include <exception>
#include <string>

#include "data/GameConfig.h"
#include "engine/core/Log.h"

void AppsFlyerAnalyticController::LogRevenue(appsflyer::MediationNetwork network, std::string_view mediation,
                                              std::string_view adType, double value, std::string_view currencyCode) {
    // Read on each call, so a change of the switch applies from the next record on.
    if (!Consts::GameConfig::Instance().EnableAnalytics) return;
    try {
        appsflyer::AdRevenueData data;
        // The text names the monetization network and the enum the mediation one.
        data.monetizationNetwork = std::string(mediation);
        data.mediationNetwork = network;
        data.currencyIsoCode = std::string(currencyCode);
        data.eventRevenue = value;
        appsflyer::AppsFlyer::LogAdRevenue(data, {{"type", std::string(adType)}});
    } catch (const std::exception& e) {
        // Revenue reporting never disturbs the ad flow; a refused record is lost, with its cause.
        engine::Log::Warning(std::string("AppsFlyer: ad revenue not sent: ") + e.what());
    }
}
