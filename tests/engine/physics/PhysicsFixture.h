/*
 * Gives the physics tests a small engine of their own and a record of what the contacts report.
 * Each object made through the fixture carries a ContactJournal that writes to the fixture's one
 * journal, so entries from different objects keep their order of arrival. The helpers build on one
 * another: Ball and Ground call Object and then add a collider and, if needed, a body. A test sets
 * up its objects, calls Step to let the physics run, then compares the journal or reads the
 * components.
 */
#pragma once
// An engine stepped one fixed step at a time, with helpers that make bodies and colliders, and a
// component that journals every contact callback its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

using Journal = std::vector<std::string>;

// Journals "Object:Callback(OtherObject)"; the hooks run inside the callback, after the entry.
class ContactJournal : public engine::Component, public engine::ContactReceiver {
public:
    // Points to a list owned by someone else. While it is null no text is written, but collisions
    // are still stored.
    Journal* journal = nullptr;
    std::function<void(engine::Collider&)> onTriggerEnter;
    std::function<void(const engine::Collision&)> onCollisionEnter;
    // Copies of the enter, stay and exit collisions in order of arrival, kept so that a test can
    // look at contacts after the step. Trigger callbacks are not stored here.
    std::vector<engine::Collision> collisions;

    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c);
        // Calling an empty std::function throws, so the hook runs only if a test has set one.
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(const char* what, const engine::Collision& c) {
        collisions.push_back(c);
        // An empty reference to the other object is written as "?".
        Note(what, c.gameObject ? c.gameObject->name() : std::string("?"));
    }
    void Note(const char* what, engine::Collider& other) { Note(what, other.gameObject()->name()); }
    void Note(const char* what, const std::string& other) {
        // Gives entries such as "Ball:CollisionEnter(Ground)". The tests compare these strings
        // literally, so a change of format breaks their expected lists.
        if (journal) journal->push_back(gameObject()->name() + ":" + what + "(" + other + ")");
    }
};

// Static stands for a collider without any Rigidbody, not for a kind of body.
enum class BodyKind { Static, Kinematic, Dynamic };

class PhysicsFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    Journal journal;

    engine::PhysicsWorld& world() { return engine.GetSystem<engine::PhysicsWorld>(); }
    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        // Runs separate frames and not one long one, so Update is called between the fixed steps.
        for (int i = 0; i < steps; ++i) engine.Step(engine::Time::kFixedDeltaTime);
    }
    // Entries made by the block only.
    Journal During(const std::function<void()>& block) {
        // Drops whatever was recorded before. The entries of the block also stay in the journal
        // after the copy is returned.
        journal.clear();
        block();
        return journal;
    }

    engine::GameObject* Object(const std::string& name, engine::Vector3 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* g = engine.CreateGameObject(name, parent);
        // The position is in world space even under a parent: a child placed at y = 0.5 below a
        // parent at y = 0.5 ends at 0.5, not at 1.
        g->transform()->SetPosition(position);
        g->AddComponent<ContactJournal>()->journal = &journal;
        return g;
    }
    // Not to be called with Static: only Kinematic is tested for, so that would give a dynamic
    // body. Gravity is off unless asked for, which leaves a body with just the motion a test gives
    // it.
    engine::Rigidbody* AddBody(engine::GameObject* g, BodyKind kind, bool gravity = false) {
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(kind == BodyKind::Kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
    engine::SphereCollider* AddSphere(engine::GameObject* g, float radius, bool trigger = false) {
        auto* s = g->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        return s;
    }
    engine::BoxCollider* AddBox(engine::GameObject* g, engine::Vector3 size, bool trigger = false) {
        auto* b = g->AddComponent<engine::BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    // A sphere of radius 0.5, with a body of `kind` unless static.
    engine::GameObject* Ball(const std::string& name, engine::Vector3 position, BodyKind kind,
                             bool trigger = false) {
        engine::GameObject* g = Object(name, position);
        if (kind != BodyKind::Static) AddBody(g, kind);
        AddSphere(g, 0.5f, trigger);
        return g;
    }
    // A static slab 20 x 1 x 20 whose top is at y = 0.
    engine::GameObject* Ground(const std::string& name = "Ground") {
        engine::GameObject* g = Object(name, {0.0f, -0.5f, 0.0f});
        AddBox(g, {20.0f, 1.0f, 20.0f});
        return g;
    }
};

}  // namespace engine::test
