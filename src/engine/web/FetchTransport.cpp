// Web requests in the page go through the browser's fetch; file:// addresses read the page's
// own file system. Answers are collected in the page and picked up by the frame's poll, on the
// main loop like every other answer.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/net/Http.h"

namespace engine {

namespace {

// Starts one fetch and queues exactly one answer in `done`, whether it succeeds, fails or times
// out. An HTTP error such as 404 does not reject the promise, so it arrives as a status with an
// empty error text. The timer is cleared only at the end, so the time limit covers reading the
// body as well as the headers.
EM_JS(void, roost_fetch_start, (double id, const char* url, double timeoutMs, double maxBytes), {
    var key = id, address = UTF8ToString(url);
    Module.roostFetches = Module.roostFetches || { done: [] };
    var done = Module.roostFetches.done;
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    var answer = { id: key, status: 0, error: "", type: "", body: new Uint8Array(0) };
    fetch(address, { signal: controller.signal, credentials: "omit", redirect: "follow" })
        .then(function(response) {
            answer.status = response.status;
            var type = response.headers.get("content-type") || "";
            // Parameters, spaces and case are dropped: "Text/HTML; charset=utf-8" becomes
            // "text/html".
            answer.type = type.split(";")[0].split(" ").join("").toLowerCase();
            return response.arrayBuffer();
        })
        .then(function(buffer) {
            // A body of exactly maxBytes still passes. An oversized one leaves only the error text
            // and the empty body set at the start.
            if (buffer.byteLength > maxBytes) answer.error = "body larger than " + maxBytes + " bytes";
            else answer.body = new Uint8Array(buffer);
        })
        .catch(function(e) {
            answer.status = 0;
            answer.error = controller.signal.aborted ? "timed out" : String(e && e.message || e || "fetch failed");
        })
        .finally(function() { clearTimeout(timer); done.push(answer); });
});

// The next finished answer's id (-1: none) and the sizes of its texts and body.
EM_JS(double, roost_fetch_next, (int* sizes), {
    var f = Module.roostFetches;
    if (!f || !f.done.length) return -1;
    var a = f.done[0];
    HEAP32[sizes >> 2] = lengthBytesUTF8(a.error);
    HEAP32[(sizes >> 2) + 1] = lengthBytesUTF8(a.type);
    HEAP32[(sizes >> 2) + 2] = a.body.length;
    HEAP32[(sizes >> 2) + 3] = a.status;
    return a.id;
});

// Removes the answer that roost_fetch_next has just measured, so the two must be called as a pair.
// Answers finishing later are appended at the end and cannot change which one is first.
EM_JS(void, roost_fetch_take, (char* error, int errorSize, char* type, int typeSize, char* body), {
    var a = Module.roostFetches.done.shift();
    stringToUTF8(a.error, error, errorSize);
    stringToUTF8(a.type, type, typeSize);
    HEAPU8.set(a.body, body);
});

namespace fs = std::filesystem;

// Answers reach Poll by two ways: those known at once in Start wait in early_, while page fetches
// are tracked in live_ until their answer is picked up.
class FetchTransport : public HttpTransport {
public:
    void Start(HttpRequestId id, const HttpRequest& request) override {
        if (request.url.rfind("file://", 0) == 0) {
            early_.emplace_back(id, ReadFile(request));
            return;
        }
        if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
            early_.emplace_back(id, HttpResponse{0, "unsupported address: " + request.url, "", ""});
            return;
        }
        // The whole request is kept because Poll needs its toFile when the answer arrives.
        live_[id] = request;
        // The id travels as a double, JavaScript's number type, which holds whole numbers exactly
        // up to 2^53. Seconds become milliseconds: 1.5 is passed as 1500.
        roost_fetch_start(static_cast<double>(id), request.url.c_str(), request.timeoutSeconds * 1000.0,
                          static_cast<double>(request.maxBytes));
    }

    // The page's fetch runs on; without its entry here, Poll takes the answer and drops it.
    void Cancel(HttpRequestId id) override { live_.erase(id); }

    std::vector<std::pair<HttpRequestId, HttpResponse>> Poll() override {
        auto done = std::move(early_);
        // A moved-from vector has unspecified contents, so it is emptied explicitly before Start
        // adds to it again.
        early_.clear();
        int sizes[4] = {};
        for (double next; (next = roost_fetch_next(sizes)) >= 0;) {
            const auto id = static_cast<HttpRequestId>(next);
            // One byte more than the text for the terminating zero that stringToUTF8 writes;
            // "timed out" needs 10. The resizes below cut it off again.
            std::string error(static_cast<std::size_t>(sizes[0]) + 1, '\0'), type(static_cast<std::size_t>(sizes[1]) + 1, '\0');
            HttpResponse r;
            r.body.resize(static_cast<std::size_t>(sizes[2]));
            // Must come before the check for cancelled requests: an answer left in the queue would
            // be returned by roost_fetch_next again and the loop would not end.
            roost_fetch_take(error.data(), sizes[0] + 1, type.data(), sizes[1] + 1, r.body.data());
            error.resize(static_cast<std::size_t>(sizes[0]));
            type.resize(static_cast<std::size_t>(sizes[1]));
            r.status = error.empty() ? sizes[3] : 0;
            r.error = std::move(error);
            r.contentType = std::move(type);
            auto it = live_.find(id);
            if (it == live_.end()) continue;  // cancelled
            // Copied because erasing the entry would leave a reference dangling.
            const HttpRequest request = it->second;
            live_.erase(it);
            if (!request.toFile.empty() && r.succeeded()) WriteBody(request, r);
            done.emplace_back(id, std::move(r));
        }
        return done;
    }

private:
    static HttpResponse ReadFile(const HttpRequest& request) {
        const std::string path = request.url.substr(7);
        std::ifstream in(path, std::ios::binary);
        if (!in) return HttpResponse{0, "cannot read " + path, "", ""};
        std::ostringstream text;
        text << in.rdbuf();
        HttpResponse r{200, "", text.str(), ""};
        if (r.body.size() > request.maxBytes) return HttpResponse{0, fmt::format("body larger than {} bytes", request.maxBytes), "", ""};
        if (!request.toFile.empty()) WriteBody(request, r);
        return r;
    }

    // Beside the file first, then moved into place: a failed write leaves no partial file.
    static void WriteBody(const HttpRequest& request, HttpResponse& r) {
        std::error_code ec;
        fs::create_directories(fs::path(request.toFile).parent_path(), ec);
        const std::string part = request.toFile + ".part";
        {
            // The inner block closes the stream before the file is renamed.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            if (!out) {
                r.error = "cannot write " + part;
                r.status = 0;
            }
        }
        if (r.error.empty()) {
            fs::rename(part, request.toFile, ec);
            if (ec) r.error = fmt::format("cannot move the download into {}: {}", request.toFile, ec.message());
            else r.filePath = request.toFile;
        }
        if (!r.error.empty()) fs::remove(part, ec);
        // With toFile set, the content is handed over as a file, not in memory.
        r.body.clear();
    }

    std::map<HttpRequestId, HttpRequest> live_;
    std::vector<std::pair<HttpRequestId, HttpResponse>> early_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeFetchTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine
