/*
 * Gives a test a throwaway data folder, runs the game on it through the shell and reads back what
 * the game left there. Write and SetRemote put files in place before a run; Headless and RunOnce
 * add their switches and go through Start; LogLines, Events and Record read the folder once the
 * process has ended. The folder lives as long as the object, so consecutive runs on one object
 * share their stored state.
 */
#include "RoostProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/storage/Preferences.h"
#include "support/EventLogReader.h"

namespace e2e {

using roost_test::ShellQuote;

// ROOST_E2E_EXECUTABLE runs the tests against another build of the game (the release one).
std::string RoostProcess::Executable() {
    if (const char* other = std::getenv("ROOST_E2E_EXECUTABLE"); other && *other) return other;
    return std::string(ROOST_BINARY_DIR) + "/src/roost";
}

RoostProcess::RoostProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "roost-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable string. dir_ is set only when the
    // folder was made, and the destructor removes nothing while it is empty.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    // No app-open ad over the first seconds of the game scene unless a test asks for ads: most
    // scripts tap as soon as the game shows. Tests of ads write their own ad_sim.json.
    Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}}})");
    SetRemote("enable_gdpr", "false");
}

void RoostProcess::SetRemote(const std::string& key, const std::string& value) {
    // The whole file is rewritten from remote_, so values set earlier for other keys stay in it.
    remote_[key] = value;
    Write("remote_config.json", remote_.dump());
}

RoostProcess::~RoostProcess() {
    std::error_code ec;
    if (!dir_.empty() && !std::getenv("ROOST_KEEP_E2E")) std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path RoostProcess::Write(const std::string& name, const std::string& text) const {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path;
}

// The program and the folder are quoted for the shell, but envPrefix and args go in as they are,
// so a caller must quote inside them what the shell would split.
ProcessResult RoostProcess::Start(const std::string& envPrefix, const std::string& args) const {
    return roost_test::RunCommand(
        envPrefix + " " + ShellQuote(Executable()) + " --data-dir " + ShellQuote(dir_.string()) + " " + args, dir_);
}

ProcessResult RoostProcess::Headless(const std::string& args) const { return Start("", "--headless " + args); }

ProcessResult RoostProcess::RunOnce() const { return Headless("--frames 240"); }

std::vector<engine::Json> RoostProcess::Events(const std::string& name) const {
    return roost_test::ReadAttributionEvents(dir_ / "events.jsonl", name);
}

std::vector<engine::Json> RoostProcess::LogLines() const {
    std::vector<engine::Json> lines;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);)
        if (auto j = engine::Json::parse(line, nullptr, false); !j.is_discarded()) lines.push_back(std::move(j));
    return lines;
}

std::vector<engine::Json> RoostProcess::LogLines(const std::string& service, const std::string& event) const {
    std::vector<engine::Json> found;
    for (auto& j : LogLines())
        if (j.value("service", "") == service && j.value("event", "") == event) found.push_back(std::move(j));
    return found;
}

engine::Json RoostProcess::Record(const std::string& key) const {
    // Preferences is static state of the test process, so it is closed before the path moves to
    // this folder and closed again after the read, leaving nothing open between calls.
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(dir_.string());
    const auto text = engine::Preferences::Get(key);
    engine::Preferences::Close();
    if (!text) return nullptr;
    return engine::Json::parse(*text, nullptr, false);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(in, nullptr, false);
}

}  // namespace e2e
