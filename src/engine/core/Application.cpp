#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct AppState {
    std::string identifier = "com.roost.birdsort";
    std::string version = "1.0.0";
    std::string dataPath;
    int targetFrameRate = -1;
    int vSync = 1;
    bool quit = false;
    std::vector<std::string> urls;
    std::function<void(const std::string&)> opener;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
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

void Application::Quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::ResetQuit() { app().quit = false; }

void Application::OpenURL(const std::string& url) {
    app().urls.push_back(url);
    Log::Info("Open URL: " + url);
    if (app().opener) app().opener(url);
}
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
