#pragma once
// The physics of the running scene, over Bullet: steps on the engine's fixed step, keeps bodies and
// transforms in sync both ways, delivers contact callbacks (see ContactReceiver.h) and answers ray
// casts. Reach it with engine.GetSystem<PhysicsWorld>().
//
// One fixed step (OnFixedStep, after every FixedUpdate):
//   1. colliders and bodies that joined, left or changed shape are (re)built;
//   2. transforms moved since the last step (by code or tweens) are sent to their bodies and colliders,
//      and pending MovePosition/MoveRotation calls are applied;
//   3. the simulation advances 0.02 s;
//   4. dynamic bodies write their pose back to their transforms;
//   5. trigger callbacks, then collision callbacks.
// Same inputs give the same results on one machine: nothing here depends on addresses or clocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // (0, -9.81, 0) by default.
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    // Whether queries that use the global setting see triggers; true by default.
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The layer collision matrix: colliders on ignored layer pairs neither collide nor report.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // The nearest collider the ray enters within maxDistance, on a layer of layerMask. A ray that
    // starts inside a collider does not report that collider.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray enters, in no particular order.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                       uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sends transforms moved since the last step to the physics now; queries otherwise see such moves
    // from the next step on.
    void SyncTransforms();

    // Number of colliders and bodies in the world (for tests and tools).
    int colliderCount() const;
    int bodyCount() const;

    int order() const override { return SystemOrder::kPhysics; }
    void OnFixedStep() override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    bool HitsTriggers(QueryTriggerInteraction triggers) const {
        return triggers == QueryTriggerInteraction::UseGlobal ? _queriesHitTriggers
                                                              : triggers == QueryTriggerInteraction::Collide;
    }

    std::unique_ptr<Impl> _impl;
    bool _queriesHitTriggers = true;
    uint32_t _layerCollisionMask[32];
};

}  // namespace engine
