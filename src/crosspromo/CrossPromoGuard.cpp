/*
 * Checks package ids, media addresses and cache file names, and prepares text for addresses and
 * log lines. The functions keep no state, and IsAllowedAddress can hand back the reason for a
 * refusal, which CrossPromoContainer logs.
 */
#include "crosspromo/CrossPromoGuard.h"

#include <fmt/format.h>

#include "sdk/PackageId.h"

namespace CrossPromotion {

bool CrossPromoGuard::IsCacheName(std::string_view name) {
    // The length is settled first, so the loop can read 32 characters without running past the
    // end.
    if (name.size() != 32 && !(name.size() == 36 && name.substr(32) == ".mp4")) return false;
    for (size_t i = 0; i < 32; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

bool CrossPromoGuard::IsAllowedAddress(std::string_view url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    for (const unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return refuse("the address holds spaces or control characters");
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if (!https && !http) return refuse("only https addresses are used");
    std::string_view rest = url.substr(https ? 8 : 7);
    // Without any of these separators the whole rest is the authority; "localhost:8080/a?b" gives
    // "localhost:8080".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return refuse("the address names no host");
    if (authority.find('@') != std::string_view::npos) return refuse("the address carries a user name");
    if (https) return true;
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8080" gives "[::1]".
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return refuse("the address has a broken host");
        host = host.substr(0, close + 1);
    } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return true;
    return refuse("plain http is used only for this machine");
}

bool CrossPromoGuard::IsPackageId(std::string_view id) { return sdk::IsPackageId(id); }

std::string CrossPromoGuard::PercentEncode(std::string_view text) {
    std::string out;
    // Works on bytes: a space becomes %20, and a two-byte UTF-8 character becomes two escapes.
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) out.push_back(static_cast<char>(c));
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string CrossPromoGuard::ForLog(std::string_view body, size_t max) {
    // max counts bytes: 300 bytes with a max of 200 give the first 200 and a note of the full 300.
    if (body.size() <= max) return std::string(body);
    return fmt::format("{}... ({} bytes in all)", body.substr(0, max), body.size());
}

}  // namespace CrossPromotion
