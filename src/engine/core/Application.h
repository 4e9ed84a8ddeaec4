#pragma once
// The application around the game: identity, the persistent data folder, frame rate, quitting,
// opening addresses in the system, and network reachability.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Application {
    static std::string identifier();
    static void SetIdentifier(std::string id);
    static std::string version();
    static void SetVersion(std::string v);

    /// $XDG_DATA_HOME/roost, else ~/.local/share/roost, unless set (--data-dir).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);

    /// Whether the machine can vibrate (false on a desktop, the only machine this runs on).
    static bool supportsVibration();
    static void SetSupportsVibration(bool v);

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    /// Hands an http or https address to the opener (the system browser in a window; headless
    /// runs only record it) and tells the listeners; any other address is refused with a
    /// warning and false.
    static bool OpenURL(const std::string& url);
    /// An http or https address with no spaces or control characters.
    static bool IsOpenableUrl(const std::string& url);
    /// Every address opened in this run, in order.
    static const std::vector<std::string>& openedUrls();
    /// What opens an address (none: only recorded).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    /// Told of every address opened (the event log records them).
    static void AddUrlListener(std::function<void(const std::string&)> listener);
    /// Starts xdg-open with the address as its one argument (posix_spawn, no shell).
    static bool OpenInSystemBrowser(const std::string& url);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    static bool isDebugBuild();
};

}  // namespace engine
