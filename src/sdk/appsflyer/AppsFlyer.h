#pragma once
// Stand-in for the AppsFlyer attribution client: named events with maps of texts, ad revenue
// records, cross-promotion impressions and attributed store-page openings. Each call becomes
// one line of the event log (sdk/EventLog.h) under the service "appsflyer"; AFLog writes to
// the engine log only, as the client's debug output does.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace appsflyer {

/// Event values in the order given; a missing text is sent as null.
using EventValues = std::vector<std::pair<std::string, std::optional<std::string>>>;
using StringMap = std::vector<std::pair<std::string, std::string>>;

enum class MediationNetwork { GoogleAdMob, ApplovinMax };
/// "GoogleAdMob", "ApplovinMax".
std::string_view ToString(MediationNetwork network);

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::GoogleAdMob;
    std::string currencyIsoCode;
    double eventRevenue = 0;
};

class AppsFlyer {
public:
    static constexpr const char* kService = "appsflyer";
    /// The store page address on a desktop: the setting "storeUrlFormat" of the asset
    /// "sdk/AppsFlyerSettings" (an https address), the package id (percent-encoded) in place
    /// of {id}. Empty when the setting is missing or not such an address.
    static std::string StoreAddress(std::string_view appId);
    /// Replaces the setting for this run (empty: read the asset again).
    static void SetStoreUrlFormat(std::string format);

    static void SendEvent(std::string_view eventName, const EventValues& values);
    /// Debug output: "AppsFlyer <method>: <text>" at info level.
    static void AFLog(std::string_view method, std::string_view text);
    /// Event "ad_revenue": monetization_network, mediation_network, revenue (real), currency,
    /// additional_parameters (map).
    static void LogAdRevenue(const AdRevenueData& data, const StringMap& additionalParameters);
    /// Event "cross_promotion_impression": app_id, campaign, parameters (map).
    static void RecordCrossPromoteImpression(std::string_view appId, std::string_view campaign, const StringMap& parameters);
    /// Event "attribute_and_open_store" (same fields), then opens the store page of appId
    /// (StoreAddress) through the application's address opener.
    /// Ids that are not package ids (sdk/PackageId.h) are refused with a warning.
    static void AttributeAndOpenStore(std::string_view appId, std::string_view campaign, const StringMap& parameters);
};

}  // namespace appsflyer
