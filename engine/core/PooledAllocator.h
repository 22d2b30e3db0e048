#pragma once
// An allocator for the small blocks the engine makes and drops by the thousand with every object
// tree (object tokens, event states), for std::allocate_shared: a freed block waits on a free list
// of its size for the next allocation instead of going back to malloc. Each thread keeps its own
// lists. Under AddressSanitizer it allocates plainly, so that freed blocks are still checked.
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

namespace detail {
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;
}  // namespace detail

template <class T>
struct PooledAllocator {
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pooled blocks have the default alignment");
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(detail::PoolAllocate(sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(block, n);
            return;
        }
        detail::PoolFree(block, sizeof(T));
    }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
