/*
 * Checks how the brain picks a live virtual camera and blends the real camera from one to the
 * next, and how follow, look-at and noise shape the result. Tests set up cameras through RigTest,
 * change a priority or a target, step whole frames and compare the outcome with a computed value.
 * The frame that notices a switch starts the blend at time 0, so n frames of blending take n + 1
 * frames. Many tests also run a frame before the change, since the first choice cuts and the first
 * follow placement snaps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RigFixture.h"
#include "tests/support/Frames.h"

using namespace engine;
using namespace engine::test;

TEST_F(RigTest, TheLiveCameraWithTheHighestPriorityDrivesTheCameraFromTheFirstFrame) {
    MakeVcam("Low", 5, {1, 0, 0});
    VirtualCamera* high = MakeVcam("High", 20, {2, 0, 0});
    MakeVcam("Mid", 10, {3, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    EXPECT_FALSE(brain->isBlending()) << "the first choice cuts";
    ExpectNear(cameraPosition(), {2, 0, 0});
}

TEST_F(RigTest, AmongEqualPrioritiesTheLatestActivationOrPriorityChangeWins) {
    brain->defaultBlend.style = BlendStyle::Cut;
    VirtualCamera* a = MakeVcam("A", 10, {1, 0, 0});
    VirtualCamera* b = MakeVcam("B", 10, {2, 0, 0});
    struct Step {
        const char* what;
        void (*act)(VirtualCamera* a, VirtualCamera* b);
        const char* expected;
    };
    // The steps build on each other, each starting from the state the one before left. Where both
    // cameras are live at priority 10 when the frame runs, the more recent activation or priority
    // change decides.
    const Step steps[] = {
        {"made later", nullptr, "B"},
        {"A re-activated",
         [](VirtualCamera* a, VirtualCamera*) {
             // Off and on within one frame still counts as an activation, so no frame is needed
             // between the two calls.
             a->gameObject()->SetActive(false);
             a->gameObject()->SetActive(true);
         },
         "A"},
        {"B re-enabled",
         [](VirtualCamera*, VirtualCamera* b) {
             b->SetEnabled(false);
             b->SetEnabled(true);
         },
         "B"},
        {"A re-prioritised to the same level",
         [](VirtualCamera* a, VirtualCamera*) {
             a->SetPriority(3);
             a->SetPriority(10);
         },
         "A"},
        {"setting B's unchanged priority is no change",
         [](VirtualCamera*, VirtualCamera* b) { b->SetPriority(10); }, "A"},
        {"A disabled leaves B", [](VirtualCamera* a, VirtualCamera*) { a->SetEnabled(false); }, "B"},
        {"B higher",
         [](VirtualCamera* a, VirtualCamera* b) {
             a->SetEnabled(true);
             b->SetPriority(11);
         },
         "B"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.act) s.act(a, b);
        Frames(1);
        ASSERT_NE(brain->activeVirtualCamera(), nullptr);
        EXPECT_EQ(brain->activeVirtualCamera()->gameObject()->name(), s.expected);
    }
}

TEST_F(RigTest, WithNoLiveCameraTheCameraStaysWhereItIs) {
    VirtualCamera* only = MakeVcam("Only", 10, {4, 0, 0});
    Frames(1);
    only->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(cameraPosition(), {4, 0, 0});
    // A camera going live later blends in from there.
    VirtualCamera* next = MakeVcam("Next", 10, {14, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), next);
    EXPECT_TRUE(brain->isBlending());
    ExpectNear(cameraPosition(), {4, 0, 0});
    Frames(10);
    ExpectNear(cameraPosition(), {4 + EasedX(1.0f), 0, 0});
}

TEST_F(RigTest, ASwitchBlendsOverTwoSecondsWithAnEaseInOut) {
    MakeVcam("Board", 10, {0, 0, 0});
    VirtualCamera* player = MakeVcam("Player", 5, {10, 0, 0});
    Frames(1);
    player->SetPriority(20);
    Frames(1);  // the switch: the blend starts where the camera is
    ASSERT_TRUE(brain->isBlending());
    ExpectNear(cameraPosition(), {0, 0, 0});
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        ExpectNear(cameraPosition(), {EasedX(frame * kDt), 0, 0}, 2e-4f);
    }
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cameraPosition(), {10, 0, 0});
}

TEST_F(RigTest, TheBlendIsSettable) {
    struct Case {
        BlendDefinition blend;
        float xAfterHalfASecond;
    };
    // Half a second is 0.5 / 4 = 0.125 of the third blend, hence 1.25. A cut disregards its time
    // of 2, and a time of 0 acts as a cut whatever the style.
    const Case cases[] = {{{BlendStyle::Linear, 1.0f}, 5.0f},
                          {{BlendStyle::EaseInOut, 1.0f}, 5.0f},
                          {{BlendStyle::Linear, 4.0f}, 1.25f},
                          {{BlendStyle::Cut, 2.0f}, 10.0f},
                          {{BlendStyle::EaseInOut, 0.0f}, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend.time);
        brain->defaultBlend = c.blend;
        VirtualCamera* from = MakeVcam("From", 50, {0, 0, 0});
        // Any blend into it from the previous case is over.
        Frames(50);
        VirtualCamera* to = MakeVcam("To", 60, {10, 0, 0});
        Frames(6);
        EXPECT_NEAR(cameraPosition().x, c.xAfterHalfASecond, 1e-4f);
        // Both cameras must go, or the old To at priority 60 would compete with the next case's
        // pair.
        engine.DestroyImmediate(from->gameObject());
        engine.DestroyImmediate(to->gameObject());
    }
}

TEST_F(RigTest, GoingBackToTheCameraBeingLeftRetracesThePathInTheTimeAlreadySpent) {
    VirtualCamera* board = MakeVcam("Board", 10, {0, 0, 0});
    VirtualCamera* player = MakeVcam("Player", 5, {10, 0, 0});
    Frames(1);
    player->SetPriority(20);
    Frames(1 + 4);
    ExpectNear(cameraPosition(), {EasedX(0.4f), 0, 0}, 2e-4f);
    player->SetPriority(5);
    // The blend out advances to half a second (a quarter done), then turns back.
    Frames(1);
    ExpectNear(cameraPosition(), {EasedX(0.5f), 0, 0}, 2e-4f);
    EXPECT_EQ(brain->activeVirtualCamera(), board);
    ASSERT_TRUE(brain->isBlending());
    EXPECT_NEAR(brain->activeBlend()->duration() - brain->activeBlend()->timeInBlend(), 0.5f, 1e-5f)
        << "the default time x the fraction done";
    // Each frame back stands where the blend out stood a frame earlier.
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        // Retracing differs from a fresh ease out of x = 1.5625: one frame back must give
        // EasedX(0.4) = 1.04, whereas a new half-second ease would still be near 1.4.
        ExpectNear(cameraPosition(), {EasedX(0.5f - frame * kDt), 0, 0}, 2e-4f);
    }
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cameraPosition(), {0, 0, 0});
    (void)board;
}

TEST_F(RigTest, ReversingAReverseGoesForwardAgainAlongTheSamePath) {
    brain->defaultBlend = {BlendStyle::Linear, 2.0f};
    MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
    Frames(1);
    b->SetPriority(20);
    Frames(1 + 10);  // halfway: x = 5
    b->SetPriority(5);
    Frames(1 + 4);  // out to 5.5 on the switch frame, then back 0.4 s
    EXPECT_NEAR(cameraPosition().x, 3.5f, 1e-4f);
    b->SetPriority(20);
    Frames(1);
    EXPECT_NEAR(cameraPosition().x, 3.0f, 1e-4f);
    // The remaining 7 units at 5 units a second take 1.4 s, which is 14 frames: 13 leave the blend
    // running and one more ends it.
    EXPECT_NEAR(brain->activeBlend()->duration() - brain->activeBlend()->timeInBlend(), 1.4f, 1e-4f);
    Frames(13);
    EXPECT_TRUE(brain->isBlending());
    Frames(1);
    EXPECT_NEAR(cameraPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(RigTest, AnyOtherSwitchMidBlendChainsFromTheMixedStateWithoutAJump) {
    brain->defaultBlend = {BlendStyle::Linear, 2.0f};
    MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
    VirtualCamera* c = MakeVcam("C", 5, {0, 10, 0});
    Frames(1);
    b->SetPriority(20);
    Frames(1 + 10);  // A to B halfway: (5, 0, 0)
    c->SetPriority(30);
    // C is not the camera being left, so nothing is reversed. The running blend becomes the start
    // of a new one and goes on advancing: it moves to 5.5 in this frame while the new blend stands
    // at 0.
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_TRUE(brain->activeBlend()->fromIsBlend());
    ExpectNear(cameraPosition(), {5.5f, 0, 0});
    // One second on: the inner blend has reached B, the outer one is halfway from it to C.
    Frames(10);
    // The inner blend needed 0.9 s more and so sits at (10, 0, 0); half of that and half of C's
    // (0, 10, 0) give (5, 5, 0).
    ExpectNear(cameraPosition(), {5, 5, 0});
    EXPECT_FALSE(brain->activeBlend()->fromIsBlend()) << "a finished inner blend is its destination";
    Frames(10);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cameraPosition(), {0, 10, 0});
}

TEST_F(RigTest, BlendsRunOnGameTimeUnlessTheBrainIgnoresTheTimeScale) {
    brain->defaultBlend = {BlendStyle::Linear, 2.0f};
    MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
    Frames(1);
    b->SetPriority(20);
    Frames(1 + 5);
    // Five blend frames have reached x = 2.5. With the scale at 0 the next five add nothing, and
    // once the brain ignores the scale the same blend picks up there and gains another 2.5.
    engine.time().SetTimeScale(0.0f);
    Frames(5);
    EXPECT_NEAR(cameraPosition().x, 2.5f, 1e-4f);
    brain->ignoreTimeScale = true;
    Frames(5);
    EXPECT_NEAR(cameraPosition().x, 5.0f, 1e-4f);
}

TEST_F(RigTest, ACameraDestroyedMidBlendIsLeftFromItsLastState) {
    brain->defaultBlend = {BlendStyle::Linear, 2.0f};
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVcam("B", 20, {10, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    a->SetPriority(30);
    Frames(1 + 10);  // halfway back to A
    // The blend is at x = 5 and still needs B as its start. After the object is gone it must go on
    // from B's last state: at 1.1 s of 2 that is 10 * (1 - 0.55) = 4.5.
    engine.Destroy(b->gameObject());
    Frames(1);
    EXPECT_NEAR(cameraPosition().x, 4.5f, 1e-4f);
    Frames(20);
    EXPECT_NEAR(cameraPosition().x, 0.0f, 1e-4f);
}

TEST_F(RigTest, TheFieldOfViewAndRotationBlendToo) {
    brain->defaultBlend = {BlendStyle::Linear, 2.0f};
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0});
    a->fieldOfView = 40.0f;
    VirtualCamera* b = MakeVcam("B", 5, {0, 0, 0});
    b->fieldOfView = 80.0f;
    b->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    b->SetPriority(20);
    Frames(1 + 10);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(cameraObject->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f,
                0.05f);
}

TEST_F(RigTest, ARigKeptThroughASceneLoadGoesOnDrivingTheCamera) {
    brain->defaultBlend.style = BlendStyle::Cut;
    VirtualCamera* kept = MakeVcam("Kept", 10, {1, 0, 0});
    // Both objects must be marked: the test goes on using `cameraObject`, its brain and `kept`
    // after the load, and the brain has to choose between the kept camera and the loaded one.
    engine.DontDestroyOnLoad(cameraObject);
    engine.DontDestroyOnLoad(kept->gameObject());
    engine.LoadScene([this](Engine&) { MakeVcam("Loaded", 5, {2, 0, 0}); });
    Frames(1);
    ExpectNear(cameraPosition(), {1, 0, 0});
    kept->SetPriority(0);
    Frames(1);
    ExpectNear(cameraPosition(), {2, 0, 0});
}

// --- follow body

namespace {

// Member initialisers run in the order of declaration after RigTest's own, so `vcam` exists when
// `body` is added to it. The offset puts the camera 2 above and 5 behind the target.
struct FollowTest : RigTest {
    GameObject* target = engine.CreateGameObject("Target");
    VirtualCamera* vcam = MakeVcam("Follow", 10, {0, 0, 0});
    FollowBody* body = vcam->gameObject()->AddComponent<FollowBody>();
    void SetUp() override {
        vcam->follow = target->transform();
        body->offset = {0, 2, -5};
    }
};

}  // namespace

TEST_F(FollowTest, TheFirstPlacementSnapsToTheOffset) {
    target->transform()->SetPosition({3, 0, 3});
    Frames(1);
    ExpectNear(vcam->transform()->position(), {3, 2, -2});
    ExpectNear(cameraPosition(), {3, 2, -2});
}

TEST_F(FollowTest, EachUpdateClosesTheDampingLawsShareOfTheGap) {
    struct Case {
        float damping;
        float dt;
    };
    const Case cases[] = {{1.0f, 0.1f}, {0.5f, 0.02f}, {2.0f, 1.0f / 60.0f}, {0.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        body->damping = {c.damping, c.damping, c.damping};
        target->transform()->SetPosition({0, 0, 0});
        // Settle, then a sudden jump of 10 along x.
        for (int i = 0; i < 2000 && (vcam->transform()->position() - Vector3(0, 2, -5)).magnitude() > 1e-6f;
             ++i)
            engine.Step(c.dt);
        target->transform()->SetPosition({10, 0, 0});
        engine.Step(c.dt);
        // The law keeps 0.01^(dt / damping) of the gap: with damping 1 and 0.1 s, 10 * 0.01^0.1 =
        // 6.31 is left. A damping of 0 is handled apart, as the exponent would divide by zero, and
        // closes the whole gap at once.
        const float left = c.damping > 0 ? 10.0f * std::pow(0.01f, c.dt / c.damping) : 0.0f;
        EXPECT_NEAR(10.0f - vcam->transform()->position().x, left, 1e-3f);
        // After `damping` seconds 1 % of the jump is left.
        if (c.damping > 0) {
            const int frames = engine::test::FramesFor(c.damping, c.dt);
            for (int i = 1; i < frames; ++i) engine.Step(c.dt);
            EXPECT_NEAR(10.0f - vcam->transform()->position().x, 0.1f, 2e-3f);
        }
    }
}

TEST_F(FollowTest, DampingIsPerAxisOfTheCamerasOwnFrame) {
    // Turned a quarter right, the camera's forward is world +x and its right world -z.
    vcam->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Only the camera's depth axis is damped. The first frame snaps to (0, 2, -5), so the jump
    // below starts from a known place.
    body->damping = {0, 0, 1};
    Frames(1);
    target->transform()->SetPosition({10, 0, 10});
    Frames(1);
    // The offset itself isn't turned with the camera: the wanted place is (10, 2, 5) in world
    // axes. z gets there at once, while x keeps 6.31 of its gap of 10 and stands near 3.69.
    const Vector3 p = vcam->transform()->position();
    EXPECT_NEAR(p.z, 10 - 5, 1e-4f) << "the camera's x (world z) is undamped";
    EXPECT_NEAR(p.x, 10 - 10 * std::pow(0.01f, kDt), 1e-3f) << "the camera's z (world x) is damped";
}

TEST_F(FollowTest, AtTimeScaleZeroTheBodyStandsStill) {
    // This frame uses up the snap of the first placement, so that what follows tests the stopped
    // clock alone.
    Frames(1);
    engine.time().SetTimeScale(0.0f);
    target->transform()->SetPosition({10, 0, 0});
    Frames(3);
    ExpectNear(vcam->transform()->position(), {0, 2, -5});
}

TEST_F(FollowTest, TheBrainPlacesTheCameraAfterEveryUpdateOfTheFrame) {
    // A mover that runs last in the frame (after-update step) still gets its camera in that frame.
    struct LateMover : Component {
        Vector3 to;
        void LateUpdate() override { transform()->SetPosition(to); }
    };
    body->damping = {0, 0, 0};
    target->AddComponent<LateMover>()->to = {7, 0, 0};
    Frames(2);
    ExpectNear(cameraPosition(), {7, 2, -5});
}

TEST_F(FollowTest, WithFixedStepPlacementTheBodyFollowsOnTheFixedStep) {
    // The target moves by 1 on each fixed step; frames of 0.01 s have a fixed step every other frame.
    struct FixedMover : Component {
        int steps = 0;
        void FixedUpdate() override { transform()->SetPosition({static_cast<float>(++steps), 0, 0}); }
    };
    brain->updateMethod = RigUpdateMethod::FixedUpdate;
    body->damping = {1, 1, 1};
    FixedMover* mover = target->AddComponent<FixedMover>();
    engine.Step(0.02f);
    const float x0 = vcam->transform()->position().x;
    // The body only moves on frames with a fixed step, by the law at 0.02 s.
    for (int frame = 0; frame < 2; ++frame) engine.Step(0.01f);
    ASSERT_EQ(mover->steps, 2);
    const float gap = static_cast<float>(mover->steps) - x0;
    // 0.01^0.02 is about 0.912, so the one fixed step closes some 8.8 % of the gap; the same law
    // at the frame's 0.01 s would close only about 4.5 %.
    EXPECT_NEAR(vcam->transform()->position().x, x0 + gap * (1 - std::pow(0.01f, 0.02f)), 1e-4f);
}

TEST_F(FollowTest, LookAtTurnsTheCameraToFaceItsTarget) {
    GameObject* subject = engine.CreateGameObject("Subject");
    subject->transform()->SetPosition({0, 2, 5});
    // The follow body holds the camera at (0, 2, -5), level with both places of the subject, so
    // the expected directions have no pitch: first straight ahead, then due right. One frame is
    // enough for the whole turn.
    vcam->lookAt = subject->transform();
    Frames(1);
    ExpectNear(cameraObject->transform()->forward(), {0, 0, 1});
    subject->transform()->SetPosition({10, 2, -5});
    Frames(1);
    ExpectNear(cameraObject->transform()->forward(), {1, 0, 0});
}

// --- noise

namespace {

struct NoiseTest : RigTest {
    VirtualCamera* vcam = MakeVcam("Shaky", 10, {1, 2, 3});
    CameraNoise* noise = vcam->gameObject()->AddComponent<CameraNoise>();
};

}  // namespace

TEST_F(NoiseTest, AGainOfZeroMutesTheNoise) {
    noise->amplitudeGain = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The comparison is exact: a gain of 0 must add nothing at all, not merely a small offset.
        EXPECT_EQ(cameraPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(cameraObject->transform()->rotation(), Quaternion::identity());
    }
}

TEST_F(NoiseTest, TheShakeIsBoundedByTheAmplitudeTimesTheGainAndLeavesThePlacementAlone) {
    noise->amplitudeGain = 2.5f;
    noise->profile.positionAmplitude = {0.1f, 0.2f, 0.0f};
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const Vector3 offset = cameraPosition() - Vector3(1, 2, 3);
        // The noise stays within -1..1, so the limits are amplitude * gain: 0.1 * 2.5 = 0.25 and
        // 0.2 * 2.5 = 0.5. An amplitude of 0 keeps z still.
        EXPECT_LE(std::fabs(offset.x), 0.25f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.5f + 1e-5f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-6f);
        moved = moved || offset.magnitude() > 0.01f;
        EXPECT_EQ(vcam->transform()->position(), Vector3(1, 2, 3)) << "noise never moves the virtual camera";
    }
    // A silent noise would pass all the limits above, so some movement is required too.
    EXPECT_TRUE(moved);
}

TEST_F(NoiseTest, NoiseTimeAdvancesByTheFrameTimeTimesTheFrequencyGain) {
    noise->frequencyGain = 3.0f;
    Frames(4);
    EXPECT_NEAR(noise->noiseTime(), 4 * kDt * 3.0f, 1e-5f);
    noise->frequencyGain = 0.0f;
    // The shake depends on the noise time, so a stopped time must repeat the same offset exactly;
    // muting it would instead bring the camera back to its place.
    const Vector3 held = cameraPosition();
    Frames(4);
    EXPECT_EQ(cameraPosition(), held) << "a frequency gain of 0 freezes the shake where it is";
}

TEST(CameraNoiseProfile, PerlinIsSmoothBoundedZeroOnTheLatticeAndRepeats) {
    float previous = CameraNoise::Perlin(0.0f);
    // `largest` guards against a flat function, which would satisfy the bounds and the step limit.
    float largest = 0.0f;
    for (int i = 0; i <= 4000; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        const float v = CameraNoise::Perlin(x);
        EXPECT_LE(std::fabs(v), 1.0f);
        // Samples lie 0.01 apart, so this limits the slope to about 7; the first comparison is of
        // Perlin(0) with itself.
        EXPECT_LT(std::fabs(v - previous), 0.07f) << x;
        largest = std::max(largest, std::fabs(v));
        previous = v;
    }
    EXPECT_GT(largest, 0.3f);
    EXPECT_EQ(CameraNoise::Perlin(17.0f), 0.0f);
    EXPECT_NEAR(CameraNoise::Perlin(3.3f), CameraNoise::Perlin(3.3f + CameraNoise::kPeriod), 1e-4f);
    EXPECT_NE(CameraNoise::Perlin(3.3f, 0), CameraNoise::Perlin(3.3f, 1));
    // Not-a-number input has to give 0 instead of passing through to the result.
    EXPECT_EQ(CameraNoise::Perlin(std::nanf("")), 0.0f);
}
