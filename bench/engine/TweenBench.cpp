#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
struct Mover : Component {
    float angle = 0.0f;
    float late = 0.0f;
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { late += angle; }
};

// 1,000 objects, each with an endless move tween, optionally with a behaviour (update and
// after-update) on each.
void Populate(Engine& engine, bool withBehaviours) {
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = engine.CreateGameObject("m");
        if (withBehaviours) g->AddComponent<Mover>();
        const float x = static_cast<float>(i);
        Tweens::Move(*g->transform(), {x, 5.0f, 0.0f}, 1.0f + 0.001f * x).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step(0.016f);
}

// One frame advancing 1,000 running tweens.
void BM_FrameWith1000Tweens(benchmark::State& state) {
    Engine engine;
    Populate(engine, false);
    for (auto _ : state) engine.Step(0.016f);
}
BENCHMARK(BM_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 behaviours (update and after-update) and 1,000 running tweens.
void BM_FrameWith1000BehavioursAnd1000Tweens(benchmark::State& state) {
    Engine engine;
    Populate(engine, true);
    for (auto _ : state) engine.Step(0.016f);
}
BENCHMARK(BM_FrameWith1000BehavioursAnd1000Tweens)->Unit(benchmark::kMicrosecond);

// Starting 1,000 tweens in one frame, one per object, and killing them by target the next.
void BM_Start1000TweensThenKillByTarget(benchmark::State& state) {
    Engine engine;
    std::vector<Transform*> targets;
    for (int i = 0; i < 1000; ++i) targets.push_back(engine.CreateGameObject("t")->transform());
    for (auto _ : state) {
        for (Transform* t : targets) Tweens::LookAt(*t, {0.0f, 0.0f, 10.0f}, 0.1f);
        engine.Step(0.016f);
        for (Transform* t : targets) Tweens::KillTweensOf(*t);
        engine.Step(0.016f);
    }
}
BENCHMARK(BM_Start1000TweensThenKillByTarget)->Unit(benchmark::kMicrosecond);
}  // namespace
