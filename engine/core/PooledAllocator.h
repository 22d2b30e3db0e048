#pragma once
// An allocator for the small blocks the engine makes and drops by the thousand with every object
// tree (objects, components, their lists, object tokens, event states): a freed block waits on a
// free list of its size for the next allocation instead of going back to malloc. Each thread keeps
// its own lists. Under AddressSanitizer it allocates plainly, so that freed blocks are still checked.
#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_POOL_PLAIN 1
#endif
#endif

namespace engine {

namespace detail {
// Blocks up to this size are pooled; larger ones are rare and go to the heap.
constexpr std::size_t kLargestPooledBlock = 512;
constexpr std::size_t kPoolGranule = alignof(std::max_align_t);
constexpr std::size_t kPoolClasses = kLargestPooledBlock / kPoolGranule;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class and thread (inline here: every object, component and reference
// token takes a block). Nothing to destroy, so blocks freed late (by statics at exit) still find
// their list; a thread's spare blocks stay with it.
extern constinit thread_local FreeBlock* tPoolFree[kPoolClasses + 1];

constexpr std::size_t PoolClassOf(std::size_t size) {
    return (size + kPoolGranule - 1) / kPoolGranule;
}

inline void* PoolAllocate(std::size_t size) {
#ifndef VQ_POOL_PLAIN
    const std::size_t c = PoolClassOf(size);
    if (c <= kPoolClasses) {
        FreeBlock*& head = tPoolFree[c];
        if (FreeBlock* block = head) {
            head = block->next;
            return block;
        }
        const std::size_t bytes = c * kPoolGranule;
        return ::operator new(bytes);
    }
#endif
    return ::operator new(size);
}

inline void PoolFree(void* block, std::size_t size) noexcept {
#ifdef VQ_POOL_PLAIN
    (void)size;
#else
    const std::size_t c = PoolClassOf(size);
    if (c <= kPoolClasses) {
        FreeBlock*& head = tPoolFree[c];
        head = new (block) FreeBlock{head};
        return;
    }
#endif
    ::operator delete(block);
}
}  // namespace detail

// For std::allocate_shared and for containers that stay small (an object's components and children).
template <class T>
struct PooledAllocator {
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pooled blocks have the default alignment");
        if (n > detail::kLargestPooledBlock / sizeof(T)) return std::allocator<T>().allocate(n);
        return static_cast<T*>(detail::PoolAllocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n > detail::kLargestPooledBlock / sizeof(T)) {
            std::allocator<T>().deallocate(block, n);
            return;
        }
        detail::PoolFree(block, n * sizeof(T));
    }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
