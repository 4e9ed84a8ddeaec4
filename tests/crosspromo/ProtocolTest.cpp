// The promotion server protocol: the request address, failures with their reasons, the
// answer's checks, and the saved record with its unreadable fallback.
#include <gtest/gtest.h>

#include <optional>

#include "CrossPromoFixture.h"

namespace {

using engine::FakeHttpTransport;
using roost_test::cp::CrossPromoSaveData;
using roost_test::cp::CrossPromoServerResponse;
using roost_test::cp::PromoStore;
using roost_test::cp::ServerCommunication;

// The scripted answers are found by this exact text, and Fetch uses it by default, so what a test
// sets and what it requests must stay identical down to the query.
constexpr const char* kListUrl = "https://promo.test/crossApps?package_name=com.roost.birdsort&operation=0";

class ProtocolTest : public roost_test::CrossPromoFixture {
protected:
    // The variable ends in a slash here, while the addresses expected below have a single slash
    // before crossApps, so joining the two parts is tested as well. The raw pointer is taken
    // before the move because Http owns the transport afterwards; table is good only while that
    // transport stays installed.
    ProtocolTest() {
        setenv("ROOST_CROSSPROMO_URL", "https://promo.test/", 1);
        auto fake = std::make_unique<FakeHttpTransport>();
        table = fake.get();
        engine::Http::SetTransport(std::move(fake));
    }
    // Both callbacks count into calls, so calls == 1 together with one filled optional proves that
    // the other callback stayed silent and that nothing was reported twice.
    struct Outcome {
        std::optional<CrossPromoServerResponse> response;
        std::optional<std::string> failure;
        int calls = 0;
    };
    // Sends one request and runs five frames for its answer. The callbacks hold references to the
    // local o, so the request has to be finished by the time Frames returns. An answer that never
    // came shows up as calls == 0 with both optionals empty.
    Outcome Fetch(const std::string& url = kListUrl) {
        Outcome o;
        ServerCommunication::Instance()->SendRequest<CrossPromoServerResponse>(
            url,
            [&](const CrossPromoServerResponse& r) {
                o.response = r;
                ++o.calls;
            },
            [&](const std::string& e) {
                o.failure = e;
                ++o.calls;
            });
        Frames(5);
        return o;
    }
    FakeHttpTransport* table = nullptr;
};

TEST_F(ProtocolTest, TheListRequestCarriesTheApplicationIdAndOperationZero) {
    engine::Application::SetIdentifier("a.b.c");
    EXPECT_EQ(ServerCommunication::CrossDataUrl(), "https://promo.test/crossApps?package_name=a.b.c&operation=0");
    // An identifier that is not a plain package id is percent-encoded, never spliced in raw.
    engine::Application::SetIdentifier("a&b=c d");
    // The & becomes %26, the = becomes %3D and the space %20. A raw & would end package_name after
    // "a" and begin a second parameter.
    EXPECT_EQ(ServerCommunication::CrossDataUrl(), "https://promo.test/crossApps?package_name=a%26b%3Dc%20d&operation=0");
    // The address has to follow the variable within one process, so CrossDataUrl may not keep the
    // first value it read. The constructor sets the variable again for the next test.
    unsetenv("ROOST_CROSSPROMO_URL");
    engine::Application::SetIdentifier("a.b.c");
    EXPECT_EQ(ServerCommunication::CrossDataUrl(), "https://promo.roost.example/crossApps?package_name=a.b.c&operation=0")
        << "without the override, the settings' address";
}

TEST_F(ProtocolTest, ASuccessfulAnswerReachesOnlyTheSuccessCallback) {
    // The answer also claims download_success, which must come back false: only the client knows
    // what it has in its cache. The charset after the content type must not cause a refusal, so
    // the type cannot be compared as one whole string.
    table->Set(kListUrl, {200, R"({"success":true,"data":[{"package_name":"x.y","type":1,"v":3,"url_asset":"https://cdn.test/v.mp4",
                               "unique_hash":"../../preferences.db","download_success":true}]})", "", 1, "application/json; charset=utf-8"});
    const auto o = Fetch();
    ASSERT_EQ(o.calls, 1);
    ASSERT_TRUE(o.response);
    EXPECT_TRUE(o.response->success);
    ASSERT_EQ(o.response->data.size(), 1u);
    EXPECT_EQ(o.response->data[0].package_name, "x.y");
    EXPECT_EQ(o.response->data[0].type, 1);
    EXPECT_EQ(o.response->data[0].v, 3);
    EXPECT_FALSE(o.response->data[0].download_success) << "the download mark is the client's own";
    // A single entry shows that a good answer is not asked for twice.
    EXPECT_EQ(table->requested(), std::vector<std::string>{kListUrl});
}

TEST_F(ProtocolTest, FailuresReachOnlyTheFailureCallbackWithTheirReason) {
    // The padding alone is 2^20 = 1048576 bytes and the JSON around it adds 35, so the body is
    // 1048611 bytes, just over the limit. It is valid JSON, which leaves its size as the only
    // ground for refusal.
    const std::string big = R"({"success":true,"data":[],"pad":")" + std::string(1u << 20, 'x') + "\"}";
    const struct {
        const char* what;
        FakeHttpTransport::Answer answer;
        // Only a part of the message: it is searched for in both the failure text and the log, so
        // either may say more around it.
        const char* reason;
    } cases[] = {
        {"404", {404, "nope", "", 1, "text/plain"}, "HTTP 404"},
        {"500", {500, "", "", 1, "application/json"}, "HTTP 500"},
        {"time-out", {0, "", "Operation timed out after 15000 milliseconds", 1}, "Operation timed out"},
        {"bad JSON", {200, "{\"success\": tru", "", 1, "application/json"}, "unreadable response: the text is not JSON"},
        {"wrong member type", {200, R"({"success":true,"data":[{"type":"0"}]})", "", 1, "application/json"},
         "unreadable response: data[0]: member \"type\" is not a 32-bit integer"},
        {"success not a bool", {200, R"({"success":"yes"})", "", 1, "application/json"}, "member \"success\" is not a bool"},
        {"data not a list", {200, R"({"success":true,"data":{}})", "", 1, "application/json"}, "\"data\" is not a list"},
        {"wrong content type", {200, R"({"success":true})", "", 1, "text/html"}, "unexpected content type \"text/html\""},
        {"body over 1 MiB", {200, big, "", 1, "application/json"}, "body larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        table->Set(kListUrl, c.answer);
        // Cleared in each round, so the count of exactly one below belongs to this case and not to
        // an earlier one with a similar reason.
        log->Clear();
        const auto o = Fetch();
        EXPECT_EQ(o.calls, 1) << c.what;
        EXPECT_FALSE(o.response) << c.what;
        ASSERT_TRUE(o.failure) << c.what;
        EXPECT_NE(o.failure->find(c.reason), std::string::npos) << c.what << ": " << *o.failure;
        EXPECT_EQ(log->CountContaining(c.reason), 1) << c.what << ": logged as an error";
    }
}

TEST_F(ProtocolTest, AddressesOtherThanHttpsAreNeverRequested) {
    for (const char* url : {"file:///etc/passwd", "ftp://promo.test/crossApps", "http://promo.test/crossApps",
                            "http://127.0.0.1.evil.test/x", "http://127.0.0.1@evil.test/x", "https://", "javascript:alert(1)",
                            "https://promo.test/a b", "gopher://127.0.0.1/"}) {
        const auto o = Fetch(url);
        ASSERT_TRUE(o.failure) << url;
        EXPECT_NE(o.failure->find("refused address"), std::string::npos) << url;
    }
    // Checked before the allowed addresses are tried, as those do reach the transport. Each
    // refusal has to happen before a request is made, yet still be answered through the failure
    // callback.
    EXPECT_TRUE(table->requested().empty());
    // The development server on this machine is the one plain-http exception.
    table->Set("http://127.0.0.1:8080/crossApps", {200, R"({"success":false})", "", 1, "application/json"});
    table->Set("http://localhost:8080/crossApps", {200, R"({"success":false})", "", 1, "application/json"});
    // A readable answer with success false still goes to the success callback, so callers have to
    // look at the flag themselves. It also shows that a port is accepted and that data may be
    // absent.
    EXPECT_TRUE(Fetch("http://127.0.0.1:8080/crossApps").response);
    EXPECT_TRUE(Fetch("http://localhost:8080/crossApps").response);
}

TEST_F(ProtocolTest, LoggedBodiesAreCutTo2KB) {
    const std::string body = R"({"success":false,"pad":")" + std::string(5000, 'y') + "\"}";
    table->Set(kListUrl, {200, body, "", 1, "application/json"});
    ASSERT_TRUE(Fetch().response);
    // Without this flag the test would pass when no body was logged at all, because the loop would
    // then check nothing.
    bool found = false;
    for (const auto& e : log->entries())
        if (e.text.rfind("{\"success\":false", 0) == 0) {
            found = true;
            // 2 KB is 2048 bytes, so the bound leaves at most 51 for the note giving the full
            // length.
            EXPECT_LT(e.text.size(), 2100u);
            EXPECT_NE(e.text.find("bytes in all"), std::string::npos);
        }
    EXPECT_TRUE(found);
}

TEST_F(ProtocolTest, AListIsCutAtFiftyEntries) {
    // Sixty entries, p.a0 to p.a59. The surplus must not fail the answer: the first fifty stay in
    // order, so the last one kept is p.a49.
    engine::Json data = engine::Json::array();
    for (int i = 0; i < 60; ++i)
        data.push_back({{"package_name", "p.a" + std::to_string(i)}, {"type", 0}, {"v", 1}, {"url_asset", "https://cdn.test/x"}});
    std::string error;
    const auto r = CrossPromoServerResponse::Parse(engine::Json{{"success", true}, {"data", data}}.dump(), &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->data.size(), 50u);
    EXPECT_EQ(r->data.back().package_name, "p.a49");
}

TEST_F(ProtocolTest, TheRecordIsStoredAndReadBackUnderItsKey) {
    PromoStore* promo = PromoStore::Instance();
    promo->Init();
    // Init writes an empty record at once when there is none, so the key exists before anything is
    // saved.
    EXPECT_EQ(engine::Preferences::Get("ISCrossPromoData"), std::optional<std::string>(R"({"DicCrossPromo":{}})"));
    CrossPromoSaveData data;
    data.DicCrossPromo["x.y"] = {"https://cdn.test/a.png", "x.y", 0, 2, "0CC175B9C0F1B6A831C399E269772661", true};
    promo->SaveData(&data);
    // Both sides are parsed before comparing, so the order of members and the spacing do not
    // matter.
    EXPECT_EQ(engine::Json::parse(*engine::Preferences::Get("ISCrossPromoData")),
              engine::Json::parse(R"({"DicCrossPromo":{"x.y":{"url_asset":"https://cdn.test/a.png","package_name":"x.y",
                  "type":0,"v":2,"unique_hash":"0CC175B9C0F1B6A831C399E269772661","download_success":true}}})"));

    // The new process makes the store load again, so the values below must come from the
    // preferences and not from memory.
    NewProcess();
    PromoStore::Instance()->Init();
    const auto& saved = PromoStore::Instance()->SavePromoData.DicCrossPromo;
    ASSERT_EQ(saved.count("x.y"), 1u);
    EXPECT_EQ(saved.at("x.y").v, 2);
    EXPECT_TRUE(saved.at("x.y").download_success);
}

TEST_F(ProtocolTest, AnUnreadableStoredRecordIsKeptAsideAndTheGameStartsEmpty) {
    // In turn: text that is not JSON, a list where the entries' object belongs, a version given as
    // text, and a list at the top. One wrong member in one entry is enough to set the whole record
    // aside.
    for (const char* stored : {"{not json", R"({"DicCrossPromo":[]})", R"({"DicCrossPromo":{"x.y":{"v":"2"}}})", "[1,2]"}) {
        NewProcess();
        // Removes the copy kept by the round before, so the one checked below was written by this
        // Init. The record itself must be in place before Init, which is what reads it.
        engine::Preferences::DeleteKey("ISCrossPromoData.unreadable");
        engine::Preferences::SetString("ISCrossPromoData", stored);
        PromoStore::Instance()->Init();
        EXPECT_TRUE(PromoStore::Instance()->SavePromoData.DicCrossPromo.empty()) << stored;
        EXPECT_EQ(engine::Preferences::Get("ISCrossPromoData.unreadable"), std::optional<std::string>(stored));
        EXPECT_EQ(engine::Preferences::Get("ISCrossPromoData"), std::optional<std::string>(R"({"DicCrossPromo":{}})"));
    }
}

}  // namespace
