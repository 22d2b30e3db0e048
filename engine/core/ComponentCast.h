#pragma once
// The component lookups' cast (GetComponent and the like): a dynamic_cast remembered per component
// type. The interface, the physics and the game look components up every frame, and a failing
// dynamic_cast walks the type's bases comparing type names.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine::detail {

// Whether a component of one most-derived type is a T does not change, so the answer is kept by
// the address of that type's description, in a small table per T (per thread, as engines may run
// on several). A slot taken by another type is overwritten; the cast is then made again.
struct CastMemo {
    // A fighter's tree alone holds a few dozen component types: fewer slots would keep casting.
    static constexpr unsigned kSlotBits = 7;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    const std::type_info* type[kSlots];
    bool isT[kSlots];
    // Type descriptions lie side by side a few words apart: a multiplicative hash spreads them.
    static size_t SlotOf(const std::type_info* type) {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
};

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T> || !requires { static_cast<T*>(c); }) {
        // A cast to an interface beside Component (or through a virtual base) needs the pointer
        // dynamic_cast works out.
        return dynamic_cast<T*>(c);
    } else {
        static thread_local CastMemo memo;
        const std::type_info* type = &typeid(*c);
        const size_t slot = CastMemo::SlotOf(type);
        if (memo.type[slot] != type) {
            memo.isT[slot] = dynamic_cast<T*>(c) != nullptr;
            memo.type[slot] = type;
        }
        return memo.isT[slot] ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine::detail
