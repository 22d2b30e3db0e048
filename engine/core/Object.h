#pragma once
// Base of everything a scene holds (objects and components): an identity that weak references
// follow, so a reference to a destroyed object reads as empty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "engine/core/PooledAllocator.h"

namespace engine {

class Object;

// Shared between an object and every reference to it; cleared when the object is destroyed.
struct ObjectToken {
    Object* object = nullptr;
    uint32_t holders = 0;  // TokenPtrs holding it; the last one frees it
};

// A counted hold on an ObjectToken. A scene and its references live on one thread, so the count is a
// plain integer: a reference is copied at every clone, subscription and lifecycle walk, and a locked
// (atomic) count would cost more than the rest of such a copy.
class TokenPtr {
public:
    TokenPtr() = default;
    TokenPtr(std::nullptr_t) {}
    TokenPtr(const TokenPtr& other) : _token(other._token) { Hold(); }
    TokenPtr(TokenPtr&& other) noexcept : _token(std::exchange(other._token, nullptr)) {}
    TokenPtr& operator=(const TokenPtr& other) {
        TokenPtr copy(other);
        std::swap(_token, copy._token);
        return *this;
    }
    TokenPtr& operator=(TokenPtr&& other) noexcept {
        TokenPtr moved(std::move(other));
        std::swap(_token, moved._token);
        return *this;
    }
    TokenPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~TokenPtr() { Drop(); }

    // A new token, for a new identity.
    static TokenPtr Make() { return TokenPtr(new (detail::PoolAllocate(sizeof(ObjectToken))) ObjectToken{}); }

    ObjectToken* get() const { return _token; }
    ObjectToken* operator->() const { return _token; }
    explicit operator bool() const { return _token != nullptr; }
    void reset() {
        Drop();
        _token = nullptr;
    }

    friend bool operator==(const TokenPtr& a, const TokenPtr& b) { return a._token == b._token; }
    friend bool operator==(const TokenPtr& a, std::nullptr_t) { return a._token == nullptr; }

private:
    explicit TokenPtr(ObjectToken* token) : _token(token) { Hold(); }
    void Hold() const {
        if (_token) ++_token->holders;
    }
    void Drop() {
        if (_token && --_token->holders == 0) {
            _token->~ObjectToken();
            detail::PoolFree(_token, sizeof(ObjectToken));
        }
    }

    ObjectToken* _token = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();

    // Copying makes a new identity (cloning); within an Instantiate the identity is the one the
    // clone pass reserved, so references inside the cloned tree follow the clones.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    // Objects and components are made and dropped by the dozen with every object tree: their
    // blocks come from the engine's pool (the virtual destructor gives the size back).
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::PoolFree(block, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        // The unsized form: clang offers the sized global one only with -fsized-deallocation.
        ::operator delete(block, alignment);
    }

    const TokenPtr& token() const { return _token; }
    // True once destruction has been requested (the object still lives until the end of the frame).
    bool IsDestroying() const { return _destroying; }
    // A scene object, rather than a component (the only two kinds of object).
    bool isGameObject() const { return _isGameObject; }

protected:
    friend class Engine;
    friend class GameObject;
    // Clears the token: from now on every reference reads as empty.
    void Invalidate();
    bool _destroying = false;
    bool _tornDown = false;  // destruction steps have run
    bool _isGameObject = false;

private:
    TokenPtr _token;
};

}  // namespace engine
