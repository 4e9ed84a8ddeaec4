/*
 * Keeps the process-wide settings in one AppState that the static methods read and write through
 * app(). Opening an address takes two steps: OpenURL checks and records it, tells the listeners,
 * then hands it to whatever opener was set, and OpenInSystemBrowser can start the real browser.
 * The setters only store values, and nothing here acts on the frame rate, the vibration flag or
 * the quit flag. The state has no lock.
 */
#include "engine/core/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>

#include "engine/core/Log.h"

// Passed to posix_spawnp so that the browser inherits this process's environment.
extern char** environ;

namespace engine {

namespace {
struct AppState {
    std::string identifier = "com.roost.birdsort";
    // The one version string: the project() line of CMakeLists.txt.
    std::string version = ROOST_VERSION;
    std::string dataPath;
    int targetFrameRate = -1;
    int vSync = 1;
    bool vibration = false;  // a desktop has no vibration motor
    bool quit = false;
    std::vector<std::string> urls;
    std::function<void(const std::string&)> opener;
    std::vector<std::function<void(const std::string&)>> urlListeners;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
// Built on first call, so it is ready even for static initializers in other source files.
AppState& app() {
    static AppState s;
    return s;
}
}  // namespace

std::string Application::identifier() { return app().identifier; }
void Application::SetIdentifier(std::string id) { app().identifier = std::move(id); }
std::string Application::version() { return app().version; }
void Application::SetVersion(std::string v) { app().version = std::move(v); }

std::string Application::persistentDataPath() {
    // Worked out once and then kept, so later changes to the environment have no effect; setting
    // an empty path makes the next call work it out again. With neither variable set the result is
    // ./roost. The folder is not created here.
    if (app().dataPath.empty()) {
        std::filesystem::path base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
        else base = ".";
        app().dataPath = (base / "roost").string();
    }
    return app().dataPath;
}
void Application::SetPersistentDataPath(std::string path) { app().dataPath = std::move(path); }

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { app().targetFrameRate = fps; }
int Application::vSyncCount() { return app().vSync; }
void Application::SetVSyncCount(int count) { app().vSync = count; }

bool Application::supportsVibration() { return app().vibration; }
void Application::SetSupportsVibration(bool v) { app().vibration = v; }

// Only raises a flag; the loop that reads quitRequested has to do the stopping.
void Application::Quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::ResetQuit() { app().quit = false; }

bool Application::IsOpenableUrl(const std::string& url) {
    const auto scheme = url.find(':');
    if (scheme == std::string::npos) return false;
    std::string s = url.substr(0, scheme);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Something must follow the slashes: for https the colon is at 5, so the size has to exceed 8.
    // The scheme was lowercased in a copy, so capitals pass and the address itself stays
    // unchanged.
    if ((s != "http" && s != "https") || url.compare(scheme, 3, "://") != 0 || url.size() <= scheme + 3) return false;
    // One clean argument: no spaces or control characters for the receiving program to split on.
    for (const unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Open URL refused (only http and https addresses are opened): " + url);
        return false;
    }
    app().urls.push_back(url);
    Log::Info("Open URL: " + url);
    // A listener must not add another one from inside its call: push_back may move the vector this
    // loop is walking.
    for (const auto& listener : app().urlListeners)
        if (listener) listener(url);
    if (app().opener) app().opener(url);
    // True means accepted and recorded; it says nothing of whether an opener was set or succeeded.
    return true;
}

void Application::AddUrlListener(std::function<void(const std::string&)> listener) {
    app().urlListeners.push_back(std::move(listener));
}

bool Application::OpenInSystemBrowser(const std::string& url) {
    // Checked again because this can be called without going through OpenURL.
    if (!IsOpenableUrl(url)) return false;
#ifdef __EMSCRIPTEN__
    // The page opens it in a new tab, which gets no hold on this one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // The address is one argument of xdg-open; no shell ever sees it.
    std::string program = "xdg-open";
    // argv wants writable char pointers, hence the local copies; the null entry ends the list.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, which is why strerror gets rc.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning(std::string("Open URL: xdg-open could not be started: ") + std::strerror(rc));
        return false;
    }
    // Reaped off the main thread; the browser it starts lives on.
    std::thread([pid] {
        // Without waitpid the ended child would stay a zombie. Its exit status is dropped, so a
        // failure inside xdg-open goes unreported.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}
// Refers to the live list: a later OpenURL shows up in it and may invalidate iterators and element
// references.
const std::vector<std::string>& Application::openedUrls() { return app().urls; }
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { app().opener = std::move(opener); }

NetworkReachability Application::internetReachability() { return app().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { app().reachability = r; }

bool Application::isDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace engine
