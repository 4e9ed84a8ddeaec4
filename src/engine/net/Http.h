#pragma once
// HTTP GET with the body in memory or streamed into a file. Requests run in the background
// (libcurl's multi interface) and are polled once per frame; the completion callback runs on
// the main thread inside that poll. http, https and file addresses are accepted. Redirects are
// followed here, not by the transport (at most five, to http and https only), so that a
// request's own address rule judges every hop. Tests install a FakeHttpTransport, or use
// file:// addresses, so no network is needed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    /// The HTTP status code; 0 when no response arrived (file:// reads report 200).
    long status = 0;
    /// The transport's error text; empty when a response arrived.
    std::string error;
    /// The body (requests into memory).
    std::string body;
    /// The file the body was written to (requests into a file); empty on failure.
    std::string filePath;
    /// The Content-Type the server named (lower case, without parameters); empty when none.
    std::string contentType;
    /// Where a redirect points (absolute); transports fill it, Http follows it.
    std::string location;

    bool isNetworkError() const { return !error.empty(); }
    /// No transport error and a 2xx status.
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
    std::string url;
    /// Stream the body into this file instead of memory. Written beside it first (<file>.part,
    /// created afresh and never through a link) and moved into place when the transfer
    /// succeeds, so a failed download leaves no partial file.
    std::string toFile;
    double timeoutSeconds = 30;
    /// Larger bodies fail with an error.
    std::size_t maxBytes = 64u << 20;
    /// Judges every address the request goes to, its own and each redirect's; a refused one
    /// fails the request with "redirect to <address> refused: <why>". None: every http(s) address.
    std::function<bool(const std::string& url, std::string* why)> allowAddress;
};

/// What carries requests: libcurl by default, a fake in tests.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Start(HttpRequestId id, const HttpRequest& request) = 0;
    virtual void Cancel(HttpRequestId id) = 0;
    /// Transfers finished since the last call.
    virtual std::vector<std::pair<HttpRequestId, HttpResponse>> Poll() = 0;
};

class Http {
public:
    /// Starts a GET; `done` runs on the main thread in a later frame's poll.
    static HttpRequestId Get(const HttpRequest& request, HttpCallback done);
    static HttpRequestId Get(const std::string& url, HttpCallback done) { return Get(HttpRequest{url}, std::move(done)); }
    /// Drops a request; its callback never runs.
    static void Cancel(HttpRequestId id);
    /// Completes finished requests (the frame step calls this once per frame).
    static void Poll();
    static std::size_t pendingCount();
    /// Redirects followed for one request at most.
    static constexpr int kMaxRedirects = 5;
    /// Creates <path> afresh for writing: whatever stands there (a file, a link) is removed first,
    /// the new file is made exclusively and never through a link. -1 (errno set) on failure.
    static int CreateNewFile(const std::string& path);
    /// Replaces the transport (null: libcurl). Requests in flight are dropped.
    static void SetTransport(std::unique_ptr<HttpTransport> transport);

    /// Switched off (automation's `network off`), every http and https request fails in the next
    /// poll with a network error; file addresses still read.
    static void SetOffline(bool offline);
    static bool offline();
    /// A fixed answer for one address while online, in the next poll (nothing: the transport's).
    static void SetFixedAnswer(const std::string& url, std::optional<HttpResponse> answer);
};

/// Answers from a table by address; unknown addresses fail like an unreachable host. Each answer
/// arrives after `delayPolls` polls.
class FakeHttpTransport : public HttpTransport {
public:
    struct Answer {
        long status = 200;
        std::string body;
        std::string error;
        int delayPolls = 1;
        std::string contentType;
        std::string location;  // with a 3xx status: a redirect
    };
    void Set(const std::string& url, Answer answer) { answers_[url] = std::move(answer); }
    const std::vector<std::string>& requested() const { return requested_; }

    void Start(HttpRequestId id, const HttpRequest& request) override;
    void Cancel(HttpRequestId id) override;
    std::vector<std::pair<HttpRequestId, HttpResponse>> Poll() override;

private:
    struct InFlight {
        HttpRequestId id;
        HttpRequest request;
        Answer answer;
        int polls;
    };
    std::map<std::string, Answer> answers_;
    std::vector<InFlight> inFlight_;
    std::vector<std::string> requested_;
};

}  // namespace engine
