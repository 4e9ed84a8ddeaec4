/*
 * Turns the words of one script line into calls on the ad simulator or into checks of what it
 * shows. RunAdCommand goes by the first words: nullopt hands the line back as no ad command, an
 * empty text means it worked, and other text is the reason it did not. Network and format words
 * are checked before the settings are looked up. AdOnScreenError gives the tap code a ready
 * refusal while an ad covers the game.
 */
#include "app/AdScript.h"

#include <cmath>

#include "ads/AdController.h"
#include "ads/AppLovinController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/GoogleAdMobController.h"
#include "core/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "sdk/AdSim.h"

namespace app {

namespace {

const char* kNetworks = "NETWORK is admob or max";
const char* kFormats = "FORMAT is banner, interstitial, rewarded, rewarded_interstitial or app_open";

std::string Describe(const sdk::ScreenAd& ad) {
    return std::string("an ") + sdk::NetworkWord(ad.network) + " " + sdk::FormatWord(ad.format) + " ad";
}


}  // namespace

std::string AdOnScreenError() {
    const auto* ad = sdk::AdSim::Get().onScreen();
    if (!ad) return "";
    return Describe(*ad) + " is on screen; use ad finish, ad close or ad fail";
}

std::optional<std::string> RunAdCommand(const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    auto& sim = sdk::AdSim::Get();
    if (words[0] == "ad") {
        if (words.size() == 2 && words[1] == "finish") return sim.Finish();
        if (words.size() == 2 && words[1] == "close") return sim.Close();
        if (words.size() == 2 && words[1] == "fail") return sim.Fail();
        // Both settings commands have five words and share the parsing of network and format. With
        // another word count the line drops to the usage text below.
        if (words.size() == 5 && (words[1] == "fill" || words[1] == "latency")) {
            const auto network = sdk::NetworkFromWord(words[2]);
            if (!network) return "not a network: " + words[2] + " (" + kNetworks + ")";
            const auto format = sdk::FormatFromWord(words[3]);
            if (!format) return "not an ad format: " + words[3] + " (" + kFormats + ")";
            auto& settings = sim.format(*network, *format);
            if (words[1] == "fill") {
                // Parsed before it is assigned, so an unreadable sequence leaves the old rule in
                // force.
                auto rule = sdk::FillRule::Parse(words[4]);
                if (!rule) return "usage: ad fill NETWORK FORMAT ok|fail|SEQUENCE (such as ok,fail,ok)";
                settings.fill = *rule;
                return "";
            }
            try {
                std::size_t used = 0;
                // stod stops at the first character it cannot read: "2s" gives 2 with used at 1 of
                // 2, so it is refused. It also reads "inf" and "nan", hence isfinite. Its own
                // exceptions and the throw below end in the same usage text.
                const double s = std::stod(words[4], &used);
                if (used != words[4].size() || !std::isfinite(s) || s < 0) throw std::invalid_argument("");
                settings.loadLatency = s;
                return "";
            } catch (...) {
                return "usage: ad latency NETWORK FORMAT SECONDS (a number, 0 or more)";
            }
        }
        return "usage: ad finish | ad close | ad fail | ad fill NETWORK FORMAT ok|fail|SEQUENCE | ad latency NETWORK FORMAT SECONDS";
    }
    if (words[0] == "expect" && words.size() >= 2 && (words[1] == "ad" || words[1] == "no")) {
        if (words[1] == "no") {
            // "expect no" followed by something else is handed back, not reported as an error.
            if (words.size() != 3 || words[2] != "ad") return std::nullopt;
            if (const auto* ad = sim.onScreen()) return "expected no ad, but " + Describe(*ad) + " is on screen";
            return "";
        }
        if (words.size() != 4) return "usage: expect ad NETWORK FORMAT | expect no ad";
        const auto network = sdk::NetworkFromWord(words[2]);
        if (!network) return "not a network: " + words[2] + " (" + kNetworks + ")";
        const auto format = sdk::FormatFromWord(words[3]);
        if (!format) return "not an ad format: " + words[3] + " (" + kFormats + ")";
        const auto* ad = sim.onScreen();
        if (!ad) return "expected an " + words[2] + " " + words[3] + " ad, but no ad is on screen";
        if (ad->network != *network || ad->format != *format)
            return "expected an " + words[2] + " " + words[3] + " ad, but " + Describe(*ad) + " is on screen";
        return "";
    }
    return std::nullopt;
}

}  // namespace app
