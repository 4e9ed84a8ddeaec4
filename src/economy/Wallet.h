#pragma once
// The player's gems. Every change of the balance goes through here: the first-run gift, the
// level's reward, the video rewards, purchases and the debug buttons. The balance lives in the
// user record (saved on every change); the wallet keeps the rules about it and tells its
// listeners once per change, after the record holds the new balance.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataManager;
class UserData;

class Wallet {
public:
    /// Called with the new balance.
    using Listener = std::function<void(int balance)>;

    /// Keeps a listener connected while it lives; safe to outlive the wallet.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept { *this = std::move(other); }
        Connection& operator=(Connection&& other) noexcept;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }
        void Disconnect();
        bool Connected() const { return !_listeners.expired(); }

    private:
        friend class Wallet;
        struct Listeners;
        Connection(std::weak_ptr<Listeners> listeners, int id) : _listeners(std::move(listeners)), _id(id) {}
        std::weak_ptr<Listeners> _listeners;
        int _id = 0;
    };

    /// The balance lives in `records`' user record, which must outlive the wallet.
    explicit Wallet(DataManager& records);

    int Balance() const;

    /// Adds val (negative subtracts); the balance saturates at the int range instead of wrapping.
    void Add(int val);
    /// The same, logged as silent (the rewards that fly coins into a counter).
    void AddSilent(int val);
    /// False, balance unchanged, when the balance is below price.
    bool Spend(int price);
    /// Subtracts val (0 or more); never below 0 (the debug button).
    void Deduct(int val);
    /// The first run's balance: replaces whatever balance there was.
    void GiveFirstRunGift(int gift);
    /// Spends price and runs grant (which records what was bought) so that the payment and the
    /// item reach the store in one transaction, or neither does. False, nothing granted, when
    /// the balance is below price.
    bool Buy(int price, const std::function<void()>& grant);

    /// Listens to every change of the balance made through the wallet. A listener shows the
    /// balance; it never changes it (the others would be told out of order).
    [[nodiscard]] Connection OnChanged(Listener listener);

private:
    void Set(int balance);
    void Tell(int balance);
    void Change(int val, const char* kind);
    UserData& User() const;

    DataManager& _records;

    std::shared_ptr<Connection::Listeners> _listeners;
    /// Inside Buy: the change is told once the transaction has been written.
    bool _holding = false;
    bool _changedWhileHolding = false;
    bool _telling = false;  // inside Tell: the listeners are being told
};
