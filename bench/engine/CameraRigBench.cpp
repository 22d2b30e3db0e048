#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Circler : Component {
    float angle = 0.0f;
    void Update() override {
        angle += 0.05f;
        transform()->SetPosition({std::cos(angle) * 5.0f, 0.0f, std::sin(angle) * 5.0f});
    }
};

}  // namespace

// One frame of the fight rig in mid-blend: a board camera and a player camera with a damped follow
// body, a look-at and noise, the brain blending from one to the other.
void BM_FrameOfTheRigBlending(benchmark::State& state) {
    Engine engine;
    GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject->AddComponent<Camera>();
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    // Long enough that every measured frame is mid-blend.
    brain->defaultBlend.time = 1.0e6f;
    GameObject* target = engine.CreateGameObject("Player");
    target->AddComponent<Circler>();
    GameObject* board = engine.CreateGameObject("VcamBoard");
    board->transform()->SetPosition({0, 12, -4});
    board->AddComponent<VirtualCamera>()->SetPriority(10);
    GameObject* follow = engine.CreateGameObject("VcamPlayer");
    auto* player = follow->AddComponent<VirtualCamera>();
    player->SetPriority(5);
    player->follow = target->transform();
    player->lookAt = target->transform();
    follow->AddComponent<FollowBody>()->offset = {0, 6, -8};
    follow->AddComponent<CameraNoise>()->amplitudeGain = 2.5f;
    engine.Step(0.016f);
    player->SetPriority(20);
    engine.Step(0.016f);
    if (!brain->isBlending()) state.SkipWithError("the rig is not blending");
    for (auto _ : state) engine.Step(0.016f);
}
BENCHMARK(BM_FrameOfTheRigBlending)->Unit(benchmark::kMicrosecond);
