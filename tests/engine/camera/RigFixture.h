#pragma once
// A real camera with a brain and helpers to make virtual cameras, stepped in frames of 0.1 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "tests/support/VectorNear.h"

namespace engine::test {

constexpr float kDt = 0.1f;

struct RigTest : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    engine::CameraBrain* brain = cameraObject->AddComponent<engine::CameraBrain>();

    // A virtual camera standing at `position`, looking along +z.
    engine::VirtualCamera* MakeVcam(const std::string& name, int priority, engine::Vector3 position) {
        engine::GameObject* g = engine.CreateGameObject(name);
        g->transform()->SetPosition(position);
        auto* vcam = g->AddComponent<engine::VirtualCamera>();
        vcam->SetPriority(priority);
        return vcam;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kDt);
    }
    engine::Vector3 cameraPosition() const { return cameraObject->transform()->position(); }
};

// Where a 2 s ease-in-out blend from x = 0 to x = 10 stands after t seconds.
inline float EasedX(float t) {
    const float u = t / 2.0f;
    return 10.0f * u * u * (3.0f - 2.0f * u);
}

}  // namespace engine::test
