#pragma once
// Base of everything the engine can hand out a weak reference to: game objects, components,
// tweens. Each object carries a shared life token; a Ref<T> holds the token and reads as null
// once the object is gone, so "if it still exists" checks are always honest.
//
// Pooled objects live several lives. While a pool has them out, Refs taken to them hold that
// spawn's token, which dies when the object goes back to its pool: an old Ref reads null
// after a respawn instead of pointing at the reused object. Refs taken while a template builds
// the object (a component's links to its own parts, taken in Awake) hold the object's own
// token and last its whole life.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the whole run, never reused.
    std::uint64_t GetInstanceID() const { return id_; }
    /// The token a Ref taken now holds: this spawn's while pooled, else the object's own.
    const std::shared_ptr<LifeToken>& lifeToken() const { return spawn_ ? spawn_ : life_; }

    /// Pools: Refs taken from now on last until EndSpawnLife.
    void BeginSpawnLife();
    /// Pools: every Ref taken during this spawn reads null from now on.
    void EndSpawnLife();

protected:
    /// Lives on `token` (a spare, alive again): for objects that recycle their tokens.
    explicit Object(std::shared_ptr<LifeToken> token);
    const std::shared_ptr<LifeToken>& ownToken() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
    std::shared_ptr<LifeToken> spawn_;
    std::uint64_t id_;
};

/// Weak reference to an engine object. Never dangles: get() is null after destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.raw()), life_(o.token()) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { ptr_ = nullptr; life_.reset(); }

    /// Identity comparisons work on dead references too (they compare what was pointed at).
    /// Two live Refs to one object are equal whichever of its tokens they hold.
    bool operator==(const Ref& o) const {
        return ptr_ == o.ptr_ && (ptr_ == nullptr || life_ == o.life_ || (get() && o.get()));
    }
    bool operator==(const T* p) const { return get() == p; }

    /// The address that was referenced; for identity only, never dereference.
    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.raw()); }
};
