/*
 * Steps small scenes of trigger and solid shapes and compares the contact callbacks with an exact
 * list of lines. Objects write what they hear into one shared journal, and During returns the
 * lines added while its function runs. Both sides of a pair are normally told, and in these scenes
 * the one whose collider joined the world first is told first, so the order of creation is part of
 * what a test expects. The later tests change or destroy objects from inside a callback and check
 * what is still delivered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace engine::test;

namespace {

using engine::Vector3;

class TriggerRulesTest : public PhysicsFixture {
protected:
    // An enemy body standing still, as the game's damage zones find it.
    engine::GameObject* Enemy() { return Ball("Enemy", {0.0f, 0.0f, 0.0f}, BodyKind::Kinematic); }
};

TEST_F(TriggerRulesTest, AnOverlapEntersStaysAndExitsOnTheStepTheyPart) {
    Enemy();
    engine::GameObject* zone = Ball("Zone", {0.5f, 0.0f, 0.0f}, BodyKind::Static, true);
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerStay(Zone)", "Zone:TriggerStay(Enemy)"}));
    // At 3 the centres are farther apart than the two radii together, so the pair parts; the exit
    // comes once and the step after it is silent.
    zone->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerExit(Zone)", "Zone:TriggerExit(Enemy)"}));
    EXPECT_EQ(During([&] { Step(); }), Journal{});
}

TEST_F(TriggerRulesTest, AZoneClonedOntoTheEnemyEntersOnTheNextStep) {
    Enemy();
    std::unique_ptr<engine::GameObject> zoneTemplate = engine.CreateTemplate("Zone");
    zoneTemplate->AddComponent<ContactJournal>();
    zoneTemplate->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    Step();
    engine::GameObject* zone =
        engine.Instantiate(*zoneTemplate, Vector3{0.2f, 0.0f, 0.0f}, engine::Quaternion::identity());
    zone->SetName("Zone");
    // The clone's journal has to be set before the step, or its side of the entry would not be
    // written here.
    zone->GetComponent<ContactJournal>()->journal = &journal;
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));
}

TEST_F(TriggerRulesTest, DisablingOrDeactivatingEndsTheOverlapWithoutAnExitAndComingBackEntersAgain) {
    Enemy();
    engine::GameObject* zone = Ball("Zone", {0.5f, 0.0f, 0.0f}, BodyKind::Static, true);
    auto* sphere = zone->GetComponent<engine::SphereCollider>();
    Step();

    // Switching the collider off drops the pair without a word, and the overlap isn't remembered:
    // once it's back, both sides hear an enter and not a stay.
    sphere->SetEnabled(false);
    EXPECT_EQ(During([&] { Step(2); }), Journal{});
    sphere->SetEnabled(true);
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));

    zone->SetActive(false);
    EXPECT_EQ(During([&] { Step(); }), Journal{});
    zone->SetActive(true);
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));

    // Destroyed at the end of the next frame, after its fixed step: gone without an exit.
    engine.Destroy(zone);
    // Destroy waits for the end of the frame, so the first of the three steps still reports a stay
    // and the other two report nothing.
    const Journal afterDestroy = During([&] { Step(3); });
    EXPECT_EQ(afterDestroy, (Journal{"Enemy:TriggerStay(Zone)", "Zone:TriggerStay(Enemy)"}));
    EXPECT_EQ(world().colliderCount(), 1);
}

TEST_F(TriggerRulesTest, ASolidWhollyInsideATriggerIsInIt) {
    // A capsule in a large sphere, a sphere in a large box, a box in a large capsule.
    engine::GameObject* player = Object("Player", {0.0f, 0.0f, 0.0f});
    // The three pairs are about 20 units apart, so that none can reach another. In each the solid
    // lies clear of the trigger's surface, so a test for crossing surfaces alone would miss it;
    // the pebble, for one, is 0.3 from the centre of a room with half size 2.
    AddBody(player, BodyKind::Kinematic);
    player->AddComponent<engine::CapsuleCollider>()->SetHeight(1.0f);
    engine::GameObject* zone = Ball("Zone", {0.2f, 0.1f, 0.0f}, BodyKind::Static, true);
    zone->GetComponent<engine::SphereCollider>()->SetRadius(5.0f);

    engine::GameObject* pebble = Ball("Pebble", {20.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    pebble->GetComponent<engine::SphereCollider>()->SetRadius(0.1f);
    engine::GameObject* room = Object("Room", {20.3f, 0.0f, 0.0f});
    AddBox(room, {4.0f, 4.0f, 4.0f}, true);

    engine::GameObject* crate = Object("Crate", {40.0f, 0.0f, 0.0f});
    AddBody(crate, BodyKind::Kinematic);
    AddBox(crate, {0.5f, 0.5f, 0.5f});
    engine::GameObject* tube = Object("Tube", {40.0f, 0.5f, 0.0f});
    auto* capsule = tube->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(2.0f);
    capsule->SetHeight(8.0f);
    capsule->SetIsTrigger(true);
    Step();
    EXPECT_EQ(journal,
              (Journal{"Player:TriggerEnter(Zone)", "Zone:TriggerEnter(Player)", "Pebble:TriggerEnter(Room)",
                       "Room:TriggerEnter(Pebble)", "Crate:TriggerEnter(Tube)", "Tube:TriggerEnter(Crate)"}));
}

TEST_F(TriggerRulesTest, ADisabledReceiverStillHearsOfContacts) {
    // Disabling the journal component doesn't stop its callbacks: the enemy's line is still
    // expected.
    Enemy()->GetComponent<ContactJournal>()->SetEnabled(false);
    Ball("Zone", {0.5f, 0.0f, 0.0f}, BodyKind::Static, true);
    Step();
    EXPECT_EQ(journal, (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));
}

TEST_F(TriggerRulesTest, ARadiusSetAtRunTimeTakesEffectOnTheNextStep) {
    Enemy();
    engine::GameObject* zone = Ball("Zone", {3.0f, 0.0f, 0.0f}, BodyKind::Static, true);
    auto* sphere = zone->GetComponent<engine::SphereCollider>();
    EXPECT_EQ(During([&] { Step(); }), Journal{});
    // The centres are 3 apart. Radii of 0.5 and 0.5 don't reach, 0.5 + 2.75 = 3.25 does, and with
    // radius 0 the pair parts again, this time with an exit, since the collider is still enabled.
    sphere->SetRadius(2.75f);
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));
    sphere->SetRadius(0.0f);
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerExit(Zone)", "Zone:TriggerExit(Enemy)"}));
}

TEST_F(TriggerRulesTest, AnObjectsScaleSizesItsColliders) {
    Enemy();
    engine::GameObject* zone = Ball("Zone", {1.5f, 0.0f, 0.0f}, BodyKind::Static, true);
    EXPECT_EQ(During([&] { Step(); }), Journal{});
    // Unscaled, the radii add up to 1 and miss the 1.5 between the centres; scaled they make 1.5 +
    // 0.5 = 2.
    zone->transform()->SetLocalScale({3.0f, 1.0f, 1.0f});  // radius 1.5
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Enemy:TriggerEnter(Zone)", "Zone:TriggerEnter(Enemy)"}));
}

// ---------------------------------------------------------------- changes made inside callbacks

TEST_F(TriggerRulesTest, ATriggerThatDisablesItselfOnEntryIsHeardOfNoFurther) {
    engine::GameObject* charge = Ball("Charge", {0.0f, 0.0f, 0.0f}, BodyKind::Kinematic, true);
    Ball("Player", {0.5f, 0.0f, 0.0f}, BodyKind::Dynamic);
    auto* coll = charge->GetComponent<engine::SphereCollider>();
    // The charge is created first and so hears first, which lets it break the pair before the
    // player is told.
    charge->GetComponent<ContactJournal>()->onTriggerEnter = [coll](engine::Collider&) {
        coll->SetEnabled(false);
    };
    // The player's side of the same entry never comes: the pair is gone.
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Charge:TriggerEnter(Player)"}));
    EXPECT_EQ(During([&] { Step(2); }), Journal{});
    // Enabled again it joins the world anew, after the player, whose side now comes first.
    coll->SetEnabled(true);
    // The callback is still installed and disables the charge again, but by then the player's line
    // has been written.
    EXPECT_EQ(During([&] { Step(); }),
              (Journal{"Player:TriggerEnter(Charge)", "Charge:TriggerEnter(Player)"}));
}

TEST_F(TriggerRulesTest, ACallbackMayDestroyTheOtherObjectAtOnceOrAtTheEndOfTheFrame) {
    engine::GameObject* zone = Ball("Zone", {0.0f, 0.0f, 0.0f}, BodyKind::Static, true);
    Ball("Fireball", {0.3f, 0.0f, 0.0f}, BodyKind::Kinematic);
    Ball("Enemy", {-0.3f, 0.0f, 0.0f}, BodyKind::Kinematic);
    zone->GetComponent<ContactJournal>()->onTriggerEnter = [this](engine::Collider& other) {
        if (other.gameObject()->name() == "Fireball")
            engine.DestroyImmediate(other.gameObject());
        else
            engine.Destroy(other.gameObject());
    };
    // The fireball's collider is gone inside the call, so its side is never told; the enemy's goes only
    // at the end of the frame.
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Zone:TriggerEnter(Fireball)", "Zone:TriggerEnter(Enemy)",
                                                "Enemy:TriggerEnter(Zone)"}));
    // Neither loss brings an exit, and the zone's collider is all that remains.
    EXPECT_EQ(During([&] { Step(3); }), Journal{});
    EXPECT_EQ(world().colliderCount(), 1);
    EXPECT_EQ(world().bodyCount(), 0);
}

TEST_F(TriggerRulesTest, ACallbackThatDisablesACollisionPartnerSkipsItsRemainingCallbacks) {
    Ground();
    engine::GameObject* ball = Object("Ball", {0.0f, 0.5f, 0.0f});
    AddBody(ball, BodyKind::Dynamic, true);
    auto* sphere = AddSphere(ball, 0.5f);
    engine::GameObject* zone = Ball("Zone", {0.0f, 0.5f, 0.0f}, BodyKind::Static, true);
    // Trigger callbacks are delivered before collision callbacks here, so the zone can switch the
    // ball off while its ground contact is still waiting.
    zone->GetComponent<ContactJournal>()->onTriggerEnter = [sphere](engine::Collider&) {
        sphere->SetEnabled(false);
    };
    // Ball's own trigger entry came first; the zone disabled the ball, so its ground contact is never told.
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Ball:TriggerEnter(Zone)", "Zone:TriggerEnter(Ball)"}));
    EXPECT_EQ(During([&] { Step(); }), Journal{});
}

TEST_F(TriggerRulesTest, AColliderMadeInsideACallbackEntersOnTheNextStep) {
    Enemy();
    engine::GameObject* fireball = Ball("Fireball", {0.5f, 0.0f, 0.0f}, BodyKind::Static, true);
    fireball->GetComponent<ContactJournal>()->onTriggerEnter = [this](engine::Collider&) {
        // Enough new colliders that the world's tables grow while it is delivering.
        for (int i = 0; i < 40; ++i) Ball("Blast", {0.0f, 0.0f, 0.0f}, BodyKind::Static, true);
    };
    Step();
    // Two kinds of line are counted instead of comparing the whole journal, so the enemy's own
    // side and the order don't matter. The fireball's stay shows that the pair being delivered
    // while the tables grew was kept.
    Journal next = During([&] { Step(); });
    EXPECT_EQ(std::count(next.begin(), next.end(), "Blast:TriggerEnter(Enemy)"), 40);
    EXPECT_EQ(std::count(next.begin(), next.end(), "Fireball:TriggerStay(Enemy)"), 1);
}

TEST_F(TriggerRulesTest, ABodyDestroyedInsideItsOwnCollisionCallbackIsSafe) {
    Ground();
    engine::GameObject* ball = Object("Ball", {0.0f, 0.5f, 0.0f});
    AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    // The ball asks for its own end with the deferred Destroy, so it still exists when the
    // callback returns; its body is gone after the frame, with no exit told to the ground.
    ball->GetComponent<ContactJournal>()->onCollisionEnter = [this, ball](const engine::Collision&) {
        engine.Destroy(ball);
    };
    EXPECT_EQ(During([&] { Step(); }),
              (Journal{"Ground:CollisionEnter(Ball)", "Ball:CollisionEnter(Ground)"}));
    EXPECT_EQ(During([&] { Step(2); }), Journal{});
    EXPECT_EQ(world().bodyCount(), 0);
}

}  // namespace
