#pragma once
// The development promotion server (tools/promo-server) as a test fixture: a folder of its own
// holding the list and copies of the shipped media, started on a free port of 127.0.0.1 and
// stopped with the fixture. The list's "{base}" stands for the server's address.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/core/Json.h"

namespace roost_test {

class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool running() const { return port_ > 0; }
    /// http://127.0.0.1:PORT
    std::string BaseUrl() const;
    const std::filesystem::path& root() const { return root_; }

    /// The list answered to /crossApps.
    void WriteList(const engine::Json& list) const;
    /// A list of {package, type, file, v} entries with success true.
    struct App {
        std::string package;
        int type = 0;
        std::string file;  // served name, query allowed ("promo-a.png?v=2")
        int v = 1;
    };
    void WriteList(const std::vector<App>& apps) const;
    /// The fault table (path -> fault), read by the server at every request.
    void WriteFaults(const engine::Json& faults) const;
    /// Every line of the access log so far.
    std::vector<engine::Json> AccessLog() const;
    /// Access-log lines for paths other than /crossApps.
    std::vector<engine::Json> MediaRequests() const;

    /// The five apps of the shipped list: three pictures, a video, a picture.
    static std::vector<App> FiveApps();

private:
    std::filesystem::path root_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace roost_test
