#pragma once
// The HTTP client of the cross-promotion server: builds the request address, sends a GET and
// turns a successful JSON body into the expected record for the success callback. Each request
// is a routine of this component, polled once per frame; callbacks run on the main thread.
// Failures (refused address, network, HTTP status, content type, unreadable body) reach the
// failure callback with their reason, e.g. "HTTP 404".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/PersistentLazySingleton.h"
#include "crosspromo/CrossPromoGuard.h"
#include "crosspromo/CrossPromoServerResponse.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace CrossPromotion {

class ServerCommunication : public PersistentLazySingleton<ServerCommunication> {
public:
    static constexpr const char* kTypeName = "ISPlugins.CrossPromo.ServerCommunication";
    /// Larger answers are refused.
    static constexpr std::size_t MAX_BODY_BYTES = 1u << 20;

    using FailCallback = std::function<void(const std::string&)>;
    template <class T>
    using SuccessCallback = std::function<void(const T&)>;

    /// Seconds before a request that has not completed fails.
    double timeoutSeconds = 15;

    /// GET url; T has `static std::optional<T> Parse(const std::string&, std::string* error)`.
    template <class T>
    void SendRequest(const std::string& url, SuccessCallback<T> callbackOnSuccess, FailCallback callbackOnFail) {
        StartCoroutine(RequestRoutine<T>(url, std::move(callbackOnSuccess), std::move(callbackOnFail)));
    }

    template <class T>
    static void ParseResponse(const std::string& data, const SuccessCallback<T>& callbackOnSuccess,
                              const FailCallback& callbackOnFail) {
        std::string error;
        auto record = T::Parse(data, &error);
        if (!record) {
            engine::Log::Error(error);
            if (callbackOnFail) callbackOnFail(error);
            return;
        }
        if (callbackOnSuccess) callbackOnSuccess(*record);
    }

    /// The promotion list for this application: base/crossApps?package_name=<id>&operation=0.
    void GetVelmorCrossData(SuccessCallback<CrossPromoServerResponse> onSuccess, FailCallback onFail);
    static std::string CrossDataUrl();

    struct Fetched {
        std::uint64_t requestId = 0;
        bool done = false;
        std::string error;  // empty on success
        std::string body;
    };

private:
    template <class T>
    engine::Routine RequestRoutine(std::string url, SuccessCallback<T> callbackOnSuccess, FailCallback callbackOnFail) {
        const std::shared_ptr<Fetched> fetched = StartFetch(url);
        const CancelOnExit guard{fetched};
        // The predicate holds a plain pointer: the record lives as long as this routine, and a
        // predicate owning a copy has been seen released twice by the compiler's coroutines.
        const Fetched* state = fetched.get();
        co_await engine::WaitUntil([state] { return state->done; });
        if (!fetched->error.empty()) {
            engine::Log::Error(fetched->error);
            if (callbackOnFail) callbackOnFail(fetched->error);
            co_return;
        }
        engine::Log::Info(CrossPromoGuard::ForLog(fetched->body));
        ParseResponse<T>(fetched->body, callbackOnSuccess, callbackOnFail);
    }
    /// Starts the GET; the result lands in the returned record once done.
    std::shared_ptr<Fetched> StartFetch(const std::string& url);
    // Drops the request when the routine ends early (its component destroyed): no late callback.
    struct CancelOnExit {
        std::shared_ptr<Fetched> fetched;
        ~CancelOnExit();
    };
};

}  // namespace CrossPromotion
