/*
 * Holds each thread's free-list heads, indexed by size class, initially empty.
 */
#include "engine/core/PooledAllocator.h"

namespace engine::detail {

constinit thread_local FreeBlock* tPoolFree[kPoolClasses + 1] = {};

}  // namespace engine::detail
