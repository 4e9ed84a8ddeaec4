// The cloud-messaging stand-in: token and message deliveries on the main thread.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnalyticsFixture.h"
#include "engine/core/GameObject.h"
#include "sdk/firebase/FirebaseMessaging.h"

using firebase::messaging::FirebaseMessage;
using firebase::messaging::FirebaseMessaging;
using firebase::messaging::MessageReceivedEventArgs;
using firebase::messaging::TokenReceivedEventArgs;

namespace {
using MessagingTest = roost_test::AnalyticsFixture;
}

// Checks the subscriber at three moments: straight after subscribing (0 tokens), after one frame
// (1) and after two more (still 1). The handler captures the vector by reference, so the vector
// has to outlive the frames that may call it.
TEST_F(MessagingTest, ASubscriberGetsTheTokenOnTheNextFrame) {
    std::vector<std::string> tokens;
    FirebaseMessaging::SubscribeTokenReceived([&](const TokenReceivedEventArgs& e) { tokens.push_back(e.Token); });
    EXPECT_TRUE(tokens.empty()) << "delivered from the frame loop, not inside the subscription";
    Frames(1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    Frames(2);
    EXPECT_EQ(tokens.size(), 1u) << "once per subscription";

    // The recorded event is compared with the token the handler received, not with a literal,
    // which ties the log entry to the delivery.
    const auto events = Events("firebase_messaging");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "token_received");
    EXPECT_EQ(events[0]["params"]["token"]["value"], tokens[0]);
}

// Reset drops the in-process state, so an equal token on the second call can only have come from
// what the first call left in the data folder.
TEST_F(MessagingTest, TheTokenIsKeptAcrossRunsInTheDataFolder) {
    const std::string first = FirebaseMessaging::Token();
    FirebaseMessaging::Reset();  // a new process
    EXPECT_EQ(FirebaseMessaging::Token(), first);

    // The file goes first and Reset second, so that neither the disk nor memory can supply the old
    // token when Token is called again.
    std::filesystem::remove(dataDir / "fcm_token");  // a new install
    FirebaseMessaging::Reset();
    EXPECT_NE(FirebaseMessaging::Token(), first);
}

// Three subscriptions share one frame: one tied to an object, one cancelled by its id and one left
// alone.
TEST_F(MessagingTest, AHandlerWhoseOwnerIsGoneOrThatUnsubscribedIsNeverCalled) {
    int ownerCalls = 0, droppedCalls = 0, keptCalls = 0;
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    FirebaseMessaging::SubscribeTokenReceived([&](const TokenReceivedEventArgs&) { ++ownerCalls; }, owner);
    const int dropped = FirebaseMessaging::SubscribeTokenReceived([&](const TokenReceivedEventArgs&) { ++droppedCalls; });
    FirebaseMessaging::SubscribeTokenReceived([&](const TokenReceivedEventArgs&) { ++keptCalls; });
    // Both removals come after subscribing but before the first frame, so the test covers handlers
    // that disappear while their first delivery is still pending.
    FirebaseMessaging::Unsubscribe(dropped);
    runtime->DestroyImmediate(owner);
    Frames(1);
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(droppedCalls, 0);
    // This count shows that the frame did deliver. Without it, the two zeros above would also hold
    // if nothing had been sent at all.
    EXPECT_EQ(keptCalls, 1);
}

TEST_F(MessagingTest, AMessageReachesEveryMessageSubscriber) {
    std::vector<std::string> seen;
    FirebaseMessaging::SubscribeMessageReceived([&](const MessageReceivedEventArgs& e) { seen.push_back("a:" + e.Message.From); });
    FirebaseMessaging::SubscribeMessageReceived([&](const MessageReceivedEventArgs& e) {
        seen.push_back("b:" + e.Message.Data.at(0).second);
    });
    // The payload is a sequence of key and value pairs, so the second handler reads "spring" with
    // at(0).second. An empty payload would make that at(0) throw.
    FirebaseMessaging::DeliverMessage(FirebaseMessage{"/topics/news", "m-1", {{"promo", "spring"}}});
    EXPECT_TRUE(seen.empty());
    Frames(1);
    // Comparing the whole vector also pins the order: handlers run in the order they subscribed.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:/topics/news", "b:spring"}));

    const auto events = Events("firebase_messaging");
    // Two handlers still give one record, because the event is logged per message and not per
    // subscriber.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "message_received");
    EXPECT_EQ(events[0]["params"]["from"]["value"], "/topics/news");
    EXPECT_EQ(events[0]["params"]["data"]["value"]["promo"], "spring");
}

// The throwing handler subscribes first, so the counter in the second one can reach 1 only if
// delivery goes on after the exception.
TEST_F(MessagingTest, AFailingHandlerDoesNotStopTheOthersOrTheFrame) {
    int after = 0;
    FirebaseMessaging::SubscribeMessageReceived([](const MessageReceivedEventArgs&) { throw std::runtime_error("boom"); });
    FirebaseMessaging::SubscribeMessageReceived([&](const MessageReceivedEventArgs&) { ++after; });
    FirebaseMessaging::DeliverMessage(FirebaseMessage{"sender", "m-2", {}});
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(after, 1);
    // The logged line ends with the exception's what() text, and a count of exactly 1 shows that
    // the failing handler is not tried again.
    EXPECT_EQ(log->Count("FirebaseMessaging: a handler failed: boom"), 1);
}
