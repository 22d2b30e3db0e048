/*
 * Runs a small camera rig through engine frames and checks follow damping, camera shake, labels
 * that face the camera and a turning light. The fixture creates the game and the rig in one batch,
 * with the order table putting Game ahead of Cam. Tests then change the game state or start a
 * shake and step frames, reading the results from the follow body, the noise gain or the real
 * camera. The creation tests build their own engine instead, to leave out the game, the canvas or
 * the rig.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/Camera/Cam.h"
#include "game/Camera/RotateLight.h"
#include "game/Camera/WorldCamFront.h"
#include "game/Game.h"
#include "tests/support/VectorNear.h"

using namespace Velquin;
using engine::Vector3;

namespace {

// A game, then the rig: the real camera with its brain, the board camera and the player camera with
// a follow body (authored damping 0.5, 1, 2) and a noise muted until a shake. Created in one batch,
// so the creation order of the game's table applies.
struct CamTest : ::testing::Test {
    engine::Engine engine;
    // Capturing starts before the constructor body builds the rig, so errors logged during
    // creation are counted too.
    engine::LogCapture log;
    Game* game = nullptr;
    Cam* cam = nullptr;
    engine::Camera* camera = nullptr;
    engine::VirtualCamera* vcamBoard = nullptr;
    engine::VirtualCamera* vcamPlayer = nullptr;
    engine::FollowBody* body = nullptr;
    engine::CameraNoise* noise = nullptr;
    engine::GameObject* player = nullptr;

    // The flags let a derived fixture leave out the follow body or the noise; the matching pointer
    // then stays null.
    explicit CamTest(bool withBody = true, bool withNoise = true) {
        // The order has to be set before the batch runs its creation steps; the lower number goes
        // first.
        engine.executionOrder().Set<Game>(-60);
        engine.executionOrder().Set<Cam>(-50);
        engine.CreateInBatch([&] {
            // Made first but created after the game: the table puts the game ahead.
            cam = engine.CreateGameObject("Cam")->AddComponent<Cam>();
            game = engine.CreateGameObject("Game")->AddComponent<Game>();
            engine::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
            camera = cameraObject->AddComponent<engine::Camera>();
            cameraObject->AddComponent<engine::CameraBrain>();
            player = engine.CreateGameObject("Player");
            vcamBoard = engine.CreateGameObject("VcamBoard")->AddComponent<engine::VirtualCamera>();
            // The higher priority is live, so the board camera leads at first. Tests that need the
            // player camera raise it to 20.
            vcamBoard->SetPriority(10);
            vcamPlayer = engine.CreateGameObject("VcamPlayer")->AddComponent<engine::VirtualCamera>();
            vcamPlayer->SetPriority(5);
            vcamPlayer->follow = player->transform();
            if (withBody) {
                body = vcamPlayer->gameObject()->AddComponent<engine::FollowBody>();
                // Three different non-zero values make a swapped axis or a wrong reset visible.
                body->damping = {0.5f, 1.0f, 2.0f};
            }
            if (withNoise) {
                noise = vcamPlayer->gameObject()->AddComponent<engine::CameraNoise>();
                noise->amplitudeGain = 0.0f;
            }
            // These are assigned inside the batch because Cam's creation step, which reads the
            // authored damping, runs when the batch closes.
            cam->vqCamera = camera;
            cam->vcamMergeGrid = vcamBoard;
            cam->vcamPlayer = vcamPlayer;
        });
    }
    void Frame(float dt = 0.1f) { engine.Step(dt); }
};

struct CamWithoutBodyOrNoise : CamTest {
    CamWithoutBodyOrNoise() : CamTest(false, false) {}
};

using engine::test::ExpectNear;

}  // namespace

TEST_F(CamTest, RegistersAsCamAndReadsTheAuthoredDamping) {
    EXPECT_EQ(VQBehaviour::CAM.get(), cam);
    EXPECT_EQ(cam->cam(), cam);
    // No frame has run yet, so the base damping was read at creation, before the opening at home
    // sets the body's damping to zero.
    ExpectNear(cam->baseDamping(), {0.5f, 1.0f, 2.0f}, 1e-5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CamTest, TheDampingFollowsTheGameState) {
    struct Step {
        GameStates state;
        Vector3 damping;
    };
    // After a lost or won fight the damping stays as it was until the next Home.
    const Step steps[] = {{GameStates::Home, {0, 0, 0}},    {GameStates::Playing, {0.5f, 1, 2}},
                          {GameStates::Lose, {0.5f, 1, 2}}, {GameStates::Home, {0, 0, 0}},
                          {GameStates::Win, {0, 0, 0}},     {GameStates::Playing, {0.5f, 1, 2}},
                          {GameStates::Win, {0.5f, 1, 2}},  {GameStates::None, {0.5f, 1, 2}}};
    // The rows share one Cam, so each starts from the damping the row before left. Win shows this:
    // it follows Home with zero and Playing with (0.5, 1, 2).
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.state));
        // The damping is compared with no frame in between, so the change has to happen inside
        // SetState.
        game->SetState(s.state);
        ExpectNear(body->damping, s.damping, 1e-5f);
    }
}

TEST_F(CamTest, ADestroyedCamHearsNoMoreStateChanges) {
    Frame();  // the game opens at home: no damping
    engine.Destroy(cam->gameObject());
    // Destruction takes effect at the end of this frame; after it the cam pointer must not be
    // used, and the test reads only the body and the registered CAM.
    Frame();
    game->SetState(GameStates::Playing);
    // A Cam that still listened would have put (0.5, 1, 2) back on Playing.
    ExpectNear(body->damping, {0.0f, 0.0f, 0.0f}, 1e-5f);
    EXPECT_EQ(VQBehaviour::CAM.get(), nullptr);
}

TEST_F(CamWithoutBodyOrNoise, DampingChangesAreSkippedAndAShakeWithoutNoiseIsReportedOnce) {
    game->SetState(GameStates::Home);
    cam->SetDamping({3, 3, 3});
    // With no body there was nothing to read at creation, and SetDamping does not change the base
    // value.
    ExpectNear(cam->baseDamping(), {0, 0, 0}, 1e-5f);
    cam->CamShake(2.5f, 0.25f);
    cam->CamShake(2.5f, 0.25f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Five frames of 0.1 s outlast the 0.25 s shake: the timer runs down even with no noise to
    // drive.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_LE(cam->shakeTimer(), 0.0f);
}

TEST_F(CamTest, AShakeHoldsItsAmplitudeUntilTheFrameTimeReachesItsLengthThenStopsAtOnce) {
    Frame();
    struct Case {
        // 0.0625 and 0.25 are exact in binary, so the timer lands on zero without rounding and the
        // test can pin that reaching the length already ends the shake.
        float dt;
        int framesAtFullAmplitude;  // frames after the shake that still shake
    };
    // 0.25 s: 0.0625 x 4 reaches it exactly on the fourth frame; 0.1 x 3 passes it on the third.
    const Case cases[] = {{0.0625f, 3}, {0.1f, 2}, {0.25f, 0}, {0.3f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        cam->CamShake(2.5f, 0.25f);
        // The gain is set by the call itself, before a frame has run.
        EXPECT_EQ(noise->amplitudeGain, 2.5f);
        EXPECT_EQ(cam->shakeTimerTotal(), 0.25f);
        EXPECT_EQ(cam->startingIntensity(), 2.5f);
        for (int i = 0; i < c.framesAtFullAmplitude; ++i) {
            Frame(c.dt);
            EXPECT_EQ(noise->amplitudeGain, 2.5f) << "frame " << i + 1;
        }
        Frame(c.dt);
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
        // One more frame shows that the gain stays at zero once the shake is over.
        Frame(c.dt);
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
    }
}

TEST_F(CamTest, ANewShakeRestartsTheTimerWithItsOwnValues) {
    Frame();
    cam->CamShake(2.5f, 0.25f);
    Frame(0.2f);
    cam->CamShake(1.0f, 0.3f);
    EXPECT_EQ(noise->amplitudeGain, 1.0f);
    // The first shake would have ended 0.25 s after its start, and this frame reaches 0.4 s. The
    // second has used 0.2 of its 0.3 s, so its gain of 1 must hold; the next frame takes it to 0.4
    // s and ends it.
    Frame(0.2f);
    EXPECT_EQ(noise->amplitudeGain, 1.0f) << "the first shake's end no longer counts";
    Frame(0.2f);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(CamTest, TheShakeMovesTheRealCameraOnlyWhileItLasts) {
    Frame();  // the game opens at home, with the player camera at its home priority
    vcamPlayer->SetPriority(20);
    // With a cut the switch to the player camera is finished within the next frame. A blend would
    // still be moving the camera when the rest position is taken.
    camera->gameObject()->GetComponent<engine::CameraBrain>()->defaultBlend.style = engine::BlendStyle::Cut;
    Frame();
    const Vector3 rest = camera->transform()->position();
    cam->CamShake(2.5f, 0.25f);
    Frame(0.05f);
    EXPECT_GT((camera->transform()->position() - rest).magnitude(), 1e-4f);
    // Together with the frame above this makes 0.3 s, past the shake's 0.25 s. The camera must
    // come back to its rest position, so the noise offset may not build up.
    for (int i = 0; i < 5; ++i) Frame(0.05f);
    ExpectNear(camera->transform()->position(), rest, 1e-5f);
}

TEST(CamCreation, WithoutAGameItStillRegistersAndSaysWhy) {
    engine::Engine engine;
    engine::LogCapture log;
    // GAME is static and outlives a single test, so it is cleared to make sure Cam finds no game.
    VQBehaviour::GAME = nullptr;
    // Outside a batch the creation step runs within AddComponent, so the checks below need no
    // frame.
    Cam* cam = engine.CreateGameObject("Cam")->AddComponent<Cam>();
    EXPECT_EQ(VQBehaviour::CAM.get(), cam);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// --- labels facing the camera

TEST_F(CamTest, AWorldSpaceLabelTakesTheRigCameraAndStaysParallelToItsViewPlane) {
    // The one-second blend is covered by the 12 frames of 0.1 s below, including a little time
    // after its end.
    camera->gameObject()->GetComponent<engine::CameraBrain>()->defaultBlend = {engine::BlendStyle::Linear,
                                                                               1.0f};
    vcamPlayer->transform()->SetRotation(engine::Quaternion::Euler(30, 60, 0));
    player->transform()->SetPosition({5, 0, 5});
    engine::GameObject* label = engine.CreateGameObject("HpBar");
    auto* canvas = label->AddComponent<engine::Canvas>();
    // The canvas and its mode have to be in place before WorldCamFront is added, because that
    // component hands over the rig's camera at creation.
    canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
    label->AddComponent<WorldCamFront>();
    EXPECT_EQ(canvas->worldCamera.get(), camera);
    Frame();
    vcamPlayer->SetPriority(20);
    // The camera turns and moves through the blend; the label turns with it in every frame.
    for (int i = 0; i < 12; ++i) {
        Frame();
        // The comparison comes after each whole frame, so the label has to turn after the brain
        // has moved the camera; otherwise it would trail by one blend step.
        EXPECT_LT(engine::Quaternion::Angle(label->transform()->rotation(), camera->transform()->rotation()),
                  0.01f);
    }
    // Confirms that the camera really turned. Without this the loop could pass with both rotations
    // unchanged.
    EXPECT_GT(engine::Quaternion::Angle(camera->transform()->rotation(), engine::Quaternion::identity()),
              30.0f);
}

TEST(WorldCamFrontCreation, WithoutACanvasOrACamItSaysSoAndDoesNothing) {
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* label = engine.CreateGameObject("Label");
    // A start rotation other than identity tells an untouched label from one that was reset.
    label->transform()->SetRotation(engine::Quaternion::Euler(0, 10, 0));
    label->AddComponent<WorldCamFront>();
    engine.Step(0.1f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_LT(engine::Quaternion::Angle(label->transform()->rotation(), engine::Quaternion::Euler(0, 10, 0)),
              0.01f);
}

// --- the turning light

TEST(RotateLightTest, TurnsAboutWorldZOnceEveryFourSecondsUntilDestroyed) {
    engine::Engine engine;
    engine::GameObject* light = engine.CreateGameObject("Light");
    light->transform()->SetRotation(engine::Quaternion::Euler(50, 0, 0));
    light->AddComponent<RotateLight>();
    const engine::Quaternion start = light->transform()->rotation();
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    // At 90 degrees a second, ten frames of 0.1 s make a quarter turn. Multiplying from the left
    // turns about the world's Z axis, not the light's own tilted one.
    const engine::Quaternion quarter = engine::Quaternion::AngleAxis(-90, Vector3::forward()) * start;
    EXPECT_LT(engine::Quaternion::Angle(light->transform()->rotation(), quarter), 0.5f);
    for (int i = 0; i < 30; ++i) engine.Step(0.1f);
    EXPECT_LT(engine::Quaternion::Angle(light->transform()->rotation(), start), 0.5f)
        << "a full turn, then on";
    // Half a second past the full turn puts the light about 45 degrees on, so the rotation repeats
    // instead of stopping after one round.
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_GT(engine::Quaternion::Angle(light->transform()->rotation(), start), 20.0f);
    // Only the component is destroyed and the transform lives on, so the tween has to be ended by
    // the component's own destruction, which the next step carries out.
    engine.Destroy(light->GetComponent<RotateLight>());
    engine.Step(0.1f);
    EXPECT_FALSE(engine::Tweens::IsTweening(*light->transform()));
}
