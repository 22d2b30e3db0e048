#include "engine/math/Plane.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The enter value is compared for misses as well as hits.
struct RaycastCase {
    const char* name;
    Ray ray;
    bool hit;
    float enter;
};

// The ground plane lifted to y = 2.
const Plane kPlane{Vector3::up() * 5.0f, Vector3(0.0f, 2.0f, 0.0f)};

TEST(PlaneTest, RaycastReportsHitParallelAndBehind) {
    // The slanted ray drops 3 units at 45 degrees, so it travels 3 * sqrt(2), about 4.2426. A
    // plane behind the origin is a miss but reports -3. Parallel rays, and a ray starting on the
    // plane, are misses with 0.
    const RaycastCase cases[] = {
        {"straight down", Ray({0.0f, 5.0f, 0.0f}, Vector3::down()), true, 3.0f},
        {"slanted", Ray({0.0f, 5.0f, 0.0f}, Vector3(1.0f, -1.0f, 0.0f)), true, 4.2426405f},
        {"from below", Ray({1.0f, -1.0f, 1.0f}, Vector3::up()), true, 3.0f},
        {"parallel", Ray({0.0f, 5.0f, 0.0f}, Vector3::right()), false, 0.0f},
        {"parallel on the plane", Ray({0.0f, 2.0f, 0.0f}, Vector3::forward()), false, 0.0f},
        {"plane behind", Ray({0.0f, 5.0f, 0.0f}, Vector3::up()), false, -3.0f},
        {"origin on the plane", Ray({0.0f, 2.0f, 0.0f}, Vector3::down()), false, 0.0f},
    };
    for (const RaycastCase& c : cases) {
        // A value that no case expects, so a Raycast that returned without writing it would fail,
        // on misses too.
        float enter = 123.0f;
        EXPECT_EQ(kPlane.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 2.0f, 1e-5f) << c.name;
        }
    }
}

TEST(PlaneTest, ThreePointsGiveTheNormalOfTheirCrossProduct) {
    // The normal is (b - a) x (c - a), here (0, 0, 1) x (1, 0, 0) = (0, 1, 0). Swapping the last
    // two points turns it round.
    const Plane p{Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 1.0f), Vector3(1.0f, 1.0f, 0.0f)};
    EXPECT_EQ(p.normal, Vector3::up());
    // The distance is minus the dot product of the normal and a point on the plane, so a plane at
    // height 1 has -1.
    EXPECT_FLOAT_EQ(p.distance, -1.0f);
    const Plane q{Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 1.0f)};
    EXPECT_EQ(q.normal, Vector3::down());
}

TEST(PlaneTest, DistanceSideAndClosestPointAgree) {
    EXPECT_FLOAT_EQ(kPlane.GetDistanceToPoint({3.0f, 7.0f, -1.0f}), 5.0f);
    EXPECT_FLOAT_EQ(kPlane.GetDistanceToPoint({3.0f, -1.0f, -1.0f}), -3.0f);
    EXPECT_TRUE(kPlane.GetSide({0.0f, 2.5f, 0.0f}));
    EXPECT_FALSE(kPlane.GetSide({0.0f, 1.5f, 0.0f}));
    EXPECT_EQ(kPlane.ClosestPointOnPlane({3.0f, 7.0f, -1.0f}), Vector3(3.0f, 2.0f, -1.0f));
    const Plane flipped = kPlane.flipped();
    EXPECT_FALSE(flipped.GetSide({0.0f, 2.5f, 0.0f}));
    // Flipping negates normal and distance together: the plane stays in place while sides and
    // signs swap.
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint({3.0f, 7.0f, -1.0f}), -5.0f);
    // The normal is brought to unit length on construction; without that, distances would come out
    // scaled by 4.
    EXPECT_EQ(Plane(Vector3(0.0f, 0.0f, 4.0f), 2.0f).normal, Vector3::forward());
}

TEST(PlaneTest, RayNormalisesItsDirection) {
    const Ray ray{Vector3::zero(), Vector3(0.0f, 0.0f, 10.0f)};
    EXPECT_EQ(ray.direction, Vector3::forward());
    // With a unit direction, the parameter is a length: 2.5 units and not 25.
    EXPECT_EQ(ray.GetPoint(2.5f), Vector3(0.0f, 0.0f, 2.5f));
}

}  // namespace
