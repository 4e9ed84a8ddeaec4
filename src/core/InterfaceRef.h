#pragma once
// A weak reference to a registered controller that also keeps it as one of the core
// interfaces: the folder that owns the type gets it typed, folders below get the interface,
// and the header holding the slot needs the type declared only.
#include <cstddef>

#include "engine/core/Object.h"

template <class T, class I>
class InterfaceRef {
public:
    /// Instantiated where T is complete (its own folder registers it).
    InterfaceRef& operator=(T* p) {
        ref_ = p;
        iface_ = p;
        return *this;
    }
    InterfaceRef& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.operator->(); }
    T& operator*() const { return *ref_; }
    explicit operator bool() const { return ref_.alive(); }
    operator const engine::Ref<T>&() const { return ref_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ref_.reset();
        iface_ = nullptr;
    }

    /// The same controller through its interface; null once it is gone.
    I* iface() const { return ref_ ? iface_ : nullptr; }

private:
    engine::Ref<T> ref_;
    I* iface_ = nullptr;
};
