#pragma once
// Component-wise closeness of vectors.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine::test {

// Each component within `tolerance` of the expected one; `what` names the case in a failure.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f,
                       std::string_view what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Each component equal to the expected one within four units in the last place.
inline void ExpectFloatEq(Vector3 actual, Vector3 expected, std::string_view what = {}) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

}  // namespace engine::test
