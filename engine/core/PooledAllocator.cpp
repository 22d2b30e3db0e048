#include "engine/core/PooledAllocator.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_POOL_PLAIN 1
#endif
#endif

namespace engine::detail {

#ifndef VQ_POOL_PLAIN
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargestPooledBlock / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class and thread. Nothing to destroy, so blocks freed late (by statics
// at exit) still find their list; a thread's spare blocks stay with it.
thread_local std::array<FreeBlock*, kClasses + 1> tFree{};

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace
#endif

void* PoolAllocate(std::size_t size) {
#ifndef VQ_POOL_PLAIN
    const std::size_t c = ClassOf(size);
    if (c <= kClasses) {
        FreeBlock*& head = tFree[c];
        if (FreeBlock* block = head) {
            head = block->next;
            return block;
        }
        return ::operator new(c * kGranule);
    }
#endif
    return ::operator new(size);
}

void PoolFree(void* block, std::size_t size) noexcept {
#ifdef VQ_POOL_PLAIN
    (void)size;
#else
    const std::size_t c = ClassOf(size);
    if (c <= kClasses) {
        FreeBlock*& head = tFree[c];
        head = new (block) FreeBlock{head};
        return;
    }
#endif
    ::operator delete(block);
}

}  // namespace engine::detail
