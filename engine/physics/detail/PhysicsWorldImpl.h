#pragma once
// The world's internals: Bullet objects and the slots of colliders and bodies. Only the physics
// module's .cpp files include this; Bullet goes no further. The methods live by concern in
// PhysicsWorldBuild.cpp (slots, building), PhysicsWorldTransforms.cpp (transforms to bodies and
// back), PhysicsWorldContacts.cpp (pair rules, contacts, callbacks, the step) and
// PhysicsWorldQueries.cpp (ray casts).
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace engine {

namespace physics_detail {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// What a Bullet object's user index names.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Solids this close count as touching, so a body resting on the ground keeps its contact.
constexpr float kContactOffset = 0.01f;
// Bullet multiplies the two frictions of a pair; this gives the usual 0.6 for any two colliders.
inline const float kFriction = std::sqrt(0.6f);
// A kinematic body moved further than this in one step is teleported rather than swept.
constexpr float kMaxTravel = 1.0f;
// A dynamic body slower than this (m/s, rad/s) for two seconds goes to sleep.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
// Bullet's solids need some extent; queries use the exact sizes.
constexpr float kMinExtent = 1e-4f;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

inline Pose PoseOf(const GameObject& g) {
    const Transform* t = g.transform();
    return {t->position(), t->rotation()};
}

inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Pose& p) {
    const Quaternion& q = p.rotation;
    return Finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

// Bullet must never see a NaN or an infinity: such a pose is refused once, with the object named.
inline bool Acceptable(const Pose& p, const GameObject& g, bool& reported) {
    if (Finite(p)) {
        reported = false;
        return true;
    }
    if (!reported)
        Log::Error("Physics: " + g.name() +
                   " has a position or rotation that is not a number; its "
                   "collider stays where it was");
    reported = true;
    return false;
}

inline Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    // The contact receivers among an object's components, found again only when its components change.
    struct ReceiverCache {
        size_t count = static_cast<size_t>(-1);
        uintptr_t fingerprint = 0;
        std::vector<std::pair<Ref<Component>, ContactReceiver*>> receivers;
    };
    struct Target {
        Ref<Component> component;
        ContactReceiver* receiver;
    };

    struct ColliderSlot {
        uint32_t generation = 0;
        Collider* collider = nullptr;          // null while the slot is free
        const Transform* transform = nullptr;  // the collider's, which lasts as long as it does
        // What `stamp` was last confirmed from, by parts: the parent, its world stamp and the
        // object's own local values. While they hold, the collider is where it was, and the walk up
        // every collider's parents each step is left to one walk per parent. Beside the owner, as
        // every step reads them for every collider.
        bool settled = false;
        const Transform* settledParent = nullptr;
        uint64_t settledParentStamp = 0;
        // The object's Transform::localVersion then: unchanged, no local value was written since.
        uint64_t settledVersion = 0;
        Vector3 builtCenter;
        uint64_t serial = 0;  // order of joining: pairs and callbacks follow it
        uint32_t body = kNone;
        int part = -1;  // child index in the body's compound, for the solid colliders of a body
        bool trigger = false;
        bool dirty = true;  // shape, trigger flag or membership changed: rebuild
        ShapeGeometry geometry;
        Vector3 builtScale;
        Pose local;       // parts: the solid's pose relative to the body
        Pose objectPose;  // own objects: the object pose last sent
        // The object's Transform::worldStamp when its pose and scale were last looked at: while it
        // holds, nothing about the collider's place can have changed.
        uint64_t stamp = 0;
        Vector3 settledPosition;
        Quaternion settledRotation;
        Vector3 settledScale;
        GameObject* resolvedParent = nullptr;
        uint64_t resolvedEpoch = 0;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
        bool objectInWorld = false;
        ReceiverCache receivers;  // of the collider's object
        bool badPoseReported = false;
    };
    struct BodySlot {
        uint32_t generation = 0;
        Rigidbody* body = nullptr;
        uint64_t serial = 0;
        bool kinematic = false;
        bool dirty = true;  // parts or settings changed: rebuild
        std::vector<uint32_t> parts;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rb;
        bool inWorld = false;
        Pose synced;         // the object pose the body and the transform last agreed on
        uint64_t stamp = 0;  // the object's world stamp when `synced` was taken
        // The pose the last pull wrote to the transform, and the transform's stamp right after.
        btTransform pulled = btTransform::getIdentity();
        uint64_t pulledStamp = 0;
        std::optional<Vector3> movePosition;
        std::optional<Quaternion> moveRotation;
        // One solid on the body's own object at its origin: the body uses its shape directly, which
        // is faster than a compound and gives the exact inertia.
        bool direct = false;
        ReceiverCache receivers;  // of the body's object
        bool badPoseReported = false;
    };
    struct ContactPointData {
        Vector3 point;
        Vector3 normal;  // towards side a
        float separation;
    };
    struct Contact {
        uint64_t serialA, serialB;  // serialA < serialB
        uint32_t a, b;
        uint32_t genA, genB;
        bool trigger;
        // This step's points: points[firstPoint, firstPoint + pointCount) (none for an exit).
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        bool SameKey(const Contact& o) const {
            return serialA == o.serialA && serialB == o.serialB && trigger == o.trigger;
        }
        bool KeyLess(const Contact& o) const {
            if (serialA != o.serialA) return serialA < o.serialA;
            if (serialB != o.serialB) return serialB < o.serialB;
            return trigger < o.trigger;
        }
    };
    enum class Phase { Enter, Stay, Exit };
    struct PendingCallback {
        Phase phase;
        Contact contact;
    };
    // Bullet asks before each narrow phase; our pair rules decide.
    struct Dispatcher final : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* config, Impl* owner)
            : btCollisionDispatcher(config), impl(owner) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            // Two sleeping sides keep their last contacts (still reported) without a new test.
            if (!a->isActive() && !b->isActive()) return false;
            return impl->PairAllowed(a, b);
        }
    };
    struct PairFilter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // Bullet's pools of contact manifolds and pair algorithms, set up whole with every world; a
    // scene has tens of pairs, and past the pools Bullet takes memory from the heap.
    static btDefaultCollisionConstructionInfo SmallPools();

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // ------------------------------------------------------------ pair rules (PhysicsWorldContacts.cpp)

    struct Side {
        uint32_t body = kNone;
        bool dynamic = false;
        bool trigger = false;
        int layer = -1;  // -1: a compound, whose parts are tested one by one
    };
    Side SideOf(const btCollisionObject* o) const;
    bool LayersCollide(int a, int b) const {
        if (a < 0 || b < 0 || a > 31 || b > 31) return true;
        return (world._layerCollisionMask[a] & (1u << b)) != 0;
    }
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    static bool ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1);

    // ------------------------------------------------------------ slots (PhysicsWorldBuild.cpp)

    ColliderSlot* Find(PhysicsHandle h) {
        if (h.IsNull() || h.index >= colliders.size()) return nullptr;
        ColliderSlot& c = colliders[h.index];
        return c.collider && c.generation == h.generation ? &c : nullptr;
    }
    BodySlot* FindBody(PhysicsHandle h) {
        if (h.IsNull() || h.index >= bodies.size()) return nullptr;
        BodySlot& b = bodies[h.index];
        return b.body && b.generation == h.generation ? &b : nullptr;
    }
    // A fresh slot for a joining collider or body, with the next generation and serial.
    template <class Slot, class Owner>
    PhysicsHandle Join(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, Owner* Slot::*owner,
                       Owner& joining);
    PhysicsHandle AddCollider(Collider& collider);
    void RemoveCollider(PhysicsHandle h);
    PhysicsHandle AddBody(Rigidbody& body);
    void RemoveBody(PhysicsHandle h);
    void ForgetContacts(uint32_t collider);
    // The live Bullet body of a handle, after pending joins and changes are built.
    btRigidBody* Live(PhysicsHandle h);

    // ------------------------------------------------------------ building (PhysicsWorldBuild.cpp)

    uint32_t BodyFor(const Collider& collider) const;
    void ResolveMembership();
    void MarkBodyDirty(uint32_t body) {
        bodies[body].dirty = true;
        anyDirty = true;
    }
    Pose SolidPose(const ColliderSlot& c, const Pose& objectPose, Vector3 scale) const {
        return {objectPose.Apply(Vector3::Scale(c.collider->center(), scale)), objectPose.rotation};
    }
    void RemoveOwnObject(ColliderSlot& c);
    void BuildCollider(uint32_t index);
    void ApplySettings(BodySlot& b);
    void BuildBody(uint32_t index);
    // Joins, leaves and shape changes since the last call; cheap when nothing changed.
    // Reparenting is looked for once per step (checkParents), not on every query.
    void Refresh(bool checkParents = false);
    void WakeAll();
    bool ParentsChanged() const;

    // ------------------------------------------------------------ transforms (PhysicsWorldTransforms.cpp)

    // Unchanged to the bit (the == of vectors and rotations allows a small error).
    static bool Exactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static bool Exactly(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    // Transforms moved since the last step to their bodies and colliders, pending moves applied.
    void PushTransforms();
    void PushBodies();
    void FindMovedColliders();
    void PlaceMovedColliders();
    // A static collider or trigger follows its object.
    void PlaceOwnObject(ColliderSlot& c);
    void PullTransforms();

    // ------------------------------------------------------------ contacts (PhysicsWorldContacts.cpp)

    uint32_t ColliderOf(const btCollisionObject* o, int childIndex) const;
    // This step's touching pairs into `current` (by key), their points into `points`.
    void GatherContacts();
    // Enters, stays and exits against the last step, triggers first; `current` becomes the last step.
    void DiffContacts();
    bool StillPaired(const Contact& k) const {
        return colliders[k.a].collider && colliders[k.a].generation == k.genA && colliders[k.b].collider &&
               colliders[k.b].generation == k.genB;
    }
    static void RefreshReceivers(ReceiverCache& cache, const GameObject& object);
    // The receivers of the object behind `cache`, copied: callbacks may change the world's tables.
    void CollectTargets(ReceiverCache& cache, const GameObject& object);
    // The trigger receivers of one side: a trigger's own object and its body's; a solid's body
    // object, or its own when static.
    void TriggerTargets(uint32_t side);
    void CollisionTargets(uint32_t side);
    // Calls `fn` on each gathered target, while the pair lasts.
    template <class Fn>
    void CallTargets(size_t first, const Contact& k, Fn&& fn);
    void DeliverTrigger(const PendingCallback& cb);
    void DeliverCollision(const PendingCallback& cb);
    void Step();

    // ------------------------------------------------------------ queries (PhysicsWorldQueries.cpp)

    struct RayQuery {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        uint32_t layerMask;
        bool hitTriggers;
        bool nearestOnly;
        std::vector<RaycastHit> hits;
    };
    struct RayCallback;
    void TestCollider(uint32_t index, const Pose& solid, RayQuery& q) const;
    void CastRay(RayQuery& q);

    PhysicsWorld& world;
    btDefaultCollisionConfiguration config{SmallPools()};
    std::unique_ptr<Dispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btEmptyShape emptyShape;
    std::unique_ptr<btDiscreteDynamicsWorld> bullet;

    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<Contact> contacts;  // pairs touching after the last step, by key
    // Scratch of one step, kept for their capacity.
    std::vector<Contact> found, current;
    std::vector<ContactPointData> foundPoints, points, contactPoints;
    std::vector<PendingCallback> callbacks;
    std::vector<Target> targets;
    std::vector<uint32_t> movedColliders;  // by PushTransforms, in slot order
    Collision collision;
    uint64_t serials = 0;
    uint64_t membershipEpoch = 1;
    uint64_t lastRefreshEpoch = 0;
    bool anyDirty = false;
    bool aabbsStale = false;
};

}  // namespace engine