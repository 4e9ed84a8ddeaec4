#pragma once
// Stand-in for the platform's application launcher: which other applications are installed
// comes from installed_apps.json in the data folder (a JSON array of package ids; missing or
// unreadable means none). Opening one runs nothing: it becomes the event-log line
//   {"service":"launcher","event":"open_app","id":"com.example.app","time":...}
#include <string>
#include <string_view>

namespace sdk {

class Launcher {
public:
    static constexpr const char* kService = "launcher";
    static constexpr const char* kFileName = "installed_apps.json";

    /// Read from the data folder at every call, so a test or an operator can change it.
    static bool IsInstalled(std::string_view packageId);
    /// True when the application is installed and was opened.
    static bool OpenApp(std::string_view packageId);
};

}  // namespace sdk
