#pragma once
// The world's internals: Bullet objects and the slots of colliders and bodies. Only the physics
// module's .cpp files include this; Bullet goes no further.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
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

inline std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
        case ShapeGeometry::Kind::Capsule: {
            const float r = std::max(g.radius, kMinExtent);
            const float h = 2.0f * g.halfSegment;
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeGeometry::Kind::Box:
            break;
    }
    const btVector3 half(std::max(g.halfExtents.x, kMinExtent), std::max(g.halfExtents.y, kMinExtent),
                         std::max(g.halfExtents.z, kMinExtent));
    auto box = std::make_unique<btBoxShape>(half);
    // Thin boxes (a ground slab) need a margin inside their extent.
    box->setMargin(std::min(box->getMargin(), 0.5f * half.minAxis()));
    return box;
}

// Per-second drag to Bullet's damping, which scales velocities by (1 - d)^dt.
inline float DampingFor(float drag) {
    const float kept = std::max(0.0f, 1.0f - Time::kFixedDeltaTime * std::max(0.0f, drag));
    return std::clamp(1.0f - std::pow(kept, 1.0f / Time::kFixedDeltaTime), 0.0f, 1.0f);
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
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    explicit Impl(PhysicsWorld& owner) : world(owner) {
        dispatcher = std::make_unique<Dispatcher>(&config, this);
        bullet = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
        bullet->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Fewer solver passes than Bullet's 10: resting stacks stay steady and a step costs less.
        bullet->getSolverInfo().m_numIterations = 6;
        // Only active objects get their boxes updated each step; static ones are updated when moved.
        bullet->setForceUpdateAllAabbs(false);
        filter.impl = this;
        bullet->getPairCache()->setOverlapFilterCallback(&filter);
        // Per-child layer tests inside compounds; the hook is process-wide, the shapes say whose they are.
        gCompoundChildShapePairCallback = &ChildShapesAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildShapesAllowed;
    }

    ~Impl() {
        for (auto& c : colliders)
            if (c.object && c.objectInWorld) bullet->removeCollisionObject(c.object.get());
        for (auto& b : bodies)
            if (b.rb && b.inWorld) bullet->removeRigidBody(b.rb.get());
        for (auto& b : bodies) {
            b.rb.reset();
            b.compound.reset();
        }
        bullet.reset();
    }

    // ------------------------------------------------------------ pair rules

    struct Side {
        uint32_t body = kNone;
        bool dynamic = false;
        bool trigger = false;
        int layer = -1;  // -1: a compound, whose parts are tested one by one
    };

    Side SideOf(const btCollisionObject* o) const {
        Side s;
        const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == kBodyObject) {
            const BodySlot& b = bodies[index];
            s.body = index;
            s.dynamic = !b.kinematic;
            if (b.direct) s.layer = colliders[b.parts[0]].collider->gameObject()->layer();
            return s;
        }
        const ColliderSlot& c = colliders[index];
        s.body = c.body;
        s.dynamic = c.body != kNone && !bodies[c.body].kinematic;
        s.trigger = c.trigger;
        s.layer = c.collider->gameObject()->layer();
        return s;
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || b < 0 || a > 31 || b > 31) return true;
        return (world._layerCollisionMask[a] & (1u << b)) != 0;
    }

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
        const Side sa = SideOf(a);
        const Side sb = SideOf(b);
        if (sa.body != kNone && sa.body == sb.body) return false;
        if (!LayersCollide(sa.layer, sb.layer)) return false;
        if (sa.trigger || sb.trigger) return sa.body != kNone || sb.body != kNone;
        return sa.dynamic || sb.dynamic;
    }

    static bool ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
        auto* impl = static_cast<Impl*>(s0->getUserPointer());
        if (!impl || impl != s1->getUserPointer()) return true;
        const int a = s0->getUserIndex();
        const int b = s1->getUserIndex();
        if (a < 0 || b < 0) return true;
        if (!impl->colliders[static_cast<size_t>(a)].collider ||
            !impl->colliders[static_cast<size_t>(b)].collider)
            return true;
        return impl->LayersCollide(impl->colliders[static_cast<size_t>(a)].collider->gameObject()->layer(),
                                   impl->colliders[static_cast<size_t>(b)].collider->gameObject()->layer());
    }

    // ------------------------------------------------------------ slots

    template <class Slot>
    static uint32_t Allocate(std::vector<Slot>& slots, std::vector<uint32_t>& freeList) {
        if (!freeList.empty()) {
            // Lowest free index first, so a replayed run reuses the same slots.
            auto it = std::min_element(freeList.begin(), freeList.end());
            const uint32_t index = *it;
            freeList.erase(it);
            return index;
        }
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }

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
                       Owner& joining) {
        const uint32_t index = Allocate(slots, freeList);
        Slot& slot = slots[index];
        const uint32_t generation = slot.generation + 1;
        slot = Slot{};
        slot.generation = generation;
        slot.*owner = &joining;
        slot.serial = ++serials;
        // A new body may claim colliders already in the world; a new collider only needs itself placed.
        if constexpr (std::is_same_v<Owner, Rigidbody>) ++membershipEpoch;
        anyDirty = true;
        return {index, generation};
    }

    PhysicsHandle AddCollider(Collider& collider) {
        const PhysicsHandle h = Join(colliders, freeColliders, &ColliderSlot::collider, collider);
        colliders[h.index].transform = collider.transform();
        return h;
    }

    void RemoveCollider(PhysicsHandle h) {
        ColliderSlot* c = Find(h);
        if (!c) return;
        ForgetContacts(h.index);
        RemoveOwnObject(*c);
        // What rested on it must fall.
        WakeAll();
        const uint32_t body = c->body;
        c->collider = nullptr;
        c->body = kNone;
        if (body != kNone) {
            // The compound still points at this collider's shape: rebuild it before the shape goes.
            BodySlot& b = bodies[body];
            std::erase(b.parts, h.index);
            BuildBody(body);
        }
        c->shape.reset();
        c->object.reset();
        freeColliders.push_back(h.index);
    }

    PhysicsHandle AddBody(Rigidbody& body) { return Join(bodies, freeBodies, &BodySlot::body, body); }

    void RemoveBody(PhysicsHandle h) {
        BodySlot* b = FindBody(h);
        if (!b) return;
        if (b->rb) {
            b->body->_velocity = FromBt(b->rb->getLinearVelocity());
            b->body->_angularVelocity = FromBt(b->rb->getAngularVelocity());
            if (b->inWorld) bullet->removeRigidBody(b->rb.get());
        }
        for (auto& c : colliders)
            if (c.collider && c.body == h.index) {
                c.body = kNone;
                c.part = -1;
                c.dirty = true;
            }
        b->rb.reset();
        b->compound.reset();
        b->body = nullptr;
        b->parts.clear();
        freeBodies.push_back(h.index);
        ++membershipEpoch;
        anyDirty = true;
    }

    void ForgetContacts(uint32_t collider) {
        std::erase_if(contacts, [collider](const Contact& k) { return k.a == collider || k.b == collider; });
    }

    // ------------------------------------------------------------ building

    uint32_t BodyFor(const Collider& collider) const {
        for (const GameObject* g = collider.gameObject(); g; g = g->parent())
            for (const auto& comp : g->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                    if (rb->_handle.IsNull()) continue;
                    return rb->_handle.index;
                }
        return kNone;
    }

    void ResolveMembership() {
        for (uint32_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& c = colliders[i];
            if (!c.collider) continue;
            GameObject* parent = c.collider->gameObject()->parent();
            if (c.resolvedEpoch == membershipEpoch && c.resolvedParent == parent) continue;
            c.resolvedEpoch = membershipEpoch;
            c.resolvedParent = parent;
            const uint32_t body = BodyFor(*c.collider);
            if (body == c.body) continue;
            if (c.body != kNone) MarkBodyDirty(c.body);
            c.body = body;
            c.dirty = true;
            if (body != kNone) MarkBodyDirty(body);
        }
    }

    void MarkBodyDirty(uint32_t body) {
        bodies[body].dirty = true;
        anyDirty = true;
    }

    Pose SolidPose(const ColliderSlot& c, const Pose& objectPose, Vector3 scale) const {
        return {objectPose.Apply(Vector3::Scale(c.collider->center(), scale)), objectPose.rotation};
    }

    void RemoveOwnObject(ColliderSlot& c) {
        if (c.object && c.objectInWorld) bullet->removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }

    void BuildCollider(uint32_t index) {
        ColliderSlot& c = colliders[index];
        Collider& collider = *c.collider;
        const Vector3 scale = AbsScale(*collider.transform());
        const uint32_t oldBody = c.body;
        RemoveOwnObject(c);
        c.trigger = collider.isTrigger();
        c.builtScale = scale;
        c.builtCenter = collider.center();
        c.stamp = 0;
        c.settled = false;
        c.geometry = collider.Geometry(scale);
        auto shape = MakeShape(c.geometry);
        shape->setUserPointer(this);
        shape->setUserIndex(static_cast<int>(index));
        c.dirty = false;
        if (c.body != kNone && !c.trigger) {
            // A solid part of a body: the body's compound takes the new shape.
            c.object.reset();
            // The body's compound may still point at the old shape until the body is rebuilt.
            if (c.shape) retiredShapes.push_back(std::move(c.shape));
            c.shape = std::move(shape);
            MarkBodyDirty(c.body);
            return;
        }
        if (oldBody == c.body && c.part >= 0 && c.body != kNone) MarkBodyDirty(c.body);  // left the compound
        c.part = -1;
        if (!c.object) c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(shape.get());
        c.shape = std::move(shape);  // the old shape goes only once nothing points at it
        o.setUserIndex(static_cast<int>(index));
        o.setUserIndex2(kColliderObject);
        o.setFriction(kFriction);
        const bool isStatic = c.body == kNone;
        int flags = isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // A static collider sleeps: Bullet leaves its box alone (PlaceOwnObject updates it when the
        // object moves), keeps it in the broad phase's tree of fixed objects and pairs no two of them
        // (no rule lets two colliders without a body report).
        o.setActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        c.objectPose = PoseOf(*collider.gameObject());
        if (!Acceptable(c.objectPose, *collider.gameObject(), c.badPoseReported)) c.objectPose = Pose{};
        o.setWorldTransform(ToBt(SolidPose(c, c.objectPose, scale)));
        if (isStatic)
            bullet->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        else
            bullet->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.objectInWorld = true;
    }

    void ApplySettings(BodySlot& b) {
        Rigidbody& body = *b.body;
        btRigidBody& rb = *b.rb;
        const bool hasParts = !b.parts.empty();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        const float mass = b.kinematic ? 0.0f : body._mass;
        if (!b.kinematic) {
            if (b.direct)
                colliders[b.parts[0]].shape->calculateLocalInertia(mass, inertia);
            else if (hasParts)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.1f * mass);
        }
        rb.setMassProps(mass, inertia);
        // After the mass: a zero mass marks the body static.
        rb.setCollisionFlags(b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        rb.setDamping(DampingFor(body._drag), DampingFor(body._angularDrag));
        const RigidbodyConstraints k = body._constraints;
        auto freeAxis = [k](RigidbodyConstraints flag) { return HasConstraint(k, flag) ? 0.0f : 1.0f; };
        rb.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX),
                                     freeAxis(RigidbodyConstraints::FreezePositionY),
                                     freeAxis(RigidbodyConstraints::FreezePositionZ)));
        rb.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX),
                                      freeAxis(RigidbodyConstraints::FreezeRotationY),
                                      freeAxis(RigidbodyConstraints::FreezeRotationZ)));
        rb.setFlags(body._useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(body._useGravity ? bullet->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
        rb.setFriction(kFriction);
        // A dynamic body at rest for a while sleeps until something moves, pushes or changes it; a
        // kinematic one is driven by code and stays awake.
        rb.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
        rb.setSleepingThresholds(kSleepSpeed, kSleepAngularSpeed);
        rb.updateInertiaTensor();
    }

    void BuildBody(uint32_t index) {
        BodySlot& b = bodies[index];
        if (!b.body) return;
        Rigidbody& body = *b.body;
        if (b.rb && b.inWorld) bullet->removeRigidBody(b.rb.get());
        b.inWorld = false;

        b.parts.clear();
        for (uint32_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& c = colliders[i];
            if (c.collider && c.body == index && !c.trigger && !c.dirty) b.parts.push_back(i);
        }
        std::sort(b.parts.begin(), b.parts.end(),
                  [this](uint32_t x, uint32_t y) { return colliders[x].serial < colliders[y].serial; });

        Pose bodyPose = PoseOf(*body.gameObject());
        if (!Acceptable(bodyPose, *body.gameObject(), b.badPoseReported))
            bodyPose = b.rb ? FromBt(b.rb->getWorldTransform()) : Pose{};
        b.direct = b.parts.size() == 1 && colliders[b.parts[0]].collider->gameObject() == body.gameObject() &&
                   colliders[b.parts[0]].collider->center() == Vector3::zero();
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (size_t p = 0; p < b.parts.size(); ++p) {
            ColliderSlot& c = colliders[b.parts[p]];
            const Pose solid = SolidPose(c, PoseOf(*c.collider->gameObject()), c.builtScale);
            c.local = {bodyPose.InverseApply(solid.position),
                       Quaternion::Inverse(bodyPose.rotation) * solid.rotation};
            c.part = static_cast<int>(p);
            compound->addChildShape(ToBt(c.local), c.shape.get());
        }

        b.kinematic = body._isKinematic;
        if (!b.rb) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get());
            b.rb = std::make_unique<btRigidBody>(info);
            b.rb->setWorldTransform(ToBt(bodyPose));
            b.rb->setInterpolationWorldTransform(ToBt(bodyPose));
            b.rb->setLinearVelocity(ToBt(body._velocity));
            b.rb->setAngularVelocity(ToBt(body._angularVelocity));
            b.synced = bodyPose;
            b.stamp = 0;
        }
        btCollisionShape* shape = b.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                  : b.direct      ? colliders[b.parts[0]].shape.get()
                                                  : compound.get();
        b.rb->setCollisionShape(shape);
        b.compound = std::move(compound);
        b.rb->setUserIndex(static_cast<int>(index));
        b.rb->setUserIndex2(kBodyObject);
        ApplySettings(b);
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() * b.rb->getLinearFactor());
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() * b.rb->getAngularFactor());
        // A body without solids still falls and moves, but touches nothing.
        bullet->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                             b.parts.empty() ? 0 : btBroadphaseProxy::AllFilter);
        b.inWorld = true;
        b.dirty = false;
    }

    // Joins, leaves and shape changes since the last call; cheap when nothing changed.
    // Reparenting is looked for once per step (checkParents), not on every query.
    void Refresh(bool checkParents = false) {
        if (lastRefreshEpoch != membershipEpoch || anyDirty || (checkParents && ParentsChanged())) {
            ResolveMembership();
            lastRefreshEpoch = membershipEpoch;
        }
        if (!anyDirty) return;
        for (uint32_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].collider && colliders[i].dirty) BuildCollider(i);
        for (uint32_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].body && bodies[i].dirty) BuildBody(i);
        retiredShapes.clear();
        anyDirty = false;
        // Something joined, left or changed shape: what rested on it must look again.
        WakeAll();
    }

    void WakeAll() {
        for (BodySlot& b : bodies)
            if (b.body && b.rb && !b.kinematic) b.rb->activate(true);
    }

    bool ParentsChanged() const {
        for (const ColliderSlot& c : colliders)
            if (c.collider && c.collider->gameObject()->parent() != c.resolvedParent) return true;
        return false;
    }

    // ------------------------------------------------------------ transforms

    // Unchanged to the bit (the == of vectors and rotations allows a small error).
    static bool Exactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static bool Exactly(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    void PushTransforms() {
        for (BodySlot& b : bodies) {
            if (!b.body || !b.rb) continue;
            const bool pending = b.movePosition || b.moveRotation;
            // Untouched since the body and the transform last agreed.
            const uint64_t stamp = b.body->transform()->worldStamp();
            if (stamp == b.stamp && !pending) continue;
            Pose pose = PoseOf(*b.body->gameObject());
            if (!Acceptable(pose, *b.body->gameObject(), b.badPoseReported)) continue;
            const bool moved = !(pose == b.synced);
            if (moved) b.synced = pose;
            b.stamp = stamp;
            if (!moved && !pending) continue;
            if (pending) {
                if (b.movePosition) pose.position = *b.movePosition;
                if (b.moveRotation) pose.rotation = Quaternion::Normalize(*b.moveRotation);
            }
            // A kinematic body travels during the step, with the velocity that pushes what is in its
            // way, unless it leaps (a teleport); a dynamic body is placed.
            b.rb->activate(true);
            const Pose from = FromBt(b.rb->getWorldTransform());
            const bool travels =
                b.kinematic && (pose.position - from.position).sqrMagnitude() <= kMaxTravel * kMaxTravel;
            b.rb->setWorldTransform(ToBt(pose));
            if (!travels) b.rb->setInterpolationWorldTransform(ToBt(pose));
        }
        // Colliders of one parent (a board's slots) come one after another: its stamp is kept.
        const Transform* lastParent = nullptr;
        uint64_t lastParentStamp = 0;
        for (uint32_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& c = colliders[i];
            if (!c.collider) continue;
            const Transform& t = *c.transform;
            const GameObject* parentObject = t.gameObject()->parent();
            const Transform* parent = parentObject ? parentObject->transform() : nullptr;
            if (parent && parent != lastParent) {
                lastParent = parent;
                lastParentStamp = parent->worldStamp();
            }
            const uint64_t parentStamp = parent ? lastParentStamp : 0;
            const Vector3 center = c.collider->center();
            const bool centred = Exactly(center, c.builtCenter) || center == c.builtCenter;
            // Most colliders (trees, rocks, the ground, the slots) never move: with the parent's
            // place and the own write count unchanged, nothing is read further.
            const bool sameParent =
                c.settled && parent == c.settledParent && parentStamp == c.settledParentStamp && centred;
            if (sameParent && t.localVersion() == c.settledVersion) continue;
            // Written again with the same values.
            if (sameParent && Exactly(t.localPosition(), c.settledPosition) &&
                Exactly(t.localRotation(), c.settledRotation) && Exactly(t.localScale(), c.settledScale)) {
                c.settledVersion = t.localVersion();
                continue;
            }
            const uint64_t stamp = t.worldStamp();
            const auto settle = [&] {
                c.settled = true;
                c.settledParent = parent;
                c.settledParentStamp = parentStamp;
                c.settledVersion = t.localVersion();
                c.settledPosition = t.localPosition();
                c.settledRotation = t.localRotation();
                c.settledScale = t.localScale();
            };
            if (stamp == c.stamp && centred) {
                settle();
                continue;
            }
            if (!(AbsScale(t) == c.builtScale) || !(c.collider->center() == c.builtCenter)) {
                c.dirty = true;
                anyDirty = true;
                continue;
            }
            if (c.object) {
                PlaceOwnObject(c);
            } else if (c.part >= 0 && c.collider->gameObject() != bodies[c.body].body->gameObject()) {
                // A part on a child object: the child may have moved within the body.
                const BodySlot& b = bodies[c.body];
                const Pose solid = SolidPose(c, PoseOf(*c.collider->gameObject()), c.builtScale);
                const Pose local{b.synced.InverseApply(solid.position),
                                 Quaternion::Inverse(b.synced.rotation) * solid.rotation};
                if (!(local == c.local)) {
                    c.local = local;
                    b.compound->updateChildTransform(c.part, ToBt(local), true);
                }
            }
            c.stamp = stamp;
            settle();
        }
        Refresh();
    }

    // A static collider or trigger follows its object.
    void PlaceOwnObject(ColliderSlot& c) {
        const Pose pose = PoseOf(*c.collider->gameObject());
        if (pose == c.objectPose || !Acceptable(pose, *c.collider->gameObject(), c.badPoseReported)) return;
        c.objectPose = pose;
        c.object->setWorldTransform(ToBt(SolidPose(c, pose, c.builtScale)));
        // Sleeping static objects are not in Bullet's own box update; bodies resting on one that
        // moves must wake.
        if (c.body == kNone) {
            bullet->updateSingleAabb(c.object.get());
            WakeAll();
        }
        aabbsStale = true;
    }

    void PullTransforms() {
        for (BodySlot& b : bodies) {
            if (!b.body || !b.rb) continue;
            const bool pending = b.movePosition || b.moveRotation;
            b.movePosition.reset();
            b.moveRotation.reset();
            if (b.kinematic && !pending) continue;
            Transform& t = *b.body->transform();
            const btTransform& now = b.rb->getWorldTransform();
            // Where the last pull left it, the transform untouched since: writing again changes nothing.
            if (!pending && now == b.pulled && t.worldStamp() == b.pulledStamp) continue;
            const Pose pose = FromBt(now);
            t.SetPosition(pose.position);
            t.SetRotation(pose.rotation);
            // What the transform reads back, so rounding in the hierarchy is not taken for a move.
            b.synced = PoseOf(*b.body->gameObject());
            b.stamp = b.pulledStamp = t.worldStamp();
            b.pulled = now;
        }
        // Triggers carried by bodies go along, so queries before the next step find them.
        for (ColliderSlot& c : colliders)
            if (c.collider && c.object && c.body != kNone && c.collider->transform()->worldStamp() != c.stamp)
                PlaceOwnObject(c);
    }

    // ------------------------------------------------------------ contacts

    uint32_t ColliderOf(const btCollisionObject* o, int childIndex) const {
        const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == kColliderObject) return index;
        const BodySlot& b = bodies[index];
        if (b.direct) return b.parts[0];
        if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.parts.size()) return kNone;
        return b.parts[static_cast<size_t>(childIndex)];
    }

    // This step's touching pairs into `current` (by key), their points into `points`.
    void GatherContacts() {
        found.clear();
        foundPoints.clear();
        btDispatcher& d = *bullet->getDispatcher();
        const int manifolds = d.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold& pm = *d.getManifoldByIndexInternal(m);
            for (int p = 0; p < pm.getNumContacts(); ++p) {
                const btManifoldPoint& pt = pm.getContactPoint(p);
                uint32_t a = ColliderOf(pm.getBody0(), pt.m_index0);
                uint32_t b = ColliderOf(pm.getBody1(), pt.m_index1);
                if (a == kNone || b == kNone || a == b) continue;
                const bool trigger = colliders[a].trigger || colliders[b].trigger;
                const float distance = pt.getDistance();
                if (distance > (trigger ? 0.0f : kContactOffset)) continue;
                Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
                if (colliders[a].serial > colliders[b].serial) {
                    std::swap(a, b);
                    normal = -normal;
                }
                Contact k{colliders[a].serial,     colliders[b].serial,     a,      b,
                          colliders[a].generation, colliders[b].generation, trigger};
                k.firstPoint = static_cast<uint32_t>(foundPoints.size());
                foundPoints.push_back(
                    {FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), normal, distance});
                found.push_back(k);
            }
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Contact& x, const Contact& y) { return x.KeyLess(y); });
        current.clear();
        points.clear();
        for (const Contact& k : found) {
            if (current.empty() || !current.back().SameKey(k)) {
                current.push_back(k);
                current.back().firstPoint = static_cast<uint32_t>(points.size());
                current.back().pointCount = 0;
            }
            if (k.trigger) continue;
            points.push_back(foundPoints[k.firstPoint]);
            ++current.back().pointCount;
        }
    }

    // Enters, stays and exits against the last step, triggers first; `current` becomes the last step.
    void DiffContacts() {
        callbacks.clear();
        for (bool trigger : {true, false})
            for (Phase phase : {Phase::Enter, Phase::Stay, Phase::Exit}) {
                size_t i = 0, j = 0;
                while (i < contacts.size() || j < current.size()) {
                    if (j == current.size() || (i < contacts.size() && contacts[i].KeyLess(current[j]))) {
                        if (phase == Phase::Exit && contacts[i].trigger == trigger) {
                            callbacks.push_back({Phase::Exit, contacts[i]});
                            callbacks.back().contact.pointCount = 0;
                        }
                        ++i;
                    } else if (i == contacts.size() || current[j].KeyLess(contacts[i])) {
                        if (phase == Phase::Enter && current[j].trigger == trigger)
                            callbacks.push_back({Phase::Enter, current[j]});
                        ++j;
                    } else {
                        if (phase == Phase::Stay && current[j].trigger == trigger)
                            callbacks.push_back({Phase::Stay, current[j]});
                        ++i;
                        ++j;
                    }
                }
            }
        std::swap(contacts, current);
    }

    bool StillPaired(const Contact& k) const {
        return colliders[k.a].collider && colliders[k.a].generation == k.genA && colliders[k.b].collider &&
               colliders[k.b].generation == k.genB;
    }

    static void RefreshReceivers(ReceiverCache& cache, const GameObject& object) {
        const auto& comps = object.components();
        uintptr_t fingerprint = 0;
        for (const auto& c : comps) fingerprint = fingerprint * 31u + reinterpret_cast<uintptr_t>(c.get());
        if (cache.count == comps.size() && cache.fingerprint == fingerprint) return;
        cache.count = comps.size();
        cache.fingerprint = fingerprint;
        cache.receivers.clear();
        for (const auto& c : comps)
            if (auto* r = dynamic_cast<ContactReceiver*>(c.get())) cache.receivers.emplace_back(c.get(), r);
    }

    // The receivers of the object behind `cache`, copied: callbacks may change the world's tables.
    void CollectTargets(ReceiverCache& cache, const GameObject& object) {
        RefreshReceivers(cache, object);
        for (const auto& [component, receiver] : cache.receivers) targets.push_back({component, receiver});
    }

    // The trigger receivers of one side: a trigger's own object and its body's; a solid's body
    // object, or its own when static.
    void TriggerTargets(uint32_t side) {
        ColliderSlot& c = colliders[side];
        GameObject* own = c.collider->gameObject();
        GameObject* bodyObject = c.body != kNone ? bodies[c.body].body->gameObject() : nullptr;
        const bool ownReceives = c.trigger || !bodyObject;
        if (ownReceives) CollectTargets(c.receivers, *own);
        if (bodyObject && !(ownReceives && bodyObject == own))
            CollectTargets(bodies[c.body].receivers, *bodyObject);
    }

    void CollisionTargets(uint32_t side) {
        ColliderSlot& c = colliders[side];
        if (c.body != kNone)
            CollectTargets(bodies[c.body].receivers, *bodies[c.body].body->gameObject());
        else
            CollectTargets(c.receivers, *c.collider->gameObject());
    }

    // Calls `fn` on each gathered target, while the pair lasts.
    template <class Fn>
    void CallTargets(size_t first, const Contact& k, Fn&& fn) {
        for (size_t i = first; i < targets.size(); ++i) {
            Component* comp = targets[i].component.get();
            if (!comp || !StillPaired(k) || !comp->gameObject()->activeInHierarchy()) continue;
            fn(*targets[i].receiver);
        }
    }

    void DeliverTrigger(const PendingCallback& cb) {
        const Contact& k = cb.contact;
        for (int side = 0; side < 2 && StillPaired(k); ++side) {
            const uint32_t self = side == 0 ? k.a : k.b;
            const uint32_t other = side == 0 ? k.b : k.a;
            targets.clear();
            TriggerTargets(self);
            Collider* otherCollider = colliders[other].collider;
            CallTargets(0, k, [&](ContactReceiver& r) {
                switch (cb.phase) {
                    case Phase::Enter:
                        r.OnTriggerEnter(*otherCollider);
                        break;
                    case Phase::Stay:
                        r.OnTriggerStay(*otherCollider);
                        break;
                    case Phase::Exit:
                        r.OnTriggerExit(*otherCollider);
                        break;
                }
            });
        }
    }

    void DeliverCollision(const PendingCallback& cb) {
        const Contact& k = cb.contact;
        for (int side = 0; side < 2 && StillPaired(k); ++side) {
            const uint32_t self = side == 0 ? k.a : k.b;
            const uint32_t other = side == 0 ? k.b : k.a;
            targets.clear();
            CollisionTargets(self);
            if (targets.empty()) continue;
            Collider* selfCollider = colliders[self].collider;
            Collider* otherCollider = colliders[other].collider;
            collision.collider = otherCollider;
            collision.rigidbody =
                colliders[other].body != kNone ? bodies[colliders[other].body].body : nullptr;
            collision.gameObject = otherCollider->gameObject();
            collision.contacts.clear();
            for (uint32_t p = k.firstPoint; p < k.firstPoint + k.pointCount; ++p) {
                const ContactPointData& d = contactPoints[p];
                collision.contacts.push_back(
                    {d.point, side == 0 ? d.normal : -d.normal, d.separation, selfCollider, otherCollider});
            }
            CallTargets(0, k, [&](ContactReceiver& r) {
                switch (cb.phase) {
                    case Phase::Enter:
                        r.OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        r.OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        r.OnCollisionExit(collision);
                        break;
                }
            });
        }
    }

    void Step() {
        Refresh(true);
        PushTransforms();
        bullet->stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
        PullTransforms();
        // The broad phase still holds the poses from before the step; the next query updates it.
        aabbsStale = true;
        GatherContacts();
        DiffContacts();
        // The points of this step's contacts stay put while callbacks run (they may step nothing).
        std::swap(contactPoints, points);
        for (size_t i = 0; i < callbacks.size(); ++i) {
            const PendingCallback cb = callbacks[i];
            if (!StillPaired(cb.contact)) continue;
            if (cb.contact.trigger)
                DeliverTrigger(cb);
            else
                DeliverCollision(cb);
        }
    }

    btRigidBody* Live(PhysicsHandle h) {
        Refresh(false);
        BodySlot* b = FindBody(h);
        return b ? b->rb.get() : nullptr;
    }

    // ------------------------------------------------------------ queries

    struct RayQuery {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        uint32_t layerMask;
        bool hitTriggers;
        bool nearestOnly;
        std::vector<RaycastHit> hits;
    };

    void TestCollider(uint32_t index, const Pose& solid, RayQuery& q) const {
        const ColliderSlot& c = colliders[index];
        if (c.trigger && !q.hitTriggers) return;
        if (!LayerMask::Contains(q.layerMask, c.collider->gameObject()->layer())) return;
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

    struct RayCallback final : btBroadphaseRayCallback {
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
            const Pose bodyPose = FromBt(b.rb->getWorldTransform());
            for (uint32_t part : b.parts)
                impl->TestCollider(part, bodyPose * impl->colliders[part].local, *query);
            return true;
        }
        static Pose SolidPoseOf(const ColliderSlot& c) { return FromBt(c.object->getWorldTransform()); }
    };

    void CastRay(RayQuery& q) {
        Refresh();
        if (aabbsStale) {
            bullet->updateAabbs();
            aabbsStale = false;
        }
        if (colliders.size() == freeColliders.size()) return;
        // An endless ray ends where the world's contents do.
        btVector3 lo, hi;
        bullet->getBroadphase()->getBroadphaseAabb(lo, hi);
        float reach = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                            (corner & 4) ? hi.z() : lo.z()};
            reach = std::max(reach, (p - q.origin).magnitude());
        }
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
            cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
        }
        cb.m_lambda_max = length;
        bullet->getBroadphase()->rayTest(from, to, cb);
    }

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
    Collision collision;
    uint64_t serials = 0;
    uint64_t membershipEpoch = 1;
    uint64_t lastRefreshEpoch = 0;
    bool anyDirty = false;
    bool aabbsStale = false;
};

}  // namespace engine
