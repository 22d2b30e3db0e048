#pragma once
// Small value types shared by bodies, colliders and queries.
#include <cstdint>

namespace engine {

// Axes a body may not move along or turn about, in world axes. Values match the authoring tools'.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// How AddForce changes a body: Force and Acceleration act over the step, Impulse and VelocityChange
// at once; Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query sees trigger colliders: as the world's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The axis a capsule's length runs along, in its object's frame.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// Layer masks: bit n set means layer n is included.
struct LayerMask {
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }
};

}  // namespace engine
