#pragma once
// Shared fixture of the tween tests: an engine stepped in frames of 0.1 s and one object to animate.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "tests/support/Frames.h"
#include "tests/support/VectorNear.h"

namespace engine::test {

constexpr float kDt = 0.1f;

struct TweenTest : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* obj = engine.CreateGameObject("obj");
    engine::Transform* t = obj->transform();

    void Run(float seconds) { StepFor(engine, seconds, kDt); }
};

inline void ExpectRotation(const engine::Quaternion& actual, const engine::Quaternion& expected) {
    EXPECT_LT(engine::Quaternion::Angle(actual, expected), 0.05f)
        << "euler " << actual.eulerAngles().x << " " << actual.eulerAngles().y << " "
        << actual.eulerAngles().z;
}

}  // namespace engine::test
