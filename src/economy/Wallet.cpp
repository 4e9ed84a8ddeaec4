/*
 * Routes each balance change through Set, which writes the user record and then tells the
 * listeners, or only notes the change while Buy is running. Buy tells them itself after its save
 * scope has closed. The wallet owns the listener list and connections hold it weakly, so either
 * side may go first.
 */
#include "economy/Wallet.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

struct Wallet::Connection::Listeners {
    std::vector<std::pair<int, Listener>> list;
    // Starts at 1, so the id 0 of a default Connection matches no listener.
    int nextId = 1;
};

Wallet::Connection& Wallet::Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Drops the listener held so far; once its id is overwritten nothing could remove it from
        // the list.
        Disconnect();
        _listeners = std::move(other._listeners);
        _id = other._id;
        other._listeners.reset();
    }
    return *this;
}

void Wallet::Connection::Disconnect() {
    // The lock fails once the wallet is gone, and then there is nothing to remove.
    if (auto listeners = _listeners.lock())
        std::erase_if(listeners->list, [id = _id](const auto& entry) { return entry.first == id; });
    _listeners.reset();
}

namespace {
int Saturated(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }
}  // namespace

Wallet::Wallet(DataManager& records) : _records(records), _listeners(std::make_shared<Connection::Listeners>()) {}

UserData& Wallet::User() const { return _records.UserData; }

int Wallet::Balance() const { return User().Gem(); }

void Wallet::Set(int balance) {
    ROOST_ASSERT(!_telling, "a wallet listener changed the balance it was being told");
    User().SetGem(balance);
    if (_holding) _changedWhileHolding = true;
    else Tell(balance);
}

void Wallet::Tell(int balance) {
    // A copy: a listener may connect or disconnect while it is told.
    const auto listeners = _listeners->list;
    // Guards the round: a listener that calls back into Set trips the assertion there.
    _telling = true;
    for (const auto& [id, listener] : listeners)
        if (listener) listener(balance);
    _telling = false;
}

void Wallet::Change(int val, const char* kind) {
    // Summed in long long so the addition cannot overflow: 2147483647 plus 5 stays 2147483647.
    Set(Saturated(static_cast<long long>(Balance()) + val));
    engine::Log::Info(fmt::format("==> Gem: {} {} {}", kind, val, Balance()));
}

void Wallet::Add(int val) { Change(val, "normal"); }
void Wallet::AddSilent(int val) { Change(val, "slient"); }

bool Wallet::Spend(int price) {
    if (Balance() < price) {
        engine::Log::Info("You not enough Gem!");
        return false;
    }
    // A negative price would be a gain; keep it within range like Add.
    Set(Saturated(static_cast<long long>(Balance()) - price));
    return true;
}

void Wallet::Deduct(int val) {
    ROOST_ASSERT(val >= 0, "a deduction is never a gain");
    // A balance of 30 less 50 ends at 0, not -20.
    if (Balance() < val) Set(0);
    else Set(static_cast<int>(std::clamp<long long>(static_cast<long long>(Balance()) - val, 0, INT_MAX)));
}

void Wallet::GiveFirstRunGift(int gift) { Set(gift); }

bool Wallet::Buy(int price, const std::function<void()>& grant) {
    // A grant may itself call Buy; only the outermost call lifts the hold and tells the listeners.
    const bool outer = !_holding;
    bool bought = false;
    {
        DataManager::SaveTogether together(_records);
        _holding = true;
        bought = Spend(price);
        if (bought && grant) grant();
        if (outer) _holding = false;
    }
    // One call covers the whole purchase: from 100, a price of 30 and a grant adding 5 tell 75
    // once. A refused purchase changes nothing and tells nobody.
    if (outer && _changedWhileHolding) {
        _changedWhileHolding = false;
        Tell(Balance());
    }
    return bought;
}

Wallet::Connection Wallet::OnChanged(Listener listener) {
    const int id = _listeners->nextId++;
    _listeners->list.emplace_back(id, std::move(listener));
    return Connection(_listeners, id);
}
