#pragma once
// An allocator for the small blocks the engine makes and drops by the thousand with every object
// tree (objects, components, their lists, object tokens, event states): a freed block waits on a
// free list of its size for the next allocation instead of going back to malloc. Each thread keeps
// its own lists. Under AddressSanitizer it allocates plainly, so that freed blocks are still checked.
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

namespace detail {
// Blocks up to this size are pooled; larger ones are rare and go to the heap.
constexpr std::size_t kLargestPooledBlock = 512;
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;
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
