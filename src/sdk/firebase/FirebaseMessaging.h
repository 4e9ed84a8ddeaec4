#pragma once
// Stand-in for Firebase Cloud Messaging. A subscriber to the token event receives this
// install's registration token on the main thread (the next frame of the current runtime, or
// at once when no runtime runs); a message handed to DeliverMessage reaches every message
// subscriber the same way. The token is made on first use and kept in the data folder
// (fcm_token), so it stays the same across runs. Deliveries are written to the event log under
// "firebase_messaging".
//
// An exception thrown by a handler is logged as a warning and goes no further.
// A subscription may name the engine object it belongs to: once that object is destroyed its
// handler is never called again, so a handler may capture its owner.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace firebase::messaging {

struct TokenReceivedEventArgs {
    std::string Token;
};

struct FirebaseMessage {
    std::string From;
    std::string MessageId;
    std::vector<std::pair<std::string, std::string>> Data;
};

struct MessageReceivedEventArgs {
    FirebaseMessage Message;
};

class FirebaseMessaging {
public:
    static constexpr const char* kService = "firebase_messaging";
    using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;

    /// Returns the subscription id (never 0).
    static int SubscribeTokenReceived(TokenHandler handler, const engine::Object* owner = nullptr);
    static int SubscribeMessageReceived(MessageHandler handler, const engine::Object* owner = nullptr);
    static void Unsubscribe(int id);

    /// The registration token of this install.
    static std::string Token();
    static void DeliverMessage(FirebaseMessage message);

    /// Forgets every subscription and the token read from disk (a fresh process, for tests).
    static void Reset();
    static int subscriberCount();
};

}  // namespace firebase::messaging
