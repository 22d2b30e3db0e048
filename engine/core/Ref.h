#pragma once
// Weak reference to a scene object or component: reads as empty once its target is destroyed.
// Fields hold these instead of raw pointers, so nothing outlives what it points at.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/CloneContext.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) _token = static_cast<const Object*>(target)->token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _token(other.token()) {
        // A downcast-free conversion keeps the same identity; the object is known to be a T.
    }

    Ref(const Ref& other) : _token(Retarget(other._token)) {}
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        _token = Retarget(other._token);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) {
        _token = target ? static_cast<const Object*>(target)->token() : nullptr;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        _token.reset();
        return *this;
    }

    T* get() const {
        if (!_token || !_token->object) return nullptr;
        return static_cast<T*>(_token->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // These need no complete T, so a reference to a forward-declared type can be tested.
    explicit operator bool() const { return _token && _token->object; }
    bool IsEmpty() const { return !static_cast<bool>(*this); }

    // Casts to a derived type when the target is one (empty otherwise).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    const TokenPtr& token() const { return _token; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.IsEmpty(); }

private:
    static TokenPtr Retarget(const TokenPtr& token) {
        if (!token) return token;
        if (CloneContext* ctx = CloneContext::Current()) return ctx->Remap(token);
        return token;
    }

    TokenPtr _token;
};

}  // namespace engine
