/*
 * Fetches addresses without blocking a frame. Get files the callback under a new id, and StartHop
 * either decides the answer itself or hands the hop to a transport: curl natively, the browser's
 * fetch on the web. Poll, registered as a frame service on first use, gathers both kinds of
 * answer, sends permitted redirects out again under the same id and gives the final response to
 * the callback. All of this shares one static state without a lock, so calls belong on one thread.
 * An answer whose id has no callback entry left is dropped.
 */
#include "engine/net/Http.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/FrameServices.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideWork.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// The web page's transport (engine/web/FetchTransport.cpp): the browser's fetch.
std::unique_ptr<HttpTransport> MakeFetchTransport();
#endif

namespace {

namespace fs = std::filesystem;

// "Image/PNG; charset=x" -> "image/png".
std::string MediaType(std::string_view header) {
    std::string out;
    // Without a semicolon, find gives npos and substr takes the whole header.
    for (char c : header.substr(0, header.find(';'))) {
        if (c == ' ' || c == '\t') continue;
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return out;
}

#ifndef __EMSCRIPTEN__
// One curl easy handle per transfer, all on one multi handle.
class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        // The function-local static runs curl's global setup once for the process, however many
        // transports are made. If it fails, multi_ stays null and Start turns requests away with
        // an error.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (initialised) multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        // Easy handles have to leave the multi handle before it is cleaned up; unfinished part
        // files are deleted on the way.
        for (auto& [id, t] : transfers_) Drop(*t, false);
        transfers_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start(HttpRequestId id, const HttpRequest& request) override {
        // Curl keeps raw pointers to this object (write target, error buffer, private pointer). It
        // lives on the heap so that its address stays the same when the unique_ptr moves into the
        // map.
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->request = request;
        if (!multi_ || !(t->easy = curl_easy_init())) {
            // Start never reports failure directly: the answer waits here for the next Poll, so
            // the caller sees one path for early and late failures.
            finishedEarly_.push_back({id, HttpResponse{0, "HTTP client unavailable", "", ""}});
            return;
        }
        if (!request.toFile.empty()) {
            // The body goes to a neighbour of the target and is renamed at the end, so a failed
            // download leaves an existing target file as it was.
            t->partPath = request.toFile + ".part";
            std::error_code ec;
            // An error here is ignored because a missing directory makes the open below fail, and
            // that failure is reported.
            fs::create_directories(fs::path(request.toFile).parent_path(), ec);
            const int fd = Http::CreateNewFile(t->partPath);
            t->file = fd < 0 ? nullptr : fdopen(fd, "wb");
            if (!t->file) {
                // The reason is read before close and the cleanup, which may change errno.
                const std::string why = std::strerror(errno);
                if (fd >= 0) ::close(fd);
                curl_easy_cleanup(t->easy);
                finishedEarly_.push_back({id, HttpResponse{0, "cannot write " + t->partPath + ": " + why, "", ""}});
                return;
            }
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Redirects come back to Http, which judges and follows them.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        // Connecting gets at most 15 seconds of the total: a timeout of 30 gives 30000 ms overall
        // and 15000 to connect, a timeout of 5 gives 5000 for both.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(request.timeoutSeconds, 15.0) * 1000));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // Poll gets only the easy handle from curl and finds its Transfer through this pointer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_multi_add_handle(multi_, e);
        transfers_[id] = std::move(t);
    }

    void Cancel(HttpRequestId id) override {
        // A request that failed in Start has no entry here; its answer still comes out of Poll,
        // and Http drops it for want of a callback.
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        Drop(*it->second, false);
        transfers_.erase(it);
    }

    // Moves every transfer on as far as it can go without waiting, then turns each completed one
    // into a response and frees it. Early failures come first in the result and are returned even
    // when nothing is on the multi handle.
    std::vector<std::pair<HttpRequestId, HttpResponse>> Poll() override {
        std::vector<std::pair<HttpRequestId, HttpResponse>> done = std::move(finishedEarly_);
        finishedEarly_.clear();
        if (!multi_ || transfers_.empty()) return done;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            HttpResponse r;
            const CURLcode code = msg->data.result;
            // CURLE_OK means the exchange worked, not that the server agreed: a 404 arrives here
            // with its status and an empty error.
            if (code == CURLE_OK) {
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
                // file:// has no status line; a read that worked is a 200.
                if (r.status == 0) r.status = 200;
                char* type = nullptr;
                if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                    r.contentType = MediaType(type);
                // Curl resolves a relative Location against the request's address, so this is
                // absolute. The string belongs to the easy handle and must be copied before Drop.
                char* location = nullptr;
                if (r.status >= 300 && r.status < 400 &&
                    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                    r.location = location;
            } else {
                // Going over the limit reaches curl as a plain write error, so the flag is checked
                // first to give the real cause. Next comes curl's detailed text, then its general
                // one for the code.
                r.error = t->tooLarge ? fmt::format("body larger than {} bytes", t->request.maxBytes)
                          : t->errorText[0] ? std::string(t->errorText)
                                            : std::string(curl_easy_strerror(code));
            }
            // Only a 2xx answer becomes the target file. The body of a redirect or an error page
            // is thrown away with the part file, and a following hop creates its own.
            const bool keepFile = r.error.empty() && r.status >= 200 && r.status < 300;
            r.body = std::move(t->body);
            if (!t->request.toFile.empty()) {
                // Closing flushes the buffered bytes, so it has to come before the rename.
                if (t->file) std::fclose(t->file);
                t->file = nullptr;
                std::error_code ec;
                if (keepFile) {
                    fs::rename(t->partPath, t->request.toFile, ec);
                    if (ec) r.error = fmt::format("cannot move the download into {}: {}", t->request.toFile, ec.message());
                    else r.filePath = t->request.toFile;
                }
                if (!keepFile || ec) fs::remove(t->partPath, ec);
            }
            // Copied out because erasing the entry destroys the Transfer, and the id is still
            // needed for the result.
            const HttpRequestId id = t->id;
            Drop(*t, true);
            transfers_.erase(id);
            done.emplace_back(id, std::move(r));
        }
        return done;
    }

private:
    struct Transfer {
        HttpRequestId id = 0;
        HttpRequest request;
        CURL* easy = nullptr;
        std::string body;
        std::FILE* file = nullptr;
        std::string partPath;
        std::size_t received = 0;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};

        // Curl calls this for each chunk received. Returning anything other than the chunk's size
        // makes it fail the transfer, which also covers a short fwrite. A body of exactly maxBytes
        // passes; one byte more does not.
        static size_t OnData(char* data, size_t size, size_t count, void* self) {
            auto* t = static_cast<Transfer*>(self);
            const size_t n = size * count;
            t->received += n;
            if (t->received > t->request.maxBytes) {
                t->tooLarge = true;
                return 0;  // aborts the transfer
            }
            if (t->file) return std::fwrite(data, 1, n, t->file);
            t->body.append(data, n);
            return n;
        }
    };

    // Releases what a transfer holds. With fileHandled true the part file has already been renamed
    // or removed by Poll; otherwise it is deleted here. Pointers are nulled so nothing is released
    // twice.
    void Drop(Transfer& t, bool fileHandled) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.file) std::fclose(t.file);
        t.file = nullptr;
        if (!fileHandled && !t.partPath.empty()) {
            std::error_code ec;
            fs::remove(t.partPath, ec);
        }
    }

    CURLM* multi_ = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<HttpRequestId, HttpResponse>> finishedEarly_;
};

std::unique_ptr<HttpTransport> PlatformTransport() { return std::make_unique<CurlTransport>(); }
#else
std::unique_ptr<HttpTransport> PlatformTransport() { return MakeFetchTransport(); }
#endif

bool IsWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Needs both a listed status and a location: a 304, or a 302 without a location, goes to the
// callback as an ordinary response.
bool IsRedirect(const HttpResponse& r) {
    return r.error.empty() && !r.location.empty() &&
           (r.status == 301 || r.status == 302 || r.status == 303 || r.status == 307 || r.status == 308);
}

HttpResponse Failure(std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    return r;
}

// What must outlast a single hop. The entry stays in the map across redirects, so the id the
// caller holds remains valid for Cancel.
struct Pending {
    HttpCallback callback;
    HttpRequest request;  // its url: the address of the current hop
    int redirects = 0;
};

struct HttpState {
    std::unique_ptr<HttpTransport> transport;
    std::map<HttpRequestId, Pending> callbacks;
    HttpRequestId nextId = 1;
    int serviceId = 0;
    bool offline = false;
    std::map<std::string, HttpResponse> fixed;
    // Answers decided without the transport (offline, fixed), delivered at the next poll.
    std::vector<std::pair<HttpRequestId, HttpResponse>> decided;
    // Web requests on the transport: outside work the frame loop paces for while they run.
    std::set<HttpRequestId> outside;

    // Ends the outside work for an id at most once. For requests that never began any, such as
    // file addresses or decided answers, it does nothing.
    void Settle(HttpRequestId id) {
        if (outside.erase(id)) OutsideWork::End();
    }

    // Creates the transport and registers the poll on first use. Paths that decide an answer
    // themselves call it too, because Poll returns at once while there is no transport and the
    // answer would never be delivered.
    HttpTransport& Transport() {
        if (!transport) transport = PlatformTransport();
        if (!serviceId) serviceId = FrameServices::Add([] { Http::Poll(); });
        return *transport;
    }
};

HttpState& state() {
    static HttpState s;
    return s;
}

}  // namespace

namespace {
// Sends one hop of a request: its answer comes from the transport or is decided here.
void StartHop(HttpState& s, HttpRequestId id, const HttpRequest& request) {
    const bool web = IsWeb(request.url);
    // Being offline wins over a fixed answer, and both apply to web addresses only; a file address
    // goes on to the transport either way.
    if (web && s.offline) {
        s.decided.emplace_back(id, Failure("the network is off"));
        (void)s.Transport();
    } else if (auto it = s.fixed.find(request.url); web && it != s.fixed.end()) {
        s.decided.emplace_back(id, it->second);
        (void)s.Transport();
    } else {
        // The set admits an id once, so each Begin is matched by one End in Settle or
        // SetTransport.
        if (web && s.outside.insert(id).second) OutsideWork::Begin();
        s.Transport().Start(id, request);
    }
}
}  // namespace

HttpRequestId Http::Get(const HttpRequest& request, HttpCallback done) {
    HttpState& s = state();
    const HttpRequestId id = s.nextId++;
    // Stored before anything is decided, since Poll delivers only to ids it finds here. The
    // callback never runs inside Get, even for a refused address.
    s.callbacks[id] = Pending{std::move(done), request, 0};
    std::string why;
    // The caller's own check comes before the offline and fixed answers, and Poll repeats it for
    // each redirect target.
    if (request.allowAddress && !request.allowAddress(request.url, &why)) {
        s.decided.emplace_back(id, Failure(fmt::format("address {} refused: {}", request.url, why)));
        (void)s.Transport();
        return id;
    }
    StartHop(s, id, request);
    return id;
}

void Http::Cancel(HttpRequestId id) {
    HttpState& s = state();
    s.Settle(id);
    // An answer already in the decided list stays there; Poll skips it once the callback is gone.
    // The transport is told only if the request was still open.
    if (s.callbacks.erase(id) && s.transport) s.transport->Cancel(id);
}

void Http::Poll() {
    HttpState& s = state();
    if (!s.transport || s.callbacks.empty()) return;
    // Taken out whole because StartHop may add to the decided list during the loop below. Those
    // new answers wait for the next poll instead of growing the list being walked.
    auto finished = std::move(s.decided);
    s.decided.clear();
    for (auto& done : s.transport->Poll()) finished.push_back(std::move(done));
    for (auto& [id, response] : finished) {
        // This hop is over whatever follows. A redirect that goes back to the transport begins its
        // own outside work in StartHop.
        s.Settle(id);
        auto it = s.callbacks.find(id);
        if (it == s.callbacks.end()) continue;
        // A refused redirect is replaced by a failure and falls through to the callback; an
        // accepted one starts the next hop and skips it.
        if (IsRedirect(response)) {
            Pending& p = it->second;
            std::string why;
            // The count covers redirects already followed, so exactly kMaxRedirects are allowed
            // and the next one fails.
            if (p.redirects >= kMaxRedirects) {
                response = Failure(fmt::format("more than {} redirects", kMaxRedirects));
            } else if (!IsWeb(response.location)) {
                response = Failure(fmt::format("redirect to {} refused: only http and https are followed", response.location));
            } else if (p.request.allowAddress && !p.request.allowAddress(response.location, &why)) {
                response = Failure(fmt::format("redirect to {} refused: {}", response.location, why));
            } else {
                ++p.redirects;
                p.request.url = response.location;
                StartHop(s, id, p.request);
                continue;
            }
        }
        // The callback is moved out and its entry erased before the call, so it can start or
        // cancel requests without disturbing an entry in use here.
        HttpCallback callback = std::move(it->second.callback);
        s.callbacks.erase(it);
        if (!callback) continue;
        // An exception let through here would lose the answers still waiting in this loop.
        try {
            callback(response);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("HTTP completion for {} threw: {}", id, e.what()));
        }
    }
}

std::size_t Http::pendingCount() { return state().callbacks.size(); }

// Forgets all open requests without calling their callbacks, then replaces the transport. Ids keep
// counting upward, so an old id is not given to a new request. Passing null makes the next request
// build the platform's transport again.
void Http::SetTransport(std::unique_ptr<HttpTransport> transport) {
    HttpState& s = state();
    s.callbacks.clear();
    s.decided.clear();
    // One End for each web request still open, to balance the Begin made in StartHop.
    for (std::size_t i = 0; i < s.outside.size(); ++i) OutsideWork::End();
    s.outside.clear();
    s.transport = std::move(transport);
}

// Returns a descriptor the caller must close, or -1 with errno telling why. Whatever file had this
// name, such as a part file left by an earlier run, is deleted first; its absence is no error.
int Http::CreateNewFile(const std::string& path) {
    // A planted link is removed, never followed; O_EXCL refuses one planted again meanwhile.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    // Mode 0600 lets only the owner read or write the file, and O_CLOEXEC keeps the descriptor out
    // of programs started by exec.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Checked as each hop starts: transfers already running carry on, but a redirect arriving after
// the switch fails.
void Http::SetOffline(bool offline) { state().offline = offline; }
bool Http::offline() { return state().offline; }

// The answer is copied for each matching request and stays until cleared with nullopt. It passes
// through Poll like any other, so a fixed 302 with a location is followed.
void Http::SetFixedAnswer(const std::string& url, std::optional<HttpResponse> answer) {
    if (answer) state().fixed[url] = std::move(*answer);
    else state().fixed.erase(url);
}

// --- fake transport ---

void FakeHttpTransport::Start(HttpRequestId id, const HttpRequest& request) {
    // Each hop is recorded, so a followed redirect adds its target as a separate entry.
    requested_.push_back(request.url);
    auto it = answers_.find(request.url);
    Answer answer = it != answers_.end() ? it->second
                                         : Answer{0, "", "Could not resolve host: " + request.url, 1};
    inFlight_.push_back({id, request, std::move(answer), 0});
}

void FakeHttpTransport::Cancel(HttpRequestId id) {
    std::erase_if(inFlight_, [id](const InFlight& f) { return f.id == id; });
}

std::vector<std::pair<HttpRequestId, HttpResponse>> FakeHttpTransport::Poll() {
    std::vector<std::pair<HttpRequestId, HttpResponse>> done;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        // The count rises before the comparison: with delayPolls 3, polls one and two wait and the
        // third answers. Both 0 and 1 answer at the first poll.
        if (++it->polls < it->answer.delayPolls) {
            ++it;
            continue;
        }
        HttpResponse r;
        r.error = it->answer.error;
        if (r.error.empty()) {
            r.status = it->answer.status;
            r.contentType = MediaType(it->answer.contentType);
            r.location = it->answer.location;
            // The same limit as the curl transport, and the status is cleared because a transfer
            // cut short there reports none either.
            if (it->answer.body.size() > it->request.maxBytes) {
                r.error = fmt::format("body larger than {} bytes", it->request.maxBytes);
                r.status = 0;
            } else if (!it->request.toFile.empty()) {
                if (r.succeeded()) {
                    // As the real transport: beside it first, then moved into place.
                    std::error_code ec;
                    fs::create_directories(fs::path(it->request.toFile).parent_path(), ec);
                    const std::string part = it->request.toFile + ".part";
                    const int fd = Http::CreateNewFile(part);
                    // A short write counts as a failure, so an incomplete file is never moved to
                    // the target.
                    const bool written =
                        fd >= 0 && ::write(fd, it->answer.body.data(), it->answer.body.size()) ==
                                       static_cast<ssize_t>(it->answer.body.size());
                    if (fd >= 0) ::close(fd);
                    if (written) fs::rename(part, it->request.toFile, ec);
                    if (written && !ec) {
                        r.filePath = it->request.toFile;
                    } else {
                        fs::remove(part, ec);
                        r.error = "cannot write " + it->request.toFile;
                    }
                }
            } else {
                r.body = it->answer.body;
            }
        }
        done.emplace_back(it->id, std::move(r));
        // Erasing yields the next element, so this branch must not advance the iterator itself.
        it = inFlight_.erase(it);
    }
    return done;
}

}  // namespace engine
