/*
 * Builds the promotion list's address and runs the GET behind each request. StartFetch returns a
 * shared Fetched record at once; the HTTP callback fills it later and sets done, which the request
 * routine waits for before it reads error or body. CancelOnExit, held by that routine, stops a
 * transfer still under way.
 */
#include "crosspromo/ServerCommunication.h"

#include <fmt/format.h>

#include "crosspromo/ServerConfig.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"

namespace CrossPromotion {

// A refused address leaves done set and requestId 0, so nothing is cancelled for it.
ServerCommunication::CancelOnExit::~CancelOnExit() {
    if (fetched && !fetched->done && fetched->requestId) engine::Http::Cancel(fetched->requestId);
}

std::string ServerCommunication::CrossDataUrl() {
    return fmt::format("{}?package_name={}&operation={}", ServerConfig::ApiUrl(ServerConfig::API_GET_CROSS_INFO),
                       CrossPromoGuard::PercentEncode(engine::Application::identifier()), 0);
}

void ServerCommunication::GetVelmorCrossData(SuccessCallback<CrossPromoServerResponse> onSuccess, FailCallback onFail) {
    SendRequest<CrossPromoServerResponse>(CrossDataUrl(), std::move(onSuccess), std::move(onFail));
}

std::shared_ptr<ServerCommunication::Fetched> ServerCommunication::StartFetch(const std::string& url) {
    auto out = std::make_shared<Fetched>();
    std::string why;
    if (!CrossPromoGuard::IsAllowedAddress(url, &why)) {
        // A refusal comes back as a finished record, so it reaches the failure callback the same
        // way a network error does.
        out->error = fmt::format("refused address {}: {}", CrossPromoGuard::ForLog(url, 200), why);
        out->done = true;
        return out;
    }
    engine::HttpRequest request{url};
    request.timeoutSeconds = timeoutSeconds;
    request.maxBytes = MAX_BODY_BYTES;
    // A redirect must keep to the addresses the list may come from, hop by hop.
    request.allowAddress = [](const std::string& next, std::string* reason) {
        return CrossPromoGuard::IsAllowedAddress(next, reason);
    };
    // The callback must not keep the record alive: once the routine has gone, lock() gives null
    // and the answer is dropped.
    std::weak_ptr<Fetched> weak = out;
    out->requestId = engine::Http::Get(request, [weak](const engine::HttpResponse& r) {
        auto f = weak.lock();
        if (!f) return;
        if (r.isNetworkError()) f->error = r.error;
        else if (!r.succeeded()) f->error = fmt::format("HTTP {}", r.status);
        else if (r.contentType != "application/json")
            f->error = fmt::format("unexpected content type \"{}\"", CrossPromoGuard::ForLog(r.contentType, 100));
        else f->body = r.body;
        f->done = true;
    });
    return out;
}

}  // namespace CrossPromotion
