/*
 * Looks up a package id in a JSON list read from the data folder, and turns a request to open a
 * listed application into an event-log line after making that lookup itself.
 */
#include "sdk/launcher/Launcher.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "sdk/EventLog.h"
#include "sdk/PackageId.h"

namespace sdk {

bool Launcher::IsInstalled(std::string_view packageId) {
    if (!IsPackageId(packageId)) return false;
    const auto path = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    // Both limits are checked before parsing: more than 1 << 20 = 1048576 bytes, or nesting beyond
    // 8, counts as nothing installed.
    if (body.size() > (1u << 20) || !engine::JsonDepthWithin(body, 8)) return false;
    const engine::Json list = engine::Json::parse(body, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        engine::Log::Warning(std::string("Launcher: ") + kFileName + " is not a JSON array of package ids");
        return false;
    }
    // Entries that are not strings are skipped, so one odd element does not hide the valid ids
    // after it.
    for (const auto& id : list)
        if (id.is_string() && id.get<std::string>() == packageId) return true;
    return false;
}

bool Launcher::OpenApp(std::string_view packageId) {
    if (!IsInstalled(packageId)) return false;
    EventLog::AppendFields(kService, "open_app", engine::Json{{"id", std::string(packageId)}});
    return true;
}

}  // namespace sdk
