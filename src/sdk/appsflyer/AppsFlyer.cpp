/*
 * Turns attribution calls into event log lines under one service name and, for a promoted app,
 * opens its store page. The public methods build a JSON object and pass it to
 * sdk::EventLog::Append, with cross-promotion calls sharing one parameter builder; AFLog writes to
 * the engine log alone. The store address is built from a format string held for the whole run,
 * which SetStoreUrlFormat can replace and StoreAddress loads from the asset while it is empty.
 */
#include "sdk/appsflyer/AppsFlyer.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/EventLog.h"
#include "sdk/PackageId.h"

namespace appsflyer {

namespace {
// Copies the pairs into EventValues because EventLog::Map takes optional texts; every value here
// is present, so none becomes null.
engine::Json TextMap(const StringMap& entries) {
    EventValues values(entries.begin(), entries.end());
    return sdk::EventLog::Map(values);
}

// Shared by the impression and the store-opening events, which keeps their fields identical.
engine::Json PromotionParams(std::string_view appId, std::string_view campaign, const StringMap& parameters) {
    engine::Json params = engine::Json::object();
    params["app_id"] = sdk::EventLog::String(appId);
    params["campaign"] = sdk::EventLog::String(campaign);
    params["parameters"] = TextMap(parameters);
    return params;
}

}  // namespace

// The switch has no default label, so a compiler can warn when an enumerator is added; "Unknown"
// is reached just by a value outside the enum.
std::string_view ToString(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::GoogleAdMob: return "GoogleAdMob";
        case MediationNetwork::ApplovinMax: return "ApplovinMax";
    }
    return "Unknown";
}

void AppsFlyer::SendEvent(std::string_view eventName, const EventValues& values) {
    engine::Json params = engine::Json::object();
    // Assignment by key means a repeated key keeps its last text. A missing text still writes its
    // key, with null as the value.
    for (const auto& [key, text] : values) params[key] = text ? sdk::EventLog::String(*text) : sdk::EventLog::Null();
    sdk::EventLog::Append(kService, eventName, params);
}

void AppsFlyer::AFLog(std::string_view method, std::string_view text) {
    engine::Log::Info(fmt::format("AppsFlyer {}: {}", method, text));
}

void AppsFlyer::LogAdRevenue(const AdRevenueData& data, const StringMap& additionalParameters) {
    engine::Json params = engine::Json::object();
    params["monetization_network"] = sdk::EventLog::String(data.monetizationNetwork);
    params["mediation_network"] = sdk::EventLog::String(ToString(data.mediationNetwork));
    params["revenue"] = sdk::EventLog::Real(data.eventRevenue);
    params["currency"] = sdk::EventLog::String(data.currencyIsoCode);
    params["additional_parameters"] = TextMap(additionalParameters);
    sdk::EventLog::Append(kService, "ad_revenue", params);
}

void AppsFlyer::RecordCrossPromoteImpression(std::string_view appId, std::string_view campaign,
                                             const StringMap& parameters) {
    sdk::EventLog::Append(kService, "cross_promotion_impression", PromotionParams(appId, campaign, parameters));
}

// The event is logged after the id check but before the address is built, so an attribution is
// recorded even when no store address is configured and nothing opens.
void AppsFlyer::AttributeAndOpenStore(std::string_view appId, std::string_view campaign, const StringMap& parameters) {
    // The id comes from the promotion server and ends up in a link handed to the system.
    if (!sdk::IsPackageId(appId)) {
        engine::Log::Warning(fmt::format("AppsFlyer: refused to open the store for \"{}\"", appId));
        return;
    }
    sdk::EventLog::Append(kService, "attribute_and_open_store", PromotionParams(appId, campaign, parameters));
    const std::string address = StoreAddress(appId);
    if (address.empty()) {
        engine::Log::Warning("AppsFlyer: no store address is set (sdk/AppsFlyerSettings storeUrlFormat)");
        return;
    }
    engine::Application::OpenURL(address);
}

namespace {
// An empty string means that no format is loaded, which is what makes StoreAddress read the asset.
std::string& StoreFormat() {
    static std::string format;
    return format;
}
}  // namespace

void AppsFlyer::SetStoreUrlFormat(std::string format) { StoreFormat() = std::move(format); }

std::string AppsFlyer::StoreAddress(std::string_view appId) {
    // A reference, so the text loaded below stays for later calls. While the asset gives no text,
    // each call tries to load it again.
    std::string& format = StoreFormat();
    if (format.empty())
        if (auto json = engine::Resources::LoadJson("sdk/AppsFlyerSettings"); json && json->is_object())
            if (auto it = json->find("storeUrlFormat"); it != json->end() && it->is_string()) format = it->get<std::string>();
    const auto at = format.find("{id}");
    // rfind with position 0 tests the prefix alone. A format that fails this check stays stored
    // and keeps giving an empty address until it is replaced.
    if (format.rfind("https://", 0) != 0 || at == std::string::npos) return {};
    std::string id;
    // The unsigned type keeps bytes above 127 valid for std::isalnum and gives two hex digits per
    // byte: a space becomes %20 and a slash %2F.
    for (const unsigned char c : appId) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') id.push_back(static_cast<char>(c));
        else id += fmt::format("%{:02X}", c);
    }
    // Skips the four characters of {id}: found at index 20, it keeps 0 to 19 and resumes at 24. A
    // second {id} would stay as it is.
    return format.substr(0, at) + id + format.substr(at + 4);
}

}  // namespace appsflyer
