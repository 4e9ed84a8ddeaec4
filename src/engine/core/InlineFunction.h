/*
 * Hides the type of a callable behind two pointers: call_ runs it, ops_ moves or destroys it. The
 * converting constructor picks them from InlineOps, where the buffer holds the callable itself, or
 * from HeapOps, where it holds only a pointer. Moving and resetting then work without knowing
 * which was chosen. Both pointers are null together when the object is empty, as it is again after
 * being moved from.
 */
#pragma once
// A move-only callable kept in a fixed buffer inside the object, so storing one costs no heap
// allocation (tweens start by the hundred every level). A callable larger than the buffer
// still works: it goes to the heap, as std::function would put it.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // The first constraint keeps this template from taking over moves of InlineFunction itself.
    // Invocability is tested on an lvalue because Call runs the stored object as one.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_same_v<Fn, std::nullptr_t>) {
            return;
        } else {
            // An empty std::function or a null pointer stays empty.
            if constexpr (requires { static_cast<bool>(f); })
                if (!static_cast<bool>(f)) return;
            if constexpr (Fits<Fn>()) {
                ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
                ops_ = &InlineOps<Fn>::table;
                call_ = &InlineOps<Fn>::Call;
            } else {
                *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
                ops_ = &HeapOps<Fn>::table;
                call_ = &HeapOps<Fn>::Call;
            }
        }
    }

    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this test, Reset would destroy the callable that MoveFrom is about to take.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return call_ != nullptr; }
    // Call only when operator bool is true, as call_ is not checked here. The const covers the
    // wrapper alone: a stored callable may still change its own state.
    R operator()(Args... args) const { return call_(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }

    /// Whether a callable of this type is kept without a heap allocation.
    template <class F>
    static constexpr bool Fits() {
        // With the default 64 bytes, a lambda capturing eight 8-byte pointers fits and one
        // capturing nine (72 bytes) goes to the heap. The move must not throw because Move is
        // noexcept.
        return sizeof(F) <= Capacity && alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;
    }

private:
    using Call = R (*)(void*, Args&&...);
    struct Ops {
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };
    template <class Fn>
    struct InlineOps {
        static R Call(void* p, Args&&... args) { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); }
        static void Move(void* from, void* to) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) noexcept { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops table{&Move, &Destroy};
    };
    template <class Fn>
    struct HeapOps {
        static R Call(void* p, Args&&... args) { return (**static_cast<Fn**>(p))(std::forward<Args>(args)...); }
        // Only the pointer changes place; MoveFrom then clears the source's ops_, so the callable
        // is deleted once.
        static void Move(void* from, void* to) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); }
        static void Destroy(void* p) noexcept { delete *static_cast<Fn**>(p); }
        static constexpr Ops table{&Move, &Destroy};
    };

    // Expects this object to be empty, since it overwrites the buffer without destroying what is
    // there.
    void MoveFrom(InlineFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.buffer_, buffer_);
        ops_ = o.ops_;
        call_ = o.call_;
        o.ops_ = nullptr;
        o.call_ = nullptr;
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
        call_ = nullptr;
    }

    Call call_ = nullptr;
    const Ops* ops_ = nullptr;
    // At least pointer-sized, so HeapOps has room whatever the Capacity. The bytes mean nothing
    // while ops_ is null.
    alignas(void*) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
};

}  // namespace engine
