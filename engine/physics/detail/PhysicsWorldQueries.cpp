/*
 * Casts rays in two stages: Bullet's broad phase finds objects whose boxes the ray may cross, then
 * each collider behind them is tested against its own geometry. CastRay prepares the world and the
 * ray, RayCallback maps objects to colliders, and TestCollider filters and stores hits in the
 * query, unsorted.
 */
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::TestCollider(uint32_t index, const Pose& solid, RayQuery& q) const {
    const ColliderSlot& c = colliders[index];
    if (c.trigger && !q.hitTriggers) return;
    if (!LayerMask::Contains(q.layerMask, c.collider->gameObject()->layer())) return;
    // Once a hit at distance 4 is stored, later colliders are tested only up to 4, so a new hit
    // can replace it below without a comparison.
    const float limit = q.nearestOnly && !q.hits.empty() ? q.hits.front().distance : q.maxDistance;
    auto hit = physics_detail::RayCastShape(c.geometry, solid, q.origin, q.direction, limit);
    if (!hit) return;
    RaycastHit h;
    h.collider = c.collider;
    h.distance = hit->distance;
    h.point = q.origin + q.direction * hit->distance;
    h.normal = hit->normal;
    if (q.nearestOnly) {
        if (q.hits.empty())
            q.hits.push_back(std::move(h));
        else
            q.hits.front() = std::move(h);
    } else {
        q.hits.push_back(std::move(h));
    }
}

struct PhysicsWorld::Impl::RayCallback final : btBroadphaseRayCallback {
    const Impl* impl;
    RayQuery* query;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == kColliderObject) {
            const ColliderSlot& c = impl->colliders[index];
            impl->TestCollider(index, SolidPoseOf(c), *query);
            return true;
        }
        const BodySlot& b = impl->bodies[index];
        // Parts are placed from the Bullet body's pose and their local pose, not from their own
        // transforms.
        const Pose bodyPose = FromBt(b.rb->getWorldTransform());
        for (uint32_t part : b.parts)
            impl->TestCollider(part, bodyPose * impl->colliders[part].local, *query);
        return true;
    }
    static Pose SolidPoseOf(const ColliderSlot& c) { return FromBt(c.object->getWorldTransform()); }
};

void PhysicsWorld::Impl::CastRay(RayQuery& q) {
    Refresh();
    // Boxes go stale after a step or a moved object; only the first query afterwards pays for the
    // update.
    if (aabbsStale) {
        bullet->updateAabbs();
        aabbsStale = false;
    }
    if (colliders.size() == freeColliders.size()) return;
    // An endless ray ends where the world's contents do.
    btVector3 lo, hi;
    bullet->getBroadphase()->getBroadphaseAabb(lo, hi);
    // The farthest box corner bounds the ray. For a box from -1 to 1 on each axis and an origin at
    // (0, 0, -10), reach is about 11.09, so an infinite ray gets length 12.09.
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                        (corner & 4) ? hi.z() : lo.z()};
        reach = std::max(reach, (p - q.origin).magnitude());
    }
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(q.maxDistance >= 0.0f)) return;
    // The broad phase's boxes end exactly at the solids: look a little further, the exact test
    // applies maxDistance.
    const float length = std::min(q.maxDistance, reach) + 1.0f;
    RayCallback cb;
    cb.impl = this;
    cb.query = &q;
    const btVector3 from = ToBt(q.origin);
    const btVector3 to = ToBt(q.origin + q.direction * length);
    const btVector3 dir = ToBt(q.direction);
    for (int i = 0; i < 3; ++i) {
        // The box test multiplies by these inverses; a zero component gets a huge value instead of
        // a division by zero. Lengths here assume a unit direction.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = length;
    bullet->getBroadphase()->rayTest(from, to, cb);
}

}  // namespace engine
