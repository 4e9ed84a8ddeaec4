#include "crosspromo/ServerCommunication.h"

#include <fmt/format.h>

#include "crosspromo/ServerConfig.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"

namespace ISPlugins::CrossPromo {

namespace {
// Drops the request when the routine ends early (its component destroyed): no late callback.
struct RequestGuard {
    engine::HttpRequestId id = 0;
    std::shared_ptr<ServerCommunication::Fetched> state;
    ~RequestGuard() {
        if (id && state && !state->done) engine::Http::Cancel(id);
    }
};
}  // namespace

std::string ServerCommunication::CrossDataUrl() {
    return fmt::format("{}?package_name={}&operation={}", ServerConfig::ApiUrl(ServerConfig::API_GET_CROSS_INFO),
                       CrossPromoGuard::PercentEncode(engine::Application::identifier()), 0);
}

void ServerCommunication::GetVelmorCrossData(SuccessCallback<CrossPromoServerResponse> onSuccess, FailCallback onFail) {
    SendRequest<CrossPromoServerResponse>(CrossDataUrl(), std::move(onSuccess), std::move(onFail));
}

engine::Routine ServerCommunication::Fetch(std::string url, std::shared_ptr<Fetched> out) {
    std::string why;
    if (!CrossPromoGuard::IsAllowedAddress(url, &why)) {
        out->error = fmt::format("refused address {}: {}", CrossPromoGuard::ForLog(url, 200), why);
        out->done = true;
        co_return;
    }
    engine::HttpRequest request{url};
    request.timeoutSeconds = timeoutSeconds;
    request.maxBytes = MAX_BODY_BYTES;
    RequestGuard guard{0, out};
    guard.id = engine::Http::Get(request, [out](const engine::HttpResponse& r) {
        if (r.isNetworkError()) out->error = r.error;
        else if (!r.succeeded()) out->error = fmt::format("HTTP {}", r.status);
        else if (r.contentType != "application/json")
            out->error = fmt::format("unexpected content type \"{}\"", CrossPromoGuard::ForLog(r.contentType, 100));
        else out->body = r.body;
        out->done = true;
    });
    co_await engine::WaitUntil([out] { return out->done; });
}

}  // namespace ISPlugins::CrossPromo
