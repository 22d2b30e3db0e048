#pragma once
// Names a collider's or body's entry in the physics world. Once the entry is released its slot is
// reused with a new generation, so an old handle reads as invalid.
#include <cstdint>

namespace engine {

struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names an entry

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
};

}  // namespace engine
