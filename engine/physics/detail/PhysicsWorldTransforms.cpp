#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::PushTransforms() {
    PushBodies();
    FindMovedColliders();
    PlaceMovedColliders();
    Refresh();
}

void PhysicsWorld::Impl::PushBodies() {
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
}

void PhysicsWorld::Impl::FindMovedColliders() {
    movedColliders.clear();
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
        const bool placed = stamp == c.stamp && centred;
        if (!placed && (!(AbsScale(t) == c.builtScale) || !(c.collider->center() == c.builtCenter))) {
            c.dirty = true;
            anyDirty = true;
            continue;
        }
        if (!placed) movedColliders.push_back(i);
        c.stamp = stamp;
        c.settled = true;
        c.settledParent = parent;
        c.settledParentStamp = parentStamp;
        c.settledVersion = t.localVersion();
        c.settledPosition = t.localPosition();
        c.settledRotation = t.localRotation();
        c.settledScale = t.localScale();
    }
}

// Nothing here writes a transform, so what the search above found still holds.
void PhysicsWorld::Impl::PlaceMovedColliders() {
    for (uint32_t i : movedColliders) {
        ColliderSlot& c = colliders[i];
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
    }
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderSlot& c) {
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

void PhysicsWorld::Impl::PullTransforms() {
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

}  // namespace engine
