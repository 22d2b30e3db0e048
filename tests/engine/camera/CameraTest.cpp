/*
 * Checks the camera's conversions between world, viewport and pixel coordinates, its rays and
 * matrices, and how the cameras in an engine are found and ordered. The fixture gives a test its
 * own engine and builds cameras in it; a test then compares results with hand-computed points or
 * with the inverse conversion. Screen points have their origin at the bottom left and carry the
 * depth along the view in z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/Plane.h"
#include "tests/support/VectorNear.h"

using namespace engine;

namespace {

using test::ExpectNear;

struct CameraFixture : ::testing::Test {
    Engine engine;
    // The default tag is the one Camera::main looks for, so a test that wants a camera passed over
    // has to change the tag, the enabled flag or the active state.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, std::string tag = "MainCamera") {
        GameObject* go = engine.CreateGameObject("camera");
        go->SetTag(std::move(tag));
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraFixture, HeadlessScreenIsThePortraitReference) {
    Camera* cam = MakeCamera({}, {});
    EXPECT_EQ(cam->pixelWidth(), 1248);
    EXPECT_EQ(cam->pixelHeight(), 2688);
    EXPECT_FLOAT_EQ(cam->aspect(), 1248.0f / 2688.0f);
}

TEST_F(CameraFixture, RayThroughTheScreenCentreRunsAlongForward) {
    const Vector3 angles[] = {{0, 0, 0}, {50, 0, 0}, {30, 120, 0}, {-10, 200, 15}};
    for (const Vector3& euler : angles) {
        Camera* cam = MakeCamera({3, 10, -7}, euler);
        // The centre pixel is (624, 1344). The ray starts on the near plane, not at the camera's
        // position, hence the shift by nearClipPlane below.
        Ray ray = cam->ScreenPointToRay({1248 / 2.0f, 2688 / 2.0f});
        const Vector3 forward = cam->transform()->forward();
        ExpectNear(ray.direction, forward, 1e-3f);
        ExpectNear(ray.origin, Vector3(3, 10, -7) + forward * cam->nearClipPlane, 1e-3f);
    }
}

TEST_F(CameraFixture, KnownPointsProjectToKnownPixels) {
    engine.screen().width = 1000;
    engine.screen().height = 1000;
    Camera* cam = MakeCamera({}, {});
    cam->fieldOfView = 90.0f;  // at distance 1 the view spans -1..1 both ways
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // At depth d the view reaches d to each side, so pixel = 500 + 500 * offset / d: the point (4,
    // 0, 8) gives 500 + 500 * 4 / 8 = 750.
    const Case cases[] = {
        {{0, 0, 5}, {500, 500, 5}},        {{1, 0, 1}, {1000, 500, 1}}, {{-2, 2, 2}, {0, 1000, 2}},
        {{0.5f, -0.5f, 1}, {750, 250, 1}}, {{4, 0, 8}, {750, 500, 8}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    }
    // A screen corner's ray meets the plane z = 3 at the corner of the view there.
    Ray corner = cam->ScreenPointToRay({0, 0});
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::back(), Vector3(0, 0, 3)).Raycast(corner, enter));
    ExpectNear(corner.GetPoint(enter), {-3, -3, 3}, 1e-3f);
}

TEST_F(CameraFixture, WorldPointsProjectBackToTheirScreenPoints) {
    Camera* cam = MakeCamera({2, 12, -9}, {55, 20, 0});
    const Vector3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 0, 10}, {1, 7, -2}};
    for (const Vector3& p : points) {
        Vector3 screen = cam->WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.0f);
        ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
        // The ray through that screen point passes through the world point.
        Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        const Vector3 toPoint = p - ray.origin;
        ExpectNear(ray.direction, toPoint.normalized(), 1e-3f);
    }
}

TEST_F(CameraFixture, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = MakeCamera({}, {});
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -4}).z, 0.0f);
    // A point in the camera's own plane has depth 0, which a perspective divide can't take; only
    // finite results are asked for, not a certain value.
    Vector3 inPlane = cam->WorldToViewportPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST_F(CameraFixture, OrthographicRaysAreParallelAndOffsetOnThePlane) {
    engine.screen().width = 1000;
    engine.screen().height = 2000;
    Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;  // 8 units tall, 4 wide
    Ray centre = cam->ScreenPointToRay({500, 1000});
    Ray corner = cam->ScreenPointToRay({1000, 2000});
    ExpectNear(centre.direction, Vector3::down(), 1e-3f);
    ExpectNear(corner.direction, Vector3::down(), 1e-3f);
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::up(), Vector3::zero()).Raycast(corner, enter));
    // Screen up is world +z for a camera pitched down from facing +z.
    ExpectNear(corner.GetPoint(enter), {2, 0, 4}, 1e-3f);
    // The corner is 2 right and 4 up from the centre, half of the 4 by 8 view, and the ground lies
    // 10 below the camera, which is the depth.
    ExpectNear(cam->WorldToScreenPoint({2, 0, 4}), {1000, 2000, 10}, 1e-3f);
}

TEST_F(CameraFixture, MatricesAgreeWithTheConversions) {
    Camera* cam = MakeCamera({1, 5, -4}, {35, -25, 0});
    const Vector3 p(2, 1, 6);
    // The world-to-camera matrix applies first. MultiplyPoint has to divide by w for the
    // perspective result to land in -1..1, which the lines below map to the viewport's 0..1.
    const Vector3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(p);
    const Vector3 viewport = cam->WorldToViewportPoint(p);
    EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
}

TEST_F(CameraFixture, ADegenerateScreenGivesFiniteRays) {
    // Width over height would be 0 / 0 here.
    engine.screen().width = 0;
    engine.screen().height = 0;
    Camera* cam = MakeCamera({}, {});
    Ray ray = cam->ScreenPointToRay({0, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y));
}

TEST_F(CameraFixture, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    // Each camera but the last fails just one of the conditions: the disabled and the inactive one
    // both carry the right tag.
    Camera* untagged = MakeCamera({}, {}, "Untagged");
    Camera* disabled = MakeCamera({}, {});
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera({}, {});
    inactive->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera* main = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(engine), main);
    (void)untagged;
}

TEST_F(CameraFixture, AllCamerasAreOrderedByDepth) {
    Camera* a = MakeCamera({}, {});
    Camera* b = MakeCamera({}, {});
    Camera* c = MakeCamera({}, {});
    // a and c tie at 5, so the expected list also fixes that equal depths keep the order of
    // creation.
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    EXPECT_EQ(Camera::allCameras(engine), (std::vector<Camera*>{b, a, c}));
}
