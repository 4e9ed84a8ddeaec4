// The libcurl transport against a small HTTP server on the loopback interface.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/Http.h"
#include "support/EngineFixture.h"

namespace {

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;

// Answers by path: /ok 200, /missing 404, /to-disk redirects to a file:// address, /slow never
// answers. Serves until stopped.
class LoopbackServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back for Url. The
    // socket is already listening before the thread starts, so a request sent right after
    // construction waits in the backlog instead of being refused.
    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: stop_ is set first so that the loop and the slow answer end, then
    // shutdown wakes a blocked accept, and only then can join return.
    ~LoopbackServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Handles one connection at a time on the server thread: one read, one reply, then close. A
    // failed accept ends the loop, which is how the destructor gets the thread to finish.
    void Serve() {
        while (!stop_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[2048] = {};
            const ssize_t n = read(client, buffer, sizeof buffer - 1);
            const std::string request(buffer, n > 0 ? static_cast<size_t>(n) : 0);
            std::string reply;
            // The space after the path is part of the match, so /okay would not be taken for /ok.
            if (request.starts_with("GET /ok ")) {
                // Content-Length has to equal the body's byte count, here 13, or the client would
                // wait for more or cut the body short.
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\n{\"gem\": \"10\"}";
            } else if (request.starts_with("GET /missing ")) {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope";
            } else if (request.starts_with("GET /to-disk ")) {
                reply = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else if (request.starts_with("GET /slow ")) {
                // Holds the connection for up to 40 * 50 ms = 2 s without a reply, well past the
                // 0.3 s limit of the timeout test. Checking stop_ at each step keeps the
                // destructor from waiting for the whole time.
                for (int i = 0; i < 40 && !stop_; ++i) usleep(50000);
            }
            if (!reply.empty() && write(client, reply.data(), reply.size()) < 0) {
            }
            close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class HttpServerTest : public roost_test::EngineFixture {
protected:
    // Turns the callback into a return value by stepping frames until the answer arrives. With 1
    // ms of sleep per round it waits at least 2 s before it records a failure and returns an empty
    // response.
    HttpResponse Fetch(const HttpRequest& request) {
        std::optional<HttpResponse> response;
        Http::Get(request, [&](const HttpResponse& r) { response = r; });
        for (int i = 0; i < 2000 && !response; ++i) {
            Frames(1);
            usleep(1000);
        }
        EXPECT_TRUE(response) << request.url;
        return response.value_or(HttpResponse{});
    }
    LoopbackServer server;
};

TEST_F(HttpServerTest, StatusCodesAndBodies) {
    const HttpResponse ok = Fetch(HttpRequest{server.Url("/ok")});
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"gem": "10"})");

    const HttpResponse missing = Fetch(HttpRequest{server.Url("/missing")});
    // A 404 is still an answer from the server: it is no network error and its body is delivered,
    // yet it does not count as succeeded.
    EXPECT_FALSE(missing.isNetworkError());
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.body, "nope");
}

TEST_F(HttpServerTest, ARedirectOntoTheLocalDiskIsRefused) {
    const HttpResponse r = Fetch(HttpRequest{server.Url("/to-disk")});
    // The refused redirect is reported as a network error, not as a 302 answer.
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpServerTest, ASilentServerTimesOut) {
    HttpRequest request{server.Url("/slow")};
    request.timeoutSeconds = 0.3;
    const HttpResponse r = Fetch(request);
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

}  // namespace
