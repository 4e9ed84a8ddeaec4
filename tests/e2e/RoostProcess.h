#pragma once
// Runs the real roost executable on a data folder of its own and reads what it left there: the
// exit status, its output, the event log and the preference store.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/Command.h"

namespace e2e {

using ProcessResult = roost_test::CommandResult;

class RoostProcess {
public:
    RoostProcess();
    ~RoostProcess();

    const std::filesystem::path& dir() const { return dir_; }
    /// Writes a file into the data folder (a script, the remote values) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    /// Turns the remote branch-order shuffle off, so `tap branch I` means level-data entry I.
    void KeepBranchOrder() { SetRemote("swap_branch_each_level", "false"); }
    /// A remote configuration value, written into remote_config.json with the others. Every
    /// run starts with "enable_gdpr" "false" (no consent dialog over the board); tests of the
    /// dialog set it back to "true".
    void SetRemote(const std::string& key, const std::string& value);
    /// A short first run (four seconds off-screen), so the next run is a returning player's:
    /// a first run shows no app-open ad and its loading screen does not wait for one.
    ProcessResult RunOnce() const;
    /// roost --headless --data-dir DIR <args>, waiting for it to end.
    ProcessResult Headless(const std::string& args) const;
    /// roost with any arguments (the data folder is added), the environment prefix first.
    ProcessResult Start(const std::string& envPrefix, const std::string& args) const;

    /// The attribution service's copies of the events with that name, as {param: text}.
    std::vector<engine::Json> Events(const std::string& name) const;
    /// Every line of the event log, parsed (service, event, params, time; the system's open_url).
    std::vector<engine::Json> LogLines() const;
    /// The lines of one service and event name.
    std::vector<engine::Json> LogLines(const std::string& service, const std::string& event) const;
    /// A record of the preference store, parsed; null when absent.
    engine::Json Record(const std::string& key) const;

    static std::string Executable();

private:
    std::filesystem::path dir_;
    engine::Json remote_ = engine::Json::object();
};

/// A whole file as text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
/// A JSON file (a dump, a record written by the game), parsed; discarded (is_discarded()) when
/// absent or not JSON.
engine::Json ReadJson(const std::filesystem::path& file);

}  // namespace e2e
