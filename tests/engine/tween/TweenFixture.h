#pragma once
// Shared fixture of the tween tests: an engine stepped in frames of 0.1 s and one object to animate.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

constexpr float kDt = 0.1f;

struct TweenTest : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* obj = engine.CreateGameObject("obj");
    engine::Transform* t = obj->transform();

    // Runs whole frames of kDt covering `seconds`.
    void Run(float seconds) {
        const long frames = std::lround(seconds / kDt);
        for (long i = 0; i < frames; ++i) engine.Step(kDt);
    }
};

inline void ExpectVector(const engine::Vector3& actual, const engine::Vector3& expected,
                         float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectRotation(const engine::Quaternion& actual, const engine::Quaternion& expected) {
    EXPECT_LT(engine::Quaternion::Angle(actual, expected), 0.05f)
        << "euler " << actual.eulerAngles().x << " " << actual.eulerAngles().y << " "
        << actual.eulerAngles().z;
}

}  // namespace tween_test
