#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Counts what it hears, so delivering the callbacks is part of the measure.
struct Counter : Component, ContactReceiver {
    int calls = 0;
    void OnCollisionStay(const Collision&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
};

// 100 dynamic bodies (boxes and capsules on a 10 x 10 grid) resting on the ground, and 20 trigger
// zones each overlapping a handful of them. Returns the bodies.
std::vector<Rigidbody*> BuildFight(Engine& engine) {
    std::vector<Rigidbody*> bodies;
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    for (int i = 0; i < 100; ++i) {
        GameObject* g = engine.CreateGameObject("Body");
        g->transform()->SetPosition({(i % 10) * 2.0f - 9.0f, 0.5f, (i / 10) * 2.0f - 9.0f});
        g->AddComponent<Counter>();
        bodies.push_back(g->AddComponent<Rigidbody>());
        bodies.back()->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                                      RigidbodyConstraints::FreezeRotationZ);
        if (i % 2)
            g->AddComponent<BoxCollider>();
        else
            g->AddComponent<CapsuleCollider>()->SetHeight(1.0f);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* zone = engine.CreateGameObject("Zone");
        zone->transform()->SetPosition({(i % 5) * 4.0f - 8.0f, 0.5f, (i / 5) * 4.0f - 6.0f});
        zone->AddComponent<Counter>();
        auto* sphere = zone->AddComponent<SphereCollider>();
        sphere->SetRadius(1.5f);
        sphere->SetIsTrigger(true);
    }
    // Let everything settle into resting contact.
    engine.RunFrames(50, Time::kFixedDeltaTime);
    return bodies;
}

// One fixed step of the world: sync, simulation, contact callbacks. Nothing moves the bodies, so
// after two seconds they sleep: this is a world at rest that still reports every contact.
void BM_PhysicsStep100BodiesAnd20Triggers(benchmark::State& state) {
    Engine engine;
    BuildFight(engine);
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    for (auto _ : state) world.OnFixedStep();
}
BENCHMARK(BM_PhysicsStep100BodiesAnd20Triggers)->Unit(benchmark::kMicrosecond);

// The same arena with every body driven each step, as a fight drives its fighters: nothing can fall
// asleep, so every pair is tested, solved and reported on every step.
void BM_PhysicsStep100MovingBodiesAnd20Triggers(benchmark::State& state) {
    Engine engine;
    const std::vector<Rigidbody*> bodies = BuildFight(engine);
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float a = 0.05f * static_cast<float>(step) + static_cast<float>(i);
            const Vector3 v = bodies[i]->velocity();
            bodies[i]->SetVelocity({2.0f * std::cos(a), v.y, 2.0f * std::sin(a)});
        }
        world.OnFixedStep();
    }
}
BENCHMARK(BM_PhysicsStep100MovingBodiesAnd20Triggers)->Unit(benchmark::kMicrosecond);

// 1,000 ray casts (nearest hit) against 200 colliders scattered over a 40 x 40 area.
void BM_1000RaycastsAgainst200Colliders(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = engine.CreateGameObject("Target");
        g->transform()->SetPosition({engine.random().Range(-20.0f, 20.0f), engine.random().Range(0.0f, 3.0f),
                                     engine.random().Range(-20.0f, 20.0f)});
        g->transform()->SetRotation(engine.random().Rotation());
        switch (i % 3) {
            case 0:
                g->AddComponent<BoxCollider>();
                break;
            case 1:
                g->AddComponent<SphereCollider>();
                break;
            default:
                g->AddComponent<CapsuleCollider>();
                break;
        }
    }
    engine.Step(Time::kFixedDeltaTime);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const Vector3 origin{engine.random().Range(-25.0f, 25.0f), 10.0f,
                             engine.random().Range(-25.0f, 25.0f)};
        const Vector3 target{engine.random().Range(-20.0f, 20.0f), 0.0f,
                             engine.random().Range(-20.0f, 20.0f)};
        rays.emplace_back(origin, target - origin);
    }
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& ray : rays) hits += world.Raycast(ray, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_1000RaycastsAgainst200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
