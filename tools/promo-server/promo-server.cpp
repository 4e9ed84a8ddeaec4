// A development cross-promotion server: serves the promotion list (/crossApps) and media files
// from a folder on 127.0.0.1, writes an access log, and can answer chosen paths badly (a status
// code, a delay, a cut-off body, a wrong content type, no answer at all, a redirect, a body that
// trickles in, a hostile or oversized picture made on the spot). Tests start it; an operator
// points the game at it with ROOST_CROSSPROMO_URL. It answers on 127.0.0.2 too (same port), an
// address the game must refuse, so that a test can tell a refused redirect from a dead end.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The fault keys described here are the ones FaultFor reads, so the two have to change together.
const char* kUsage = R"(promo-server: a development cross-promotion server on 127.0.0.1

usage: promo-server [--root DIR] [--port N] [--access-log FILE] [--faults FILE]

  --root DIR         the folder served (default: the media shipped with the game's sources);
                     DIR/crossApps.json is the list answered to /crossApps, every "{base}"
                     in it replaced by this server's own address; other files are served by
                     name (/promo-a.png), the query ignored
  --port N           the port (default 0: a free one); the address is printed on the first line
  --access-log FILE  one JSON object a line per request: path, query, host, status, bytes,
                     start_ms, end_ms, in_flight (media requests being answered at its start)
  --faults FILE      a JSON object of path to fault, read again at every request:
                     {"/crossApps": {"status": 500}, "/promo-a.png": {"delay": 2.5},
                      "/promo-b.jpg": {"truncate": 100}, "/promo-c.png": {"content_type": "text/html"},
                      "/promo-d.mp4": {"hang": true}}
                     and also:
                     {"redirect": "{other}/promo-a.png"}  302 to that address ({base} is
                                        http://127.0.0.1:PORT, {other} http://127.0.0.2:PORT)
                     {"trickle": 30}     the body goes out in small pieces over 30 seconds
                     {"scan_bomb": 5000} a progressive 4096x4096 JPEG of one grey whose last
                                        scan repeats until it holds 5000 scans ("side": N
                                        beside it for an N x N one)
                     {"large": 4096}     a 4096x4096 picture of one colour, PNG or JPEG as the
                                        path's name says, instead of the file
Stops on SIGINT or SIGTERM.
)";

// Filled in by main before any server thread starts and only read afterwards, so the handlers use
// it without a lock.
struct Options {
    fs::path root = PROMO_SERVER_MEDIA_DIR;
    int port = 0;
    std::string accessLog;
    std::string faults;
};

// The defaults mean "answer normally". truncate uses -1 for that because 0 is a real request:
// headers and no body at all. side matters only together with scanBomb.
struct Fault {
    int status = 0;
    double delay = 0;
    long long truncate = -1;
    std::string contentType;
    bool hang = false;
    std::string redirect;
    double trickle = 0;
    int scanBomb = 0;
    int side = 4096;
    int large = 0;
};

// Guards gStopping. Handlers wait on gStopWake inside Pause, so that a stop needn't sit out a long
// delay or a hang.
std::mutex gStopMutex;
std::condition_variable gStopWake;
bool gStopping = false;

// Sleeps up to `seconds`; returns early when the server stops.
void Pause(double seconds) {
    // The predicate ignores stray wake-ups and makes a Pause begun after the stop return at once.
    std::unique_lock lock(gStopMutex);
    gStopWake.wait_for(lock, std::chrono::duration<double>(seconds), [] { return gStopping; });
}

long long NowMs() {
    using namespace std::chrono;
    // A steady clock never jumps back, so start and end times can be subtracted. Its origin is
    // arbitrary: the values are not times of day.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ok tells only whether the file could be opened. On some systems a folder opens too, so the media
// handler also checks for a regular file.
std::string ReadFile(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the file afresh for each request, so a test can change faults while the server runs. The
// key must equal the request path, leading slash included. No file, broken JSON or no entry for
// the path all give a Fault that changes nothing.
Fault FaultFor(const Options& o, const std::string& path) {
    Fault f;
    if (o.faults.empty()) return f;
    bool ok = false;
    const std::string text = ReadFile(o.faults, ok);
    if (!ok) return f;
    // With exceptions turned off, bad JSON yields a discarded value, which then fails is_object
    // below.
    const Json all = Json::parse(text, nullptr, false);
    if (!all.is_object() || !all.contains(path) || !all[path].is_object()) return f;
    const Json& j = all[path];
    f.status = j.value("status", 0);
    f.delay = j.value("delay", 0.0);
    f.truncate = j.value("truncate", -1LL);
    f.contentType = j.value("content_type", std::string());
    f.hang = j.value("hang", false);
    f.redirect = j.value("redirect", std::string());
    f.trickle = j.value("trickle", 0.0);
    f.scanBomb = j.value("scan_bomb", 0);
    // Kept within 16 to 8192 pixels, so a side of 20000 becomes 8192.
    f.side = std::clamp(j.value("side", 4096), 16, 8192);
    f.large = j.value("large", 0);
    return f;
}

// A side x side JPEG of one grey, baseline or progressive.
std::string FlatJpeg(int side, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and sets out and size, which are final only after
    // jpeg_finish_compress. The caller owns the buffer, hence the free after the copy.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(side);
    c.image_height = static_cast<JDIMENSION>(side);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    // The scan script builds on the defaults set above and must be in place before compression
    // starts.
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // One row serves for the whole picture, as all its lines are the same.
    std::vector<unsigned char> row(static_cast<size_t>(side), 150);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// A valid progressive JPEG that takes one full pass over the picture per scan: the last scan
// (a few dozen bytes for a flat picture) written again and again before the end marker.
std::string ScanBomb(int scans, int side) {
    const std::string jpeg = FlatJpeg(side, true);
    // Starts behind the two-byte start-of-image marker. From here `at` stands on the 0xFF of a
    // segment's marker.
    size_t at = 2, lastScan = 0;
    int count = 0;
    while (at + 4 <= jpeg.size()) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xD9) break;
        // The length is big-endian and counts its own two bytes but not the marker: bytes 00 11
        // mean 17, so the next segment begins 19 bytes after `at`.
        const size_t length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        size_t next = at + 2 + length;
        // Compressed data follows a scan header and isn't covered by its length, so the end has to
        // be searched for. 0xFF 0x00 is an escaped data byte and 0xFF 0xD0 to 0xD7 are restart
        // markers; both belong to the scan, and any other marker ends it.
        if (marker == 0xDA) {
            lastScan = at;
            ++count;
            while (next + 1 < jpeg.size() && !(static_cast<unsigned char>(jpeg[next]) == 0xFF &&
                                               static_cast<unsigned char>(jpeg[next + 1]) != 0 &&
                                               (static_cast<unsigned char>(jpeg[next + 1]) < 0xD0 ||
                                                static_cast<unsigned char>(jpeg[next + 1]) > 0xD7)))
                ++next;
        }
        at = next;
    }
    // `at` now stands on the end marker, so this takes the last scan's header and data, and the
    // text before `at` can be extended with copies. Tables defined ahead of that scan stay in
    // force for them.
    const std::string scan = jpeg.substr(lastScan, at - lastScan);
    std::string out = jpeg.substr(0, at);
    // Scans already present count towards the total: with 6 in the file and 5000 asked for, 4994
    // copies are added. Asking for no more than the file has adds none.
    for (int i = count; i < scans; ++i) out += scan;
    return out + "\xFF\xD9";
}

// A side x side PNG of one colour (it compresses to a few tens of kilobytes).
std::string FlatPng(int side) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Encoded data is appended to `bytes` through the write callback, so no temporary file is
    // needed.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Three bytes a pixel, the same row written for every line; a side of 4096 needs 12288 bytes.
    std::vector<unsigned char> row(static_cast<size_t>(side) * 3);
    for (size_t i = 0; i < row.size(); i += 3) row[i] = 70, row[i + 1] = 160, row[i + 2] = 220;
    for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Made once per kind and size: a 4096 x 4096 picture takes a moment to encode.
std::string Generated(const std::string& key, const std::function<std::string()>& make) {
    // The lock is held while make runs, so two requests for the same picture encode it once;
    // requests for other generated pictures wait as well. The key must name everything that
    // affects the bytes, because make is not called again for a known key. Callers get a copy.
    static std::mutex m;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(m);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, make()).first;
    return it->second;
}

// Compares the extension exactly, so ".PNG" counts as unknown. The "large" fault also uses the
// result to choose between PNG and JPEG.
std::string TypeOf(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

// A plain file name of the folder: no folders, nothing hidden.
bool PlainName(const std::string& name) {
    // ".." fails here on its first character and a slash fails in the loop, so an accepted name
    // joined to the root stays directly inside that folder.
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop doesn't read the value as
        // an option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "promo-server: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--root") o.root = next();
        else if (a == "--port") o.port = std::atoi(next().c_str());
        else if (a == "--access-log") o.accessLog = next();
        else if (a == "--faults") o.faults = next();
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "promo-server: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (!fs::is_directory(o.root)) {
        std::cerr << "promo-server: no folder " << o.root << "\n";
        return 2;
    }

    // Signals are taken by one thread that stops the server; the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask, so this must come before any thread is started; otherwise a
    // signal could end the process in a thread that hasn't blocked it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Two servers, one for each address, share the handlers, the counter and the log. Everything
    // the handlers capture by reference lives in main, which joins the threads before returning.
    httplib::Server server, other;
    std::atomic<int> mediaInFlight{0};
    std::mutex logMutex;
    std::FILE* log = o.accessLog.empty() ? nullptr : std::fopen(o.accessLog.c_str(), "a");
    if (!o.accessLog.empty() && !log) {
        std::cerr << "promo-server: cannot write " << o.accessLog << "\n";
        return 2;
    }
    // Declared early because the handlers refer to it; it gets its value when the first server is
    // bound, before either one listens.
    int port = 0;

    // Applies a fault; true when the fault answered (the normal answer is skipped).
    auto substitute = [&](std::string text) {
        const std::pair<std::string, std::string> names[] = {{"{base}", "http://127.0.0.1:" + std::to_string(port)},
                                                             {"{other}", "http://127.0.0.2:" + std::to_string(port)}};
        for (const auto& [name, value] : names)
            for (size_t at = 0; (at = text.find(name, at)) != std::string::npos; at += value.size())
                text.replace(at, name.size(), value);
        return text;
    };
    // Order decides when several keys are set: hang beats all the rest, then the delay is served,
    // then status beats redirect. {"delay": 2.5, "status": 500} waits 2.5 seconds and answers 500.
    // The faults that alter a body are left to send and the media handler.
    auto applyFault = [&](const Fault& f, httplib::Response& res) {
        if (f.hang) {
            // Holds the request for ten minutes or until the server stops.
            Pause(600);
            res.status = 503;
            return true;
        }
        if (f.delay > 0) Pause(f.delay);
        if (f.status) {
            res.status = f.status;
            res.set_content("fault injected", "text/plain");
            return true;
        }
        if (!f.redirect.empty()) {
            res.status = 302;
            res.set_header("Location", substitute(f.redirect));
            res.set_content("moved", "text/plain");
            return true;
        }
        return false;
    };
    // Sends a body with the remaining faults applied. A content type replaces the usual one and
    // combines with the others; trickle wins over truncate.
    auto send = [&](httplib::Response& res, std::string body, std::string type, const Fault& f) {
        if (!f.contentType.empty()) type = f.contentType;
        if (f.trickle > 0) {
            // Fifty pieces, one every trickle/50 seconds.
            auto shared = std::make_shared<std::string>(std::move(body));
            // A body of 5000 bytes over 30 seconds goes out as 100 bytes every 0.6 seconds, the
            // first piece at once. The minimum of 1 keeps bodies under 50 bytes moving, which then
            // finish sooner.
            const size_t piece = std::max<size_t>(1, shared->size() / 50);
            const double gap = f.trickle / 50;
            // The provider runs after the handler has returned, so it shares ownership of the body
            // instead of referring to a local.
            res.set_content_provider(shared->size(), type, [shared, piece, gap](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= shared->size()) return false;
                if (offset > 0) Pause(gap);
                {
                    std::lock_guard lock(gStopMutex);
                    // Pause returns early on a stop, so this check ends the transfer instead of
                    // sending the rest without gaps.
                    if (gStopping) return false;
                }
                sink.write(shared->data() + offset, std::min(piece, shared->size() - offset));
                return true;
            });
            return;
        }
        if (f.truncate >= 0 && static_cast<size_t>(f.truncate) < body.size()) {
            // Promise the whole length, send a part, then drop the connection.
            auto shared = std::make_shared<std::string>(std::move(body));
            const size_t cut = static_cast<size_t>(f.truncate);
            // For {"truncate": 100} on 5000 bytes, the first call sends 100 and returns true; the
            // next comes with offset 100, returns false and breaks off short of the announced
            // length.
            res.set_content_provider(shared->size(), type, [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < cut) sink.write(shared->data() + offset, cut - offset);
                return offset < cut;
            });
            return;
        }
        res.set_content(std::move(body), type);
    };
    // Must run first in each handler. The logger sees only the request and the response, so the
    // start time and the in-flight count travel to it as response headers.
    auto begin = [&](const httplib::Request& req, httplib::Response& res, bool media) {
        res.set_header("X-Start-Ms", std::to_string(NowMs()));
        res.set_header("Connection", "close");
        // The web page fetches from another origin (its own server's port).
        res.set_header("Access-Control-Allow-Origin", "*");
        // The count includes this request, so one that runs alone logs 1. The header also marks
        // the request as media, which tells the logger to count down again.
        if (media) res.set_header("X-In-Flight", std::to_string(++mediaInFlight));
        (void)req;
    };

    auto routes = [&](httplib::Server& server) {
    // Registered before the general pattern below, which would match /crossApps too; the first
    // match wins.
    server.Get("/crossApps", [&](const httplib::Request& req, httplib::Response& res) {
        begin(req, res, false);
        const Fault f = FaultFor(o, req.path);
        if (applyFault(f, res)) return;
        bool ok = false;
        std::string list = ReadFile(o.root / "crossApps.json", ok);
        if (!ok) {
            res.status = 404;
            return;
        }
        // Addresses are filled in per request, since a free port is known only after binding.
        send(res, substitute(std::move(list)), "application/json", f);
    });
    server.Get(R"(/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        begin(req, res, true);
        const std::string name = req.matches[1];
        // Faults come before the file lookup, so a path without a file can still be given a fault
        // or a generated picture.
        const Fault f = FaultFor(o, req.path);
        if (applyFault(f, res)) return;
        if (f.scanBomb > 0) {
            const std::string key = "bomb" + std::to_string(f.scanBomb) + "x" + std::to_string(f.side);
            // Generated pictures go through send too, so they can also be trickled, cut off or
            // sent with another type.
            return send(res, Generated(key, [&] { return ScanBomb(f.scanBomb, f.side); }), "image/jpeg", f);
        }
        if (f.large > 0) {
            // Anything not named .png gets a JPEG, whatever its extension.
            const bool png = TypeOf(name) == "image/png";
            const std::string key = (png ? "png" : "jpg") + std::to_string(f.large);
            return send(res, Generated(key, [&] { return png ? FlatPng(f.large) : FlatJpeg(f.large, false); }),
                        png ? "image/png" : "image/jpeg", f);
        }
        bool ok = false;
        // A rejected name leaves ok false, and the check below then answers 404 without looking at
        // the disk.
        std::string body = PlainName(name) ? ReadFile(o.root / name, ok) : std::string();
        if (!ok || !fs::is_regular_file(o.root / name)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        send(res, std::move(body), TypeOf(name), f);
    });
    server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        const bool media = res.has_header("X-In-Flight");
        Json line{{"path", req.path},
                  {"query", req.params.empty() ? std::string() : req.target.substr(req.target.find('?') + 1)},
                  {"host", req.get_header_value("Host")},
                  {"status", res.status},
                  {"bytes", res.body.size()},
                  {"start_ms", std::atoll(res.get_header_value("X-Start-Ms").c_str())},
                  {"end_ms", NowMs()},
                  {"in_flight", media ? std::atoi(res.get_header_value("X-In-Flight").c_str()) : 0}};
        // Counted down even when no log is written, or the number in flight would only grow.
        if (media) --mediaInFlight;
        if (!log) return;
        // One lock for each whole line keeps requests on different threads from mixing. The flush
        // lets a test read the line while the server is still running.
        std::lock_guard lock(logMutex);
        const std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), log);
        std::fflush(log);
    });
    };
    routes(server);
    routes(other);

    // A given port is taken exactly or fails as -1; 0 lets the system choose. Binding comes before
    // the address is printed, so whoever reads that line can connect at once.
    port = o.port > 0 ? (server.bind_to_port("127.0.0.1", o.port) ? o.port : -1) : server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "promo-server: cannot listen on 127.0.0.1:" << o.port << "\n";
        return 1;
    }
    // The second address answers the same (a refused redirect target); not every system has it.
    const bool otherBound = other.bind_to_port("127.0.0.2", port);
    std::thread otherThread;
    if (otherBound) otherThread = std::thread([&] { other.listen_after_bind(); });
    std::cout << "promo-server listening on http://127.0.0.1:" << port << std::endl;

    // sigwait takes a signal blocked in every thread. gStopping is set and paused handlers are
    // woken before the servers stop, because a listening call waits for its running handlers to
    // finish.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        {
            std::lock_guard lock(gStopMutex);
            gStopping = true;
        }
        gStopWake.notify_all();
        server.stop();
        other.stop();
    });
    // Serves on the main thread and blocks here until the stop.
    server.listen_after_bind();
    {
        std::lock_guard lock(gStopMutex);
        gStopping = true;
    }
    gStopWake.notify_all();
    // listen_after_bind only returns once stopped, so the stopper has run.
    stopper.join();
    // The second server's handlers may still write to the log, so it is closed only after their
    // thread has ended.
    if (otherThread.joinable()) otherThread.join();
    if (log) std::fclose(log);
    return 0;
}
