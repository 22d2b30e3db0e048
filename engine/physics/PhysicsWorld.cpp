/*
 * The public side of the physics: the simulation and its entries live in Impl, while the layer
 * matrix and the trigger setting are kept here. A ray cast fills a query, lets Impl run it and
 * takes the hits out. Components hold handles into Impl's slots, so those handles are cleared
 * before Impl is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() {
    // All bits set: every layer pair collides until told otherwise.
    std::fill(std::begin(_layerCollisionMask), std::end(_layerCollisionMask), 0xFFFFFFFFu);
    _impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not reach back into it.
    for (auto& c : _impl->colliders)
        if (c.collider) c.collider->_handle = {};
    for (auto& b : _impl->bodies)
        if (b.body) b.body->_handle = {};
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(_impl->bullet->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _impl->bullet->setGravity(ToBt(gravity));
    // Sleeping bodies would otherwise stay at rest under the old gravity.
    _impl->WakeAll();
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    // Written in both rows so the matrix stays symmetric and the getter can read just one:
    // ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    auto set = [ignore](uint32_t& row, int bit) { row = ignore ? row & ~(1u << bit) : row | (1u << bit); };
    set(_layerCollisionMask[layer1], layer2);
    set(_layerCollisionMask[layer2], layer1);
    // Pairs that now collide must be looked at, also between bodies at rest.
    _impl->WakeAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (_layerCollisionMask[layer1] & (1u << layer2)) == 0;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    // The true flag asks for the nearest hit alone, so the front entry is the answer; RaycastAll
    // passes false.
    Impl::RayQuery q{ray.origin, ray.direction, maxDistance, layerMask, HitsTriggers(triggers), true, {}};
    _impl->CastRay(q);
    // On a miss the caller's hit is left untouched.
    if (q.hits.empty()) return false;
    hit = std::move(q.hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    Impl::RayQuery q{ray.origin, ray.direction, maxDistance, layerMask, HitsTriggers(triggers), false, {}};
    _impl->CastRay(q);
    return std::move(q.hits);
}

void PhysicsWorld::SyncTransforms() {
    // Entries are brought up to date before poses are sent, so colliders and bodies that have just
    // joined are included.
    _impl->Refresh();
    _impl->PushTransforms();
    _impl->aabbsStale = true;
}

int PhysicsWorld::colliderCount() const {
    // Released slots stay in the vector for reuse, so 10 slots with 3 free count as 7.
    return static_cast<int>(_impl->colliders.size() - _impl->freeColliders.size());
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(_impl->bodies.size() - _impl->freeBodies.size());
}

void PhysicsWorld::OnFixedStep() {
    _impl->Step();
}

}  // namespace engine
