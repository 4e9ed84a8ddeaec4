/*
 * Drives the HTTP client as a game would: Http::Get registers a request with a callback, and
 * stepping frames moves it on until the callback receives the response. The tests of files on disk
 * run on the transport that is in place after SetTransport(nullptr), while the others install a
 * FakeHttpTransport whose table decides status, body, error and delay. Http is reached through
 * static calls, so transport, offline switch and fixed answers are shared state that a test has to
 * put back. Callbacks write into locals of the test, which therefore steps frames before it reads
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/OutsideWork.h"
#include "engine/net/Http.h"
#include "support/EngineFixture.h"

namespace {

using engine::FakeHttpTransport;
using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;

class HttpTest : public roost_test::EngineFixture {
protected:
    // GoogleTest builds a new fixture for each test, so each starts without a fake left by
    // another; the destructor does the same even when an ASSERT ends the test early.
    HttpTest() { Http::SetTransport(nullptr); }
    ~HttpTest() override { Http::SetTransport(nullptr); }

    std::string FileUrl(const std::string& name, const std::string& body) {
        const std::string path = dataDir + "/" + name;
        std::ofstream(path, std::ios::binary) << body;
        return "file://" + path;
    }
    // Steps frames until the request has completed (the frame step polls the client).
    void StepUntilDone(const std::optional<HttpResponse>& response) {
        // The reference sees the callback's write, so the loop stops on the frame that answers.
        // The bound of 600 frames turns a request that never completes into a failed ASSERT at the
        // caller instead of a hang.
        for (int i = 0; i < 600 && !response; ++i) Frames(1);
    }
};

TEST_F(HttpTest, GetsIntoMemoryThroughTheFrameStep) {
    std::optional<HttpResponse> response;
    int calls = 0;
    Http::Get(FileUrl("page.txt", "hello, birds"), [&](const HttpResponse& r) {
        response = r;
        ++calls;
    });
    // Get only queues the request: it is still pending here, and the callback needs a frame step.
    EXPECT_EQ(Http::pendingCount(), 1u);
    StepUntilDone(response);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded());
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "hello, birds");
    // Extra frames after completion would show a second callback as calls == 2.
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, StreamsIntoAFileAndLeavesNoPartialFile) {
    const std::string body(200000, 'z');
    HttpRequest request{FileUrl("big.bin", body)};
    // The test does not create cache/sub, so the download has to make the missing directories
    // itself.
    request.toFile = dataDir + "/cache/sub/big.copy";
    std::optional<HttpResponse> response;
    Http::Get(request, [&](const HttpResponse& r) { response = r; });
    StepUntilDone(response);
    ASSERT_TRUE(response && response->succeeded()) << (response ? response->error : "no answer");
    EXPECT_EQ(response->filePath, request.toFile);
    // The bytes went to the file, so the response names its path and leaves body empty.
    EXPECT_TRUE(response->body.empty());
    EXPECT_EQ(std::filesystem::file_size(request.toFile), body.size());
    EXPECT_FALSE(std::filesystem::exists(request.toFile + ".part"));
}

// Each case fails for its own reason: a missing file, 5000 bytes against a limit of 1000, a scheme
// that is refused, and text that is no address. All must still call back, with an error and
// without output.
TEST_F(HttpTest, FailuresCarryAnErrorText) {
    struct Case {
        std::string url;
        std::size_t maxBytes;
    } cases[] = {
        {"file://" + dataDir + "/missing.txt", 1000},
        {FileUrl("large.txt", std::string(5000, 'a')), 1000},
        {"ftp://127.0.0.1/nothing", 1000},  // only http, https and file are allowed
        {"not even an address", 1000},
    };
    for (const auto& c : cases) {
        HttpRequest request{c.url};
        request.maxBytes = c.maxBytes;
        // All cases share one target path, so the checks at the end of each round also prove that
        // the next one starts without a leftover file.
        request.toFile = dataDir + "/out.txt";
        std::optional<HttpResponse> response;
        Http::Get(request, [&](const HttpResponse& r) { response = r; });
        StepUntilDone(response);
        ASSERT_TRUE(response) << c.url;
        EXPECT_TRUE(response->isNetworkError()) << c.url;
        EXPECT_FALSE(response->succeeded()) << c.url;
        EXPECT_FALSE(response->error.empty()) << c.url;
        EXPECT_FALSE(std::filesystem::exists(request.toFile)) << c.url;
        EXPECT_FALSE(std::filesystem::exists(request.toFile + ".part")) << c.url;
    }
}

TEST_F(HttpTest, ACanceledRequestNeverCallsBack) {
    bool called = false;
    const auto id = Http::Get(FileUrl("page.txt", "x"), [&](const HttpResponse&) { called = true; });
    // Cancelled before any frame has run; the 30 frames after it give a stray callback time to
    // show.
    Http::Cancel(id);
    Frames(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, FakeTransportAnswersFromItsTable) {
    auto fake = std::make_unique<FakeHttpTransport>();
    // Ownership moves into Http below; this pointer stays usable only while the fake remains the
    // installed transport.
    FakeHttpTransport* table = fake.get();
    table->Set("http://cdn.test/ok", {200, "payload", "", 3});
    table->Set("http://cdn.test/missing", {404, "not here", "", 1});
    table->Set("http://cdn.test/reset", {0, "", "Connection reset by peer", 1});
    Http::SetTransport(std::move(fake));

    std::map<std::string, HttpResponse> answers;
    std::map<std::string, int64_t> answeredAt;
    // Each callback keeps its own string copy of the address as its map key, because it runs after
    // the loop has ended.
    for (const char* url : {"http://cdn.test/ok", "http://cdn.test/missing", "http://cdn.test/reset", "http://other.test/"})
        Http::Get(url, [&, url = std::string(url)](const HttpResponse& r) {
            answers[url] = r;
            answeredAt[url] = runtime->frameCount;
        });
    Frames(5);
    // Must come before the lookups: operator[] would insert an empty response for an address that
    // was never answered.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers["http://cdn.test/ok"].succeeded());
    EXPECT_EQ(answers["http://cdn.test/ok"].body, "payload");
    // The table's last numbers are 3 and 1, so the two answers arrive 3 - 1 = 2 frames apart.
    EXPECT_EQ(answeredAt["http://cdn.test/ok"] - answeredAt["http://cdn.test/missing"], 2);
    EXPECT_EQ(answers["http://cdn.test/missing"].status, 404);
    EXPECT_FALSE(answers["http://cdn.test/missing"].succeeded());
    // A 404 is an answer from a server: not a success, yet not a network error either, unlike
    // status 0 above.
    EXPECT_FALSE(answers["http://cdn.test/missing"].isNetworkError());
    EXPECT_EQ(answers["http://cdn.test/reset"].error, "Connection reset by peer");
    // An address without a table entry is answered too, as a network error.
    EXPECT_TRUE(answers["http://other.test/"].isNetworkError());
    EXPECT_EQ(table->requested().size(), 4u);
}

}  // namespace

namespace {

// The automation's network switch: off fails web requests at once and leaves files readable;
// a fixed answer stands in for one address while online; a cancelled one never calls back.
TEST_F(HttpTest, OfflineFailsWebRequestsAndAFixedAnswerStandsInForOneAddress) {
    auto fake = std::make_unique<FakeHttpTransport>();
    auto* transport = fake.get();
    Http::SetTransport(std::move(fake));
    HttpResponse page;
    page.status = 200;
    page.body = "marker";
    Http::SetFixedAnswer("http://probe.invalid/", page);

    Http::SetOffline(true);
    std::optional<HttpResponse> web, probe, file, cancelled;
    Http::Get("https://example.invalid/list", [&](const HttpResponse& r) { web = r; });
    Http::Get("http://probe.invalid/", [&](const HttpResponse& r) { probe = r; });
    const auto id = Http::Get("http://probe.invalid/", [&](const HttpResponse& r) { cancelled = r; });
    Http::Cancel(id);
    Frames(2);
    ASSERT_TRUE(web && probe);
    EXPECT_EQ(web->error, "the network is off");
    // Being offline wins over the fixed answer set above.
    EXPECT_EQ(probe->error, "the network is off");
    EXPECT_TRUE(transport->requested().empty());

    Http::SetOffline(false);
    // Clears the offline failure, so that the ASSERT below can only be met by the new answer.
    probe.reset();
    Http::Get("http://probe.invalid/", [&](const HttpResponse& r) { probe = r; });
    Http::Get(FileUrl("local.txt", "here"), [&](const HttpResponse& r) { file = r; });
    Frames(3);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->succeeded());
    EXPECT_EQ(probe->body, "marker");
    EXPECT_FALSE(cancelled);
    // Only the file went to the transport.
    ASSERT_EQ(transport->requested().size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(transport->requested()[0].rfind("file://", 0), 0u);
    Http::SetFixedAnswer("http://probe.invalid/", std::nullopt);
}

// A web request on the transport is outside work from its start until its answer is handed over,
// it is cancelled or the transport is replaced; answers decided without the network (offline, a
// fixed answer) and file reads are not.
TEST_F(HttpTest, WebRequestsInFlightCountAsOutsideWork) {
    auto* fake = new FakeHttpTransport();
    fake->Set("https://promo.test/list", {200, "[]", "", 3});
    // A delay of 1000 keeps this request in flight for as long as the test needs it.
    fake->Set("https://promo.test/slow", {200, "x", "", 1000});
    Http::SetTransport(std::unique_ptr<engine::HttpTransport>(fake));
    // The counter is global, so the checks compare with its value at the start rather than with
    // zero.
    const int base = engine::OutsideWork::pending();
    bool answered = false;
    Http::Get("https://promo.test/list", [&](const HttpResponse&) {
        // Let go as its answer is handed over: a request made here counts on its own.
        EXPECT_EQ(engine::OutsideWork::pending(), base);
        answered = true;
    });
    const auto cancelled = Http::Get("https://promo.test/slow", [](const HttpResponse&) {});
    EXPECT_EQ(engine::OutsideWork::pending(), base + 2);
    Http::Cancel(cancelled);
    EXPECT_EQ(engine::OutsideWork::pending(), base + 1);
    for (int i = 0; i < 5 && !answered; ++i) Frames(1);
    ASSERT_TRUE(answered);
    EXPECT_EQ(engine::OutsideWork::pending(), base);

    Http::Get("https://promo.test/slow", [](const HttpResponse&) {});
    EXPECT_EQ(engine::OutsideWork::pending(), base + 1);
    // Destroys the fake as well, so the raw pointer must not be used from here on.
    Http::SetTransport(nullptr);  // drops what is in flight
    EXPECT_EQ(engine::OutsideWork::pending(), base);

    Http::Get(FileUrl("local.txt", "here"), [](const HttpResponse&) {});
    Http::SetOffline(true);
    Http::Get("https://promo.test/list", [](const HttpResponse&) {});
    EXPECT_EQ(engine::OutsideWork::pending(), base);
    // The fixture resets just the transport, so the test turns the network back on itself.
    Http::SetOffline(false);
    Frames(3);
    EXPECT_EQ(engine::OutsideWork::pending(), base);
}

}  // namespace
