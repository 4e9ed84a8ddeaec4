#pragma once
// A multicast event of the UI toolkit (a button's onClick, a toggle's onValueChanged).
// Listeners may add or remove listeners while it is raised; those changes apply next time.
//
// A listener is never called once what it belongs to is gone: AddListener binds it to an owner
// object (held weakly; a destroyed owner's listener is dropped), Connect binds it to the
// returned Connection (dropping the connection disconnects it).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {

/// A listener's hold on an event: disconnects when destroyed or reset. Outliving the event is
/// harmless.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> connected) : connected_(std::move(connected)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            connected_ = std::move(o.connected_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (connected_) *connected_ = false;
        connected_.reset();
    }
    bool connected() const { return connected_ && *connected_; }

private:
    std::shared_ptr<bool> connected_;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Calls `l` on every Invoke while `owner` lives.
    void AddListener(const Object& owner, Listener l) {
        Prune();
        listeners_.push_back({Ref<const Object>(&owner), nullptr, std::move(l)});
    }
    /// Calls `l` on every Invoke while the returned connection is kept.
    Connection Connect(Listener l) {
        Prune();
        auto connected = std::make_shared<bool>(true);
        listeners_.push_back({Ref<const Object>(), connected, std::move(l)});
        return Connection(std::move(connected));
    }
    void RemoveAllListeners() {
        listeners_.clear();
    }
    /// Listeners that can still be called.
    int listenerCount() const {
        int n = 0;
        for (const auto& e : listeners_) n += e.live() ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        // Checked again per call: an earlier listener may destroy a later one's owner.
        for (const auto& e : copy)
            if (e.live() && e.listener) e.listener(args...);
    }

private:
    struct Entry {
        Ref<const Object> owner;            // AddListener
        std::shared_ptr<bool> connected;    // Connect
        Listener listener;
        bool live() const { return connected ? *connected : owner.alive(); }
    };
    void Prune() { std::erase_if(listeners_, [](const Entry& e) { return !e.live(); }); }
    std::vector<Entry> listeners_;
};

}  // namespace engine::ui
