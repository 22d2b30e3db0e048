#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <type_traits>

namespace engine {

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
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
float DampingFor(float drag) {
    const float kept = std::max(0.0f, 1.0f - Time::kFixedDeltaTime * std::max(0.0f, drag));
    return std::clamp(1.0f - std::pow(kept, 1.0f / Time::kFixedDeltaTime), 0.0f, 1.0f);
}

template <class Slot>
uint32_t Allocate(std::vector<Slot>& slots, std::vector<uint32_t>& freeList) {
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

}  // namespace

// Bullet's pools of contact manifolds and pair algorithms, set up whole with every world; a
// scene has tens of pairs, and past the pools Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo PhysicsWorld::Impl::SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : world(owner) {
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

PhysicsWorld::Impl::~Impl() {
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

// ---------------------------------------------------------------- slots

template <class Slot, class Owner>
PhysicsHandle PhysicsWorld::Impl::Join(std::vector<Slot>& slots, std::vector<uint32_t>& freeList,
                                       Owner* Slot::*owner, Owner& joining) {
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

PhysicsHandle PhysicsWorld::Impl::AddCollider(Collider& collider) {
    const PhysicsHandle h = Join(colliders, freeColliders, &ColliderSlot::collider, collider);
    colliders[h.index].transform = collider.transform();
    return h;
}

void PhysicsWorld::Impl::RemoveCollider(PhysicsHandle h) {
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

PhysicsHandle PhysicsWorld::Impl::AddBody(Rigidbody& body) {
    return Join(bodies, freeBodies, &BodySlot::body, body);
}
void PhysicsWorld::Impl::RemoveBody(PhysicsHandle h) {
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

void PhysicsWorld::Impl::ForgetContacts(uint32_t collider) {
    std::erase_if(contacts, [collider](const Contact& k) { return k.a == collider || k.b == collider; });
}

btRigidBody* PhysicsWorld::Impl::Live(PhysicsHandle h) {
    Refresh(false);
    BodySlot* b = FindBody(h);
    return b ? b->rb.get() : nullptr;
}

// ---------------------------------------------------------------- building

uint32_t PhysicsWorld::Impl::BodyFor(const Collider& collider) const {
    for (const GameObject* g = collider.gameObject(); g; g = g->parent())
        for (const auto& comp : g->components())
            // The remembered cast of the component lookups: membership is looked for whenever a
            // body joins, across every collider's parents.
            if (auto* rb = detail::ComponentCast<Rigidbody>(comp.get())) {
                if (rb->_handle.IsNull()) continue;
                return rb->_handle.index;
            }
    return kNone;
}

void PhysicsWorld::Impl::ResolveMembership() {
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

void PhysicsWorld::Impl::RemoveOwnObject(ColliderSlot& c) {
    if (c.object && c.objectInWorld) bullet->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

void PhysicsWorld::Impl::BuildCollider(uint32_t index) {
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

void PhysicsWorld::Impl::ApplySettings(BodySlot& b) {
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

void PhysicsWorld::Impl::BuildBody(uint32_t index) {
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

void PhysicsWorld::Impl::Refresh(bool checkParents) {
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

void PhysicsWorld::Impl::WakeAll() {
    for (BodySlot& b : bodies)
        if (b.body && b.rb && !b.kinematic) b.rb->activate(true);
}

bool PhysicsWorld::Impl::ParentsChanged() const {
    for (const ColliderSlot& c : colliders)
        if (c.collider && c.collider->gameObject()->parent() != c.resolvedParent) return true;
    return false;
}

}  // namespace engine
