/*
 * Loads the stored fight scene into a real engine and checks its tagged objects, physics, camera
 * rig, enemy label and joystick. The fixture steps one frame before a test body runs, so the tests
 * look objects up by name in a scene that is already going. Time moves only when a test calls
 * Step, in slices of 0.02 s, which is why durations are written as frame counts. The camera tests
 * reach the rig through the static VQBehaviour::CAM, not through the fixture.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"

using namespace Velquin;

namespace {

// The fight test scene from the content folder, loaded headless with the game's creation order.
struct FightTestScene : ::testing::Test {
    engine::Engine engine;
    engine::LogCapture log;

    void SetUp() override {
        // GAME is static and so outlives a single test; clearing it keeps a game registered
        // elsewhere in the process out of this scene.
        VQBehaviour::GAME = nullptr;
        // Applied before the scene loads, because the table has to be in place when the scene's
        // components are created.
        ApplyExecutionOrder(engine.executionOrder());
        // The results are dropped on purpose: the two calls are there to have the systems present
        // before the scene's components need them.
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        auto& store = engine.GetSystem<engine::ResourceStore>();
        store.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
        auto scene = store.Load<engine::SceneAsset>("Scenes/FightTest");
        // A fatal failure here leaves SetUp before the null scene is used, and gtest then skips
        // the test body. The first log entry is printed as the likely reason, guarded because the
        // log may be empty.
        ASSERT_NE(scene, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
        scene->Load(engine);
        engine.Step(0.02f);
    }
    engine::GameObject* Find(const char* name) const { return engine.Find(name); }
};

}  // namespace

TEST_F(FightTestScene, HoldsTheArenaWithItsTaggedObjects) {
    const struct {
        const char* name;
        const char* tag;
    } expected[] = {{"Ground", "Untagged"}, {"Player", "Player"},       {"Enemy", "Enemy"},
                    {"Tree", "Tree"},       {"DamageZone", "Untagged"}, {"Main Camera", "MainCamera"}};
    for (const auto& e : expected) {
        // Names the object in a failure message, which would otherwise not tell which pass of the
        // loop failed.
        SCOPED_TRACE(e.name);
        engine::GameObject* object = Find(e.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->tag(), e.tag);
    }
    EXPECT_NE(Find("Directional Light")->GetComponent<engine::Light>(), nullptr);
    for (const char* drawn : {"Ground", "Player", "Enemy", "Tree", "DamageZone"})
        EXPECT_NE(Find(drawn)->GetComponent<engine::ShapeRenderer>(), nullptr) << drawn;
    EXPECT_EQ(engine.FindGameObjectsWithTag("Tree").size(), 1u);
    // Static colliders for the ground and the tree; the zone is a trigger without a body.
    EXPECT_NE(Find("Ground")->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(Find("Tree")->GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_EQ(Find("Tree")->GetComponent<engine::Rigidbody>(), nullptr);
    auto* zone = Find("DamageZone")->GetComponent<engine::SphereCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    // Only the missing game is reported: the scene carries no state machine.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The count is exact, so a further warning from something else in the scene fails the test as
    // well.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(FightTestScene, TheFightersStandOnTheGroundAndTheZoneReportsWhoStepsIn) {
    // Sits on the zone's own object to receive its trigger contacts, and keeps the tag of each
    // entering object in order, repeats included.
    struct ZoneProbe : engine::Component, engine::ContactReceiver {
        std::vector<std::string> entered;
        void OnTriggerEnter(engine::Collider& other) override {
            entered.push_back(other.gameObject()->tag());
        }
    };
    engine::GameObject* zone = Find("DamageZone");
    ZoneProbe* probe = zone->AddComponent<ZoneProbe>();
    // 50 steps of 0.02 s make one second, enough for a fighter without ground under it to drop
    // well past the 0.05 tolerance.
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);
    for (const char* fighter : {"Player", "Enemy"}) {
        SCOPED_TRACE(fighter);
        engine::GameObject* body = Find(fighter);
        ASSERT_NE(body->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NEAR(body->transform()->position().y, 0.0f, 0.05f)
            << "resting on the ground, not falling through";
    }
    // Neither fighter may start inside the zone, otherwise the entry checked below would prove
    // nothing.
    EXPECT_TRUE(probe->entered.empty());
    // The player is placed straight at the zone's centre; the contact is reported by the physics
    // steps that follow, not by this call.
    Find("Player")->transform()->SetPosition(zone->transform()->position());
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    // Comparing the whole list also shows that staying inside for three frames reports one entry,
    // not one per frame.
    EXPECT_EQ(probe->entered, std::vector<std::string>{"Player"});
}

TEST_F(FightTestScene, RaysFindTheTreeAndTheGround) {
    auto& physics = engine.GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    const engine::Vector3 tree = Find("Tree")->transform()->position();
    // The ray starts 5 units from the tree along z and 1 above its position, so it runs level into
    // the trunk instead of meeting the ground. The assertion is fatal because hit.collider is read
    // next.
    ASSERT_TRUE(
        physics.Raycast(engine::Ray(tree + engine::Vector3(0, 1, -5), engine::Vector3::forward()), hit));
    EXPECT_TRUE(hit.collider->gameObject()->CompareTag("Tree"));
    const engine::Camera* camera = VQBehaviour::CAM->vqCamera.get();
    // Half the pixel width and height give the middle of the screen, so this ray follows the
    // camera's line of sight, and the ground must be the first collider on it.
    const engine::Vector2 centre(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f);
    ASSERT_TRUE(physics.Raycast(camera->ScreenPointToRay(centre), hit));
    EXPECT_EQ(hit.collider->gameObject(), Find("Ground"));
}

TEST_F(FightTestScene, TheRigShowsTheBoardCameraThenBlendsToThePlayerCamera) {
    Cam* cam = VQBehaviour::CAM.get();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->vqCamera.get(), nullptr);
    ASSERT_NE(cam->vcamMergeGrid.get(), nullptr);
    ASSERT_NE(cam->vcamPlayer.get(), nullptr);
    EXPECT_EQ(cam->vqCamera.get(), engine::Camera::main(engine));
    auto* brain = cam->vqCamera->gameObject()->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->activeVirtualCamera(), cam->vcamMergeGrid.get());
    // The follow target is part of the stored scene; the test does nothing to set it.
    EXPECT_EQ(cam->vcamPlayer->follow.get(), Find("Player")->transform());
    EXPECT_GT(cam->baseDamping().magnitude(), 0.0f) << "the player camera's damping is authored";
    EXPECT_EQ(cam->vcamPlayer->noise()->amplitudeGain, 0.0f) << "it shakes only on hits";

    // The fight: the player camera takes priority, the rig blends over two seconds onto it.
    cam->vcamPlayer->SetPriority(20);
    // The brain chooses its camera during a step, so the new priority shows up as a blend only
    // after one.
    engine.Step(0.02f);
    EXPECT_TRUE(brain->isBlending());
    // 110 steps are 2.2 s: the two seconds of the blend and a little more for the damped camera to
    // settle.
    for (int i = 0; i < 110; ++i) engine.Step(0.02f);
    EXPECT_FALSE(brain->isBlending());
    // With the damping settled and the noise gain at zero, the camera rests exactly at the
    // player's position plus the body's offset.
    const engine::Vector3 behindPlayer =
        Find("Player")->transform()->position() + cam->vcamPlayer->body()->offset;
    EXPECT_LT((cam->vqCamera->transform()->position() - behindPlayer).magnitude(), 1e-3f);

    cam->CamShake(2.5f, 0.25f);
    // One frame must move the camera off its rest point. The 15 frames after it bring the total to
    // 0.32 s, past the 0.25 given to CamShake, and the camera must be back with no offset left
    // over.
    engine.Step(0.02f);
    EXPECT_GT((cam->vqCamera->transform()->position() - behindPlayer).magnitude(), 1e-4f);
    for (int i = 0; i < 15; ++i) engine.Step(0.02f);
    EXPECT_LT((cam->vqCamera->transform()->position() - behindPlayer).magnitude(), 1e-3f);
}

TEST_F(FightTestScene, TheEnemyLabelFacesTheRigCamera) {
    engine::GameObject* label = Find("Enemy")->transform()->Find("HpBar")->gameObject();
    auto* canvas = label->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera.get(), VQBehaviour::CAM->vqCamera.get());
    // Facing means sharing the camera's rotation, not looking at its position, so the label stays
    // parallel to the screen.
    EXPECT_LT(engine::Quaternion::Angle(label->transform()->rotation(),
                                        VQBehaviour::CAM->vqCamera->transform()->rotation()),
              0.01f);
}

TEST_F(FightTestScene, TheJoystickSteersFromThePointer) {
    engine::GameObject* stick = Find("FightCanvas")->transform()->Find("Joystick")->gameObject();
    auto* joystick = stick->GetComponent<engine::Joystick>();
    ASSERT_NE(joystick, nullptr);
    ASSERT_NE(joystick->handle.get(), nullptr);
    const engine::Rect area = stick->GetComponent<engine::RectLayout>()->GetScreenRect();
    auto& input = engine.GetSystem<engine::Input>();
    // Pointer events are queued and take effect in the next Step, so press, move and release each
    // get a frame of their own.
    input.QueuePointerDown(area.center());
    engine.Step(0.02f);
    // Half the width is full deflection: on an area 200 wide, 100 to the right of the centre reads
    // as 1. The height is unchanged, so the vertical axis stays at 0.
    input.QueuePointerMove(area.center() + engine::Vector2(area.width * 0.5f, 0));
    engine.Step(0.02f);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-4f);
    input.QueuePointerUp(area.center());
    engine.Step(0.02f);
    // Compared without a tolerance, because releasing resets the stick instead of letting it ease
    // back.
    EXPECT_EQ(joystick->Direction(), engine::Vector2::zero());
}
