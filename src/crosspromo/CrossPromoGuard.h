#pragma once
// Checks on everything the promotion server (or a stored record) hands us before it reaches the
// disk, the network or the system: cache names, addresses, package ids, logged bodies.
#include <string>
#include <string_view>

namespace CrossPromotion {

struct CrossPromoGuard {
    /// A cache name the client makes: 32 upper-case hex digits, plus ".mp4" for a video.
    static bool IsCacheName(std::string_view name);
    /// https, or http to this machine only (127.0.0.1, localhost, [::1]: the development server);
    /// the reason in *why otherwise.
    static bool IsAllowedAddress(std::string_view url, std::string* why = nullptr);
    /// Dotted identifiers of letters, digits and '_'.
    static bool IsPackageId(std::string_view id);
    /// Percent-encodes everything but letters, digits and "-._~".
    static std::string PercentEncode(std::string_view text);
    /// At most `max` bytes of a body for the log, marked when cut.
    static std::string ForLog(std::string_view body, size_t max = 2048);
};

}  // namespace CrossPromotion
