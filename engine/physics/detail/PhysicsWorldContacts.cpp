/*
 * Runs one fixed physics step and turns Bullet's contact points into enter, stay and exit
 * callbacks. Step sends transforms to Bullet, simulates, reads poses back, then gathers touching
 * pairs, compares them with the previous step's and delivers the differences. The pair rules at
 * the top decide which objects Bullet may test against each other. Contacts name colliders by slot
 * index and generation, and both are checked again before each call, because a receiver may remove
 * colliders while callbacks are still being delivered.
 */
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

// ---------------------------------------------------------------- pair rules

PhysicsWorld::Impl::Side PhysicsWorld::Impl::SideOf(const btCollisionObject* o) const {
    Side s;
    const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
    if (o->getUserIndex2() == kBodyObject) {
        const BodySlot& b = bodies[index];
        s.body = index;
        s.dynamic = !b.kinematic;
        // A compound keeps layer -1, which LayersCollide lets through; its layers are compared per
        // child in ChildShapesAllowed.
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

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const Side sa = SideOf(a);
    const Side sb = SideOf(b);
    // Static colliders all have body kNone, so equal bodies count as the same one only when there
    // is a body.
    if (sa.body != kNone && sa.body == sb.body) return false;
    if (!LayersCollide(sa.layer, sb.layer)) return false;
    // A trigger pair needs a body on at least one side, and a kinematic one is enough. Solids need
    // a dynamic side, so kinematic against static or kinematic gives no contact.
    if (sa.trigger || sb.trigger) return sa.body != kNone || sb.body != kNone;
    return sa.dynamic || sb.dynamic;
}

bool PhysicsWorld::Impl::ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* impl = static_cast<Impl*>(s0->getUserPointer());
    if (!impl || impl != s1->getUserPointer()) return true;
    const int a = s0->getUserIndex();
    const int b = s1->getUserIndex();
    if (a < 0 || b < 0) return true;
    // A shape can carry the index of a slot that is now free; without this test the layer lookup
    // would go through a null collider.
    if (!impl->colliders[static_cast<size_t>(a)].collider ||
        !impl->colliders[static_cast<size_t>(b)].collider)
        return true;
    return impl->LayersCollide(impl->colliders[static_cast<size_t>(a)].collider->gameObject()->layer(),
                               impl->colliders[static_cast<size_t>(b)].collider->gameObject()->layer());
}

// ---------------------------------------------------------------- contacts

uint32_t PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
    if (o->getUserIndex2() == kColliderObject) return index;
    const BodySlot& b = bodies[index];
    if (b.direct) return b.parts[0];
    // Relies on parts being in the order of the compound's children. An index outside them gives
    // kNone, and GatherContacts drops that point.
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.parts.size()) return kNone;
    return b.parts[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::Impl::GatherContacts() {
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
            // Distance is negative when shapes overlap. A gap of 0.005 still counts as touching
            // for two solids (limit 0.01), but a trigger needs a gap of zero or less.
            if (distance > (trigger ? 0.0f : kContactOffset)) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
            // Ordering by serial gives a pair the same key whichever way round Bullet lists it.
            // The normal flips with the swap, so it keeps pointing towards side a.
            if (colliders[a].serial > colliders[b].serial) {
                std::swap(a, b);
                normal = -normal;
            }
            Contact k{colliders[a].serial,     colliders[b].serial,     a,      b,
                      colliders[a].generation, colliders[b].generation, trigger};
            // For now this indexes foundPoints, one entry per point; the merge below replaces it
            // with an index into points.
            k.firstPoint = static_cast<uint32_t>(foundPoints.size());
            foundPoints.push_back(
                {FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), normal, distance});
            found.push_back(k);
        }
    }
    // Brings all points of a pair together, even from several manifolds; being stable, it keeps
    // their order within the pair.
    std::stable_sort(found.begin(), found.end(),
                     [](const Contact& x, const Contact& y) { return x.KeyLess(y); });
    current.clear();
    points.clear();
    // Folds each run of equal keys into one contact with its points side by side. If pair X found
    // points 0 and 2 and pair Y point 1, points becomes 0, 2, 1: X gets first 0, count 2, and Y
    // gets first 2, count 1. Triggers keep a count of zero.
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

void PhysicsWorld::Impl::DiffContacts() {
    callbacks.clear();
    // Each of the six passes is a merge walk over two lists sorted by key, picking out one kind
    // and phase. With last step's pairs P, Q and this step's Q, R, the result is R enter, Q stay,
    // P exit. The trigger flag is part of the key, so a pair that changes kind shows up as an exit
    // and an enter.
    for (bool trigger : {true, false})
        for (Phase phase : {Phase::Enter, Phase::Stay, Phase::Exit}) {
            size_t i = 0, j = 0;
            while (i < contacts.size() || j < current.size()) {
                if (j == current.size() || (i < contacts.size() && contacts[i].KeyLess(current[j]))) {
                    if (phase == Phase::Exit && contacts[i].trigger == trigger) {
                        callbacks.push_back({Phase::Exit, contacts[i]});
                        // The old contact's point range refers to the previous step's array, which
                        // Step replaces before delivery.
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

void PhysicsWorld::Impl::RefreshReceivers(ReceiverCache& cache, const GameObject& object) {
    const auto& comps = object.components();
    // Hashes the component addresses in order, so the dynamic_casts below run only after the list
    // has changed. The initial count of -1 forces the first fill.
    uintptr_t fingerprint = 0;
    for (const auto& c : comps) fingerprint = fingerprint * 31u + reinterpret_cast<uintptr_t>(c.get());
    if (cache.count == comps.size() && cache.fingerprint == fingerprint) return;
    cache.count = comps.size();
    cache.fingerprint = fingerprint;
    cache.receivers.clear();
    for (const auto& c : comps)
        if (auto* r = dynamic_cast<ContactReceiver*>(c.get())) cache.receivers.emplace_back(c.get(), r);
}

void PhysicsWorld::Impl::CollectTargets(ReceiverCache& cache, const GameObject& object) {
    RefreshReceivers(cache, object);
    for (const auto& [component, receiver] : cache.receivers) targets.push_back({component, receiver});
}

void PhysicsWorld::Impl::TriggerTargets(uint32_t side) {
    ColliderSlot& c = colliders[side];
    GameObject* own = c.collider->gameObject();
    GameObject* bodyObject = c.body != kNone ? bodies[c.body].body->gameObject() : nullptr;
    // A solid that belongs to a body reports only to the body's object. A trigger on a child
    // object reports to both the child and the body; when the two are the same object, the test
    // below stops it being called twice.
    const bool ownReceives = c.trigger || !bodyObject;
    if (ownReceives) CollectTargets(c.receivers, *own);
    if (bodyObject && !(ownReceives && bodyObject == own))
        CollectTargets(bodies[c.body].receivers, *bodyObject);
}

void PhysicsWorld::Impl::CollisionTargets(uint32_t side) {
    ColliderSlot& c = colliders[side];
    if (c.body != kNone)
        CollectTargets(bodies[c.body].receivers, *bodies[c.body].body->gameObject());
    else
        CollectTargets(c.receivers, *c.collider->gameObject());
}

template <class Fn>
void PhysicsWorld::Impl::CallTargets(size_t first, const Contact& k, Fn&& fn) {
    for (size_t i = first; i < targets.size(); ++i) {
        // Checked before each call, since the previous receiver may have destroyed this component,
        // removed a collider of the pair or deactivated the object.
        Component* comp = targets[i].component.get();
        if (!comp || !StillPaired(k) || !comp->gameObject()->activeInHierarchy()) continue;
        fn(*targets[i].receiver);
    }
}

void PhysicsWorld::Impl::DeliverTrigger(const PendingCallback& cb) {
    const Contact& k = cb.contact;
    for (int side = 0; side < 2 && StillPaired(k); ++side) {
        const uint32_t self = side == 0 ? k.a : k.b;
        const uint32_t other = side == 0 ? k.b : k.a;
        targets.clear();
        TriggerTargets(self);
        // This raw pointer stays usable because CallTargets confirms the pair before each receiver
        // runs.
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

void PhysicsWorld::Impl::DeliverCollision(const PendingCallback& cb) {
    const Contact& k = cb.contact;
    for (int side = 0; side < 2 && StillPaired(k); ++side) {
        const uint32_t self = side == 0 ? k.a : k.b;
        const uint32_t other = side == 0 ? k.b : k.a;
        targets.clear();
        CollisionTargets(self);
        if (targets.empty()) continue;
        Collider* selfCollider = colliders[self].collider;
        Collider* otherCollider = colliders[other].collider;
        // One member is refilled for each side, so its contact list keeps its capacity between
        // deliveries.
        collision.collider = otherCollider;
        collision.rigidbody = colliders[other].body != kNone ? bodies[colliders[other].body].body : nullptr;
        collision.gameObject = otherCollider->gameObject();
        collision.contacts.clear();
        // Stored normals point towards side a, so negating them for side b makes each receiver see
        // normals pointing towards itself. An exit has no points and leaves the list empty.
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

void PhysicsWorld::Impl::Step() {
    // Builds pending joins, changes and reparenting first, so the transforms are pushed to
    // up-to-date bodies.
    Refresh(true);
    PushTransforms();
    // With zero substeps Bullet advances by the whole delta in a single step, without accumulating
    // or interpolating time.
    bullet->stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    // Done before any callback, so receivers see the poses after the step.
    PullTransforms();
    // The broad phase still holds the poses from before the step; the next query updates it.
    aabbsStale = true;
    GatherContacts();
    DiffContacts();
    // The points of this step's contacts stay put while callbacks run (they may step nothing).
    std::swap(contactPoints, points);
    for (size_t i = 0; i < callbacks.size(); ++i) {
        // Copied, so delivery does not depend on the vector's storage while receivers run. Pairs
        // that have lost a collider are skipped, exits included.
        const PendingCallback cb = callbacks[i];
        if (!StillPaired(cb.contact)) continue;
        if (cb.contact.trigger)
            DeliverTrigger(cb);
        else
            DeliverCollision(cb);
    }
}

}  // namespace engine
