#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0.0f;
    float late = 0.0f;
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { late += angle; }
};

struct Payload : Component {
    int value = 3;
    Ref<GameObject> sibling;
};

// One frame of 1,000 behaviours, each with an update and an after-update step.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) engine.CreateGameObject("s")->AddComponent<Spinner>();
    engine.Step(0.02f);
    for (auto _ : state) engine.Step(0.02f);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Clone a 10-object template into the scene and destroy it again (end of frame).
void BM_CloneAndDestroy10ObjectTemplate(benchmark::State& state) {
    Engine engine;
    auto tpl = engine.CreateTemplate("tpl");
    GameObject* parent = tpl.get();
    for (int i = 0; i < 9; ++i) {
        GameObject* child = engine.CreateGameObject("c" + std::to_string(i), parent);
        child->AddComponent<Payload>()->sibling = parent;
        if (i % 3 == 2) parent = child;
    }
    for (auto _ : state) {
        GameObject* clone = engine.Instantiate(*tpl);
        engine.Destroy(clone);
        engine.Step(0.02f);
    }
}
BENCHMARK(BM_CloneAndDestroy10ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Schedule 10,000 delayed callbacks and run frames until all have fired.
void BM_Schedule10000DelayedCallbacks(benchmark::State& state) {
    Engine engine;
    auto* owner = engine.CreateGameObject("o")->AddComponent<Payload>();
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) owner->InvokeAfter(0.0f, [&fired] { ++fired; });
        engine.Step(0.02f);
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_Schedule10000DelayedCallbacks)->Unit(benchmark::kMicrosecond);
}  // namespace
