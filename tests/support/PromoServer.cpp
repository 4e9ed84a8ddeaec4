/*
 * Runs the promotion server as a child process on a temporary folder that belongs to one instance.
 * The constructor fills the folder, starts the child and learns its port from the first line it
 * prints; an early return leaves port_ at 0, which running() reports as false. From then on the
 * two sides meet in files: the Write methods replace the list and the fault table, and the access
 * log is read back. The destructor ends the child before it deletes the folder.
 */
#include "support/PromoServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace roost_test {

namespace fs = std::filesystem;

namespace {
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
}  // namespace

PromoServer::PromoServer() {
    std::string pattern = (fs::temp_directory_path() / "roost-promo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(fs::path(ROOST_SOURCE_DIR) / "tools/promo-server/media", ec))
        fs::copy_file(f.path(), root_ / f.path().filename(), fs::copy_options::overwrite_existing, ec);
    // The fault table exists before the child starts, because its path is handed over on the
    // command line.
    WriteFaults(engine::Json::object());

    int pipeFd[2];
    if (pipe(pipeFd) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; the read end is the parent's
    // alone.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    const std::string exe = std::string(ROOST_BINARY_DIR) + "/tools/promo-server";
    const std::string rootArg = root_.string(), log = (root_ / "access.log").string(), faults = (root_ / "faults.json").string();
    const char* argv[] = {exe.c_str(), "--root", rootArg.c_str(), "--access-log", log.c_str(), "--faults", faults.c_str(), nullptr};
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the read below: while it is open, a
    // child that exits without printing would never cause end of file, and read would block.
    close(pipeFd[1]);
    if (rc != 0) {
        // After a failed spawn the value in pid_ is unspecified, so -1 is put back to keep the
        // destructor from signalling another process.
        pid_ = -1;
        close(pipeFd[0]);
        return;
    }
    // First line: "promo-server listening on http://127.0.0.1:PORT".
    std::string line;
    char c;
    while (read(pipeFd[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(pipeFd[0]);
    if (const auto colon = line.rfind(':'); colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
}

PromoServer::~PromoServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child and keeps the folder in place until it has gone.
        waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string PromoServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PromoServer::WriteList(const engine::Json& list) const { WriteText(root_ / "crossApps.json", list.dump()); }

void PromoServer::WriteList(const std::vector<App>& apps) const {
    engine::Json data = engine::Json::array();
    for (const auto& a : apps)
        data.push_back({{"package_name", a.package}, {"type", a.type}, {"v", a.v}, {"url_asset", "{base}/" + a.file}});
    WriteList(engine::Json{{"success", true}, {"data", data}});
}

void PromoServer::WriteFaults(const engine::Json& faults) const { WriteText(root_ / "faults.json", faults.dump()); }

std::vector<engine::Json> PromoServer::AccessLog() const {
    std::vector<engine::Json> lines;
    std::ifstream in(root_ / "access.log");
    for (std::string line; std::getline(in, line);)
        if (auto j = engine::Json::parse(line, nullptr, false); !j.is_discarded()) lines.push_back(std::move(j));
    return lines;
}

std::vector<engine::Json> PromoServer::MediaRequests() const {
    std::vector<engine::Json> out;
    for (auto& j : AccessLog())
        if (j.value("path", "") != "/crossApps") out.push_back(std::move(j));
    return out;
}

std::vector<PromoServer::App> PromoServer::FiveApps() {
    return {{"com.roost.promo.meadow", 0, "promo-a.png"},
            {"com.roost.promo.orchard", 0, "promo-b.jpg"},
            {"com.roost.promo.river", 1, "promo-d.mp4"},
            {"com.roost.promo.dusk", 0, "promo-c.png"},
            {"com.roost.promo.harbour", 0, "promo-e.jpg"}};
}

}  // namespace roost_test
