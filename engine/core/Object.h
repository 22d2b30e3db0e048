#pragma once
// Base of everything a scene holds (objects and components): an identity that weak references
// follow, so a reference to a destroyed object reads as empty.
#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "engine/core/PooledAllocator.h"

namespace engine {

class Object;

// Shared between an object and every reference to it; cleared when the object is destroyed.
struct ObjectToken {
    Object* object = nullptr;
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
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(block, size, alignment);
    }

    const std::shared_ptr<ObjectToken>& token() const { return _token; }
    // True once destruction has been requested (the object still lives until the end of the frame).
    bool IsDestroying() const { return _destroying; }

protected:
    friend class Engine;
    friend class GameObject;
    // Clears the token: from now on every reference reads as empty.
    void Invalidate();
    bool _destroying = false;
    bool _tornDown = false;  // destruction steps have run

private:
    std::shared_ptr<ObjectToken> _token;
};

}  // namespace engine
