#pragma once
// A move-only callable that keeps small callables (a lambda capturing a few pointers) inside itself, so
// tweens can hold getters, setters and callbacks without touching the heap. Bigger callables still work;
// they are moved to the heap.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
    static_assert(Capacity >= sizeof(void*), "the buffer must at least hold the pointer to a heap callable");

  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit, so lambdas pass straight in
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        } else if constexpr (IsStdFunction<D>::value) {
            if (!f) return;
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(_buffer)) D(std::forward<F>(f));
            _ops = &kInlineOps<D>;
        } else {
            *reinterpret_cast<D**>(_buffer) = new D(std::forward<F>(f));
            _ops = &kHeapOps<D>;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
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

    explicit operator bool() const noexcept { return _ops != nullptr; }
    // Whether the callable lives inside this object (no heap block was needed).
    bool isInline() const noexcept { return _ops == nullptr || !_ops->onHeap; }

    R operator()(Args... args) const {
        return _ops->invoke(const_cast<unsigned char*>(_buffer), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (_ops) {
            _ops->destroy(_buffer);
            _ops = nullptr;
        }
    }

  private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
        bool onHeap;
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static R InvokeInline(void* p, Args&&... args) {
        return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
    }
    template <class D>
    static void MoveInline(void* to, void* from) noexcept {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
    }
    template <class D>
    static void DestroyInline(void* p) noexcept {
        static_cast<D*>(p)->~D();
    }
    template <class D>
    static R InvokeHeap(void* p, Args&&... args) {
        return std::invoke(**static_cast<D**>(p), std::forward<Args>(args)...);
    }
    static void MoveHeap(void* to, void* from) noexcept {
        *static_cast<void**>(to) = *static_cast<void**>(from);
        *static_cast<void**>(from) = nullptr;
    }
    template <class D>
    static void DestroyHeap(void* p) noexcept {
        delete *static_cast<D**>(p);
    }

    template <class D>
    static constexpr Ops kInlineOps{&InvokeInline<D>, &MoveInline<D>, &DestroyInline<D>, false};
    template <class D>
    static constexpr Ops kHeapOps{&InvokeHeap<D>, &MoveHeap, &DestroyHeap<D>, true};

    void TakeFrom(InlineFunction& other) noexcept {
        if (!other._ops) return;
        other._ops->move(_buffer, other._buffer);
        _ops = other._ops;
        other._ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _buffer[Capacity];
    const Ops* _ops = nullptr;
};

}  // namespace engine
