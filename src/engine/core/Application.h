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

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    /// Hands the address to the system (or to the hook that a backend or test installs).
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    static bool isDebugBuild();
};

}  // namespace engine
