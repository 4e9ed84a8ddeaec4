/*
 * Builds one of two versions of the platform calls. The desktop one sleeps the thread and answers
 * the page calls with empty stubs; the Emscripten one forwards to JavaScript functions on the
 * page's Module. Text from the page comes in two calls, first its length and then a copy into a
 * buffer sized from it. The exported functions at the end go the other way, handing the page JSON
 * text that C++ keeps in static strings.
 */
#include "engine/core/Platform.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/FrameStats.h"
#endif

namespace engine::Platform {

#ifndef __EMSCRIPTEN__

bool web() { return false; }
bool threads() { return true; }

void EndFrame(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool CommitStorage() { return true; }

namespace page {
std::optional<std::string> TakeScript() { return std::nullopt; }
void FinishScript(int, const std::string&) {}
void SetDumpProvider(std::function<std::string()>) {}
std::string Query(const std::string&) { return {}; }
void FirstFrameDrawn() {}
FromPageEvent::FromPageEvent() = default;
FromPageEvent::~FromPageEvent() = default;
}  // namespace page

#else

// The page's side of these lives in page.js (Module.roost*).
EM_ASYNC_JS(void, roost_end_frame, (double seconds), { await Module.roostEndFrame(seconds); });
// EM_ASYNC_JS suspends the C++ stack until the promise settles, so the caller sees a blocking call
// while the browser goes on running.
EM_ASYNC_JS(int, roost_commit_storage, (), { return await Module.roostCommit(); });
EM_JS(int, roost_script_length, (), { return Module.roostScriptLength(); });
EM_JS(void, roost_script_take, (char* out, int size), { Module.roostScriptTake(out, size); });
EM_JS(void, roost_script_finish, (int status, const char* error), {
    Module.roostScriptFinish(status, error ? UTF8ToString(error) : "");
});
// Counts UTF-8 bytes without the terminator, so the caller adds one: "é" gives 2 and needs a
// buffer of 3.
EM_JS(int, roost_query_length, (const char* name), { return lengthBytesUTF8(Module.roostQuery(UTF8ToString(name))); });
EM_JS(void, roost_query, (const char* name, char* out, int size), {
    stringToUTF8(Module.roostQuery(UTF8ToString(name)), out, size);
});
EM_JS(void, roost_first_frame, (), { Module.roostFirstFrame(); });

namespace {
std::function<std::string()>& dumpProvider() {
    static std::function<std::string()> provider;
    return provider;
}

int gPageEvents = 0;  // FromPageEvent scopes alive
}  // namespace

bool web() { return true; }
bool threads() { return false; }

void EndFrame(double seconds) { roost_end_frame(seconds); }

// True from inside a page event means only that the write was left to the page; otherwise zero
// from the page reads as failure.
bool CommitStorage() {
    // A page event cannot wait: the page writes the folder once the event is handled.
    if (gPageEvents > 0) return true;
    return roost_commit_storage() != 0;
}

namespace page {

std::optional<std::string> TakeScript() {
    const int length = roost_script_length();
    // Negative means no script is waiting; zero is a script that is empty, and is returned as one.
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    roost_script_take(text.data(), length + 1);
    // Cuts the terminator off again: a 5-byte script gets a 6-byte buffer and ends as 5 bytes.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void FinishScript(int status, const std::string& error) { roost_script_finish(status, error.empty() ? nullptr : error.c_str()); }

void SetDumpProvider(std::function<std::string()> provider) { dumpProvider() = std::move(provider); }

std::string Query(const std::string& name) {
    const int length = roost_query_length(name.c_str());
    std::string value(static_cast<std::size_t>(length) + 1, '\0');
    roost_query(name.c_str(), value.data(), length + 1);
    value.resize(static_cast<std::size_t>(length));
    return value;
}

void FirstFrameDrawn() { roost_first_frame(); }

// A count rather than a flag, so an inner scope that ends leaves an outer one in force.
FromPageEvent::FromPageEvent() { ++gPageEvents; }
FromPageEvent::~FromPageEvent() { --gPageEvents; }

}  // namespace page

#endif

}  // namespace engine::Platform

#ifdef __EMSCRIPTEN__
// roost.stats(reset): the frame times so far (?stats=1) as JSON text, valid until the next call;
// `reset` starts a new count after reading this one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roost_stats_json(int reset) {
    // Static, because the caller reads through the returned pointer after this function has ended.
    static std::string text;
    engine::FrameStats* stats = engine::FrameStats::Active();
    if (!stats) return "null";
    text = "{\"frames\":" + std::to_string(stats->count()) + ",\"p50_ms\":" + std::to_string(stats->Quantile(0.5) * 1000) +
           ",\"p95_ms\":" + std::to_string(stats->Quantile(0.95) * 1000) + ",\"p99_ms\":" +
           std::to_string(stats->Quantile(0.99) * 1000) + ",\"max_ms\":" + std::to_string(stats->Max() * 1000) +
           ",\"over_budget\":" + std::to_string(stats->OverBudget()) + ",\"report\":\"" + stats->Report() + "\"}";
    if (reset) *stats = engine::FrameStats{};
    return text.c_str();
}

// roost.dump(): the snapshot as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roost_dump_json() {
    static std::string text;
    auto& provider = engine::Platform::dumpProvider();
    // Calling an empty std::function would throw, so with no provider the answer is the JSON null.
    text = provider ? provider() : std::string("null");
    return text.c_str();
}
#endif
