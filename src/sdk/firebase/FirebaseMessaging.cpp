/*
 * Keeps a list of subscriptions and one registration token, and delivers tokens and messages to
 * handlers through the main thread. All shared state sits in one object behind one mutex. A
 * delivery copies what it needs under the lock and releases it before it calls handlers, so a
 * handler may subscribe, unsubscribe or ask for the token. Whether an owner still lives is checked
 * at delivery time, not at subscription time.
 */
#include "sdk/firebase/FirebaseMessaging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "sdk/EventLog.h"

namespace firebase::messaging {

namespace {

constexpr std::size_t kTokenLength = 64;

// One record serves both events: a subscription fills either onToken or onMessage, and the
// deliveries skip those whose handler is empty.
struct Subscription {
    int id = 0;
    FirebaseMessaging::TokenHandler onToken;
    FirebaseMessaging::MessageHandler onMessage;
    // Kept apart from the pointer so that "no owner given" (live until unsubscribed) differs from
    // "owner given but no life token" (dead).
    bool hasOwner = false;
    std::shared_ptr<engine::LifeToken> owner;
    bool Live() const { return !hasOwner || (owner && owner->alive); }
};

// The mutex guards all the other fields. It is not recursive, so code that holds it must not call
// Token, Add or Unsubscribe.
struct State {
    std::mutex mutex;
    std::vector<Subscription> subscriptions;
    int nextId = 1;
    std::string token;
};
State& state() {
    static State s;
    return s;
}

// Accepts 64 lowercase hex digits and nothing else, so a cut or edited token file is replaced
// rather than used.
bool IsToken(const std::string& text) {
    return text.size() == kTokenLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string MakeToken() {
    std::random_device device;
    // Two draws from the device fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 gen((std::uint64_t{device()} << 32) ^ device());
    std::string token;
    while (token.size() < kTokenLength) token += fmt::format("{:016x}", gen());
    // Each round adds 16 zero-padded digits, so four rounds give exactly 64; the cut matters if
    // kTokenLength stops being a multiple of 16.
    return token.substr(0, kTokenLength);
}

// Called from Token with the state mutex held, so two threads cannot each make a token and
// overwrite the other's file.
std::string LoadOrMakeToken() {
    const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / "fcm_token";
    std::string text;
    if (std::ifstream in(path); in) std::getline(in, text);
    if (IsToken(text)) return text;
    text = MakeToken();
    // The error code keeps create_directories from throwing; a failure shows up when the file
    // cannot be opened.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (std::ofstream out(path, std::ios::trunc); out) out << text << '\n';
    else engine::Log::Warning("FirebaseMessaging: cannot keep the token in " + path.string());
    // An unwritable folder is not fatal: the new token serves this run, and the next run makes
    // another.
    return text;
}

// A handler's failure stays with this delivery; the frame loop goes on.
template <class Handler, class Args>
void Call(const Handler& handler, const Args& args) noexcept {
    try {
        handler(args);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("FirebaseMessaging: a handler failed: ") + e.what());
    } catch (...) {
        engine::Log::Warning("FirebaseMessaging: a handler failed");
    }
}

// Runs on the main thread: next frame of the current runtime, else now.
void OnMainThread(std::function<void()> action) {
    // Without a runtime the action runs inside this call, so callers must not hold the state mutex
    // here.
    if (engine::Runtime::Exists()) engine::Runtime::Get().Post(std::move(action));
    else action();
}

// The handler is looked up when the delivery runs, so an unsubscribe or the owner's death in
// between cancels it.
void DeliverToken(int id) {
    OnMainThread([id] {
        FirebaseMessaging::TokenHandler handler;
        {
            std::lock_guard lock(state().mutex);
            auto& subs = state().subscriptions;
            auto it = std::find_if(subs.begin(), subs.end(), [id](const Subscription& s) { return s.id == id; });
            if (it == subs.end() || !it->Live() || !it->onToken) return;
            // The handler is copied so that it can run after the lock is gone. Token below takes
            // the same mutex and would deadlock inside this block.
            handler = it->onToken;
        }
        const TokenReceivedEventArgs args{FirebaseMessaging::Token()};
        engine::Json params = engine::Json::object();
        params["token"] = sdk::EventLog::String(args.Token);
        sdk::EventLog::Append(FirebaseMessaging::kService, "token_received", params);
        Call(handler, args);
    });
}

int Add(Subscription sub, const engine::Object* owner) {
    std::lock_guard lock(state().mutex);
    // Ids start at 1 and are not reused, even after Reset, so a delivery still queued for an old
    // id cannot reach a newer subscription.
    sub.id = state().nextId++;
    if (owner) {
        sub.hasOwner = true;
        sub.owner = owner->lifeToken();
    }
    state().subscriptions.push_back(std::move(sub));
    return state().subscriptions.back().id;
}

}  // namespace

// Add has released the lock before the delivery starts. When no runtime exists the handler runs
// before this returns, so it cannot rely on the caller having the id yet.
int FirebaseMessaging::SubscribeTokenReceived(TokenHandler handler, const engine::Object* owner) {
    Subscription sub;
    sub.onToken = std::move(handler);
    const int id = Add(std::move(sub), owner);
    DeliverToken(id);
    return id;
}

// Nothing is delivered on subscribing; messages that came earlier are not replayed.
int FirebaseMessaging::SubscribeMessageReceived(MessageHandler handler, const engine::Object* owner) {
    Subscription sub;
    sub.onMessage = std::move(handler);
    return Add(std::move(sub), owner);
}

// An unknown id removes nothing and is no error.
void FirebaseMessaging::Unsubscribe(int id) {
    std::lock_guard lock(state().mutex);
    std::erase_if(state().subscriptions, [id](const Subscription& s) { return s.id == id; });
}

std::string FirebaseMessaging::Token() {
    std::lock_guard lock(state().mutex);
    if (state().token.empty()) state().token = LoadOrMakeToken();
    return state().token;
}

void FirebaseMessaging::DeliverMessage(FirebaseMessage message) {
    OnMainThread([message = std::move(message)] {
        std::vector<Subscription> receivers;
        {
            std::lock_guard lock(state().mutex);
            // Dead subscriptions are dropped here, so the list does not keep growing as owners are
            // destroyed.
            std::erase_if(state().subscriptions, [](const Subscription& s) { return !s.Live(); });
            // Copies share the owner's life token, so a later Live() call still sees the owner
            // die.
            for (const Subscription& s : state().subscriptions)
                if (s.onMessage) receivers.push_back(s);
        }
        engine::Json params = engine::Json::object();
        params["from"] = sdk::EventLog::String(message.From);
        params["message_id"] = sdk::EventLog::String(message.MessageId);
        std::vector<std::pair<std::string, std::optional<std::string>>> data(message.Data.begin(), message.Data.end());
        params["data"] = sdk::EventLog::Map(data);
        // Logged once per message, before the handlers and even when there are no receivers.
        sdk::EventLog::Append(kService, "message_received", params);
        const MessageReceivedEventArgs args{message};
        // Unsubscribing from inside a handler does not stop this delivery; a dead owner does.
        for (const Subscription& r : receivers)
            if (r.Live()) Call(r.onMessage, args);
    });
}

// The token file stays on disk, so the next Token call reads the same token back if it was saved.
void FirebaseMessaging::Reset() {
    std::lock_guard lock(state().mutex);
    state().subscriptions.clear();
    state().token.clear();
}

// Counts token and message subscriptions together and leaves out dead ones that no delivery has
// removed yet.
int FirebaseMessaging::subscriberCount() {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(std::count_if(state().subscriptions.begin(), state().subscriptions.end(),
                                          [](const Subscription& s) { return s.Live(); }));
}

}  // namespace firebase::messaging
