/*
 * Checks which contact callbacks the physics world sends, to which objects, in what order and with
 * what data. The objects made by the fixture's helpers write to one shared journal, and the tests
 * mostly compare that whole list after a Step, so a missing, extra or misplaced callback fails
 * them. Entries are kept in order of arrival, which makes the order in which a test creates its
 * objects matter. A parameterised table covers the combinations of static, kinematic and dynamic
 * sides, solid or trigger.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace engine::test;

namespace {

using engine::Vector3;

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, ABallRestingOnTheGroundEntersOnceStaysEveryStepAndExitsWhenLifted) {
    Ground();
    // With a radius of 0.5 at y = 0.5 the ball just touches the ground's top at y = 0, so the
    // first step already finds the contact.
    engine::GameObject* ball = Object("Ball", {0.0f, 0.5f, 0.0f});
    AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);

    // The ground joined first, so it hears of each pair first.
    EXPECT_EQ(During([&] { Step(); }),
              (Journal{"Ground:CollisionEnter(Ball)", "Ball:CollisionEnter(Ground)"}));
    // Each step sends one stay to each side, so two steps make four entries.
    EXPECT_EQ(During([&] { Step(2); }),
              (Journal{"Ground:CollisionStay(Ball)", "Ball:CollisionStay(Ground)",
                       "Ground:CollisionStay(Ball)", "Ball:CollisionStay(Ground)"}));
    ball->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Ground:CollisionExit(Ball)", "Ball:CollisionExit(Ground)"}));
    // The exit is sent once; a pair that is apart stays silent from then on.
    EXPECT_EQ(During([&] { Step(); }), Journal{});
}

TEST_F(ContactTest, ACollisionNamesTheOtherSideAndItsContactPoints) {
    engine::GameObject* ground = Ground();
    engine::GameObject* ball = Object("Ball", {1.0f, 0.5f, 2.0f});
    engine::Rigidbody* rb = AddBody(ball, BodyKind::Dynamic, true);
    engine::SphereCollider* sphere = AddSphere(ball, 0.5f);
    Step();

    auto* ballJournal = ball->GetComponent<ContactJournal>();
    // An assertion that stops the test, because the element is read right after it.
    ASSERT_EQ(ballJournal->collisions.size(), 1u);
    const engine::Collision& seenByBall = ballJournal->collisions[0];
    EXPECT_EQ(seenByBall.gameObject.get(), ground);
    EXPECT_EQ(seenByBall.collider.get(), ground->GetComponent<engine::BoxCollider>());
    // The ground has a collider but no body, so there is no Rigidbody to name. The ground's own
    // record, checked further down, does name the ball's.
    EXPECT_TRUE(seenByBall.rigidbody.IsEmpty());
    ASSERT_GE(seenByBall.contactCount(), 1);
    const engine::ContactPoint& p = seenByBall.contacts[0];
    // The contact lies straight below the ball's centre, at x = 1 and z = 2, on the ground's top
    // at y = 0.
    EXPECT_NEAR(p.point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.01f);
    EXPECT_NEAR(p.point.z, 2.0f, 1e-3f);
    // From the ground towards the ball.
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(p.thisCollider.get(), sphere);

    auto* groundJournal = ground->GetComponent<ContactJournal>();
    ASSERT_EQ(groundJournal->collisions.size(), 1u);
    EXPECT_EQ(groundJournal->collisions[0].rigidbody.get(), rb);
    EXPECT_EQ(groundJournal->collisions[0].gameObject.get(), ball);
    // Each side gets the normal pointing towards itself, so the ground sees the ball's normal of
    // +1 turned to -1.
    EXPECT_NEAR(groundJournal->collisions[0].contacts[0].normal.y, -1.0f, 1e-4f);
}

// Which pairs report, with both spheres overlapping at the origin (bodies without gravity).
struct PairCase {
    BodyKind a;
    bool aTrigger;
    BodyKind b;
    bool bTrigger;
    const char* reports;  // "collision", "trigger" or "nothing"
};

// The fixture comes from ContactTest and the table row from WithParamInterface. GoogleTest makes a
// new fixture for each row, so no row sees the objects or journal entries of another.
class PairRulesTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRulesTest, OnlyPairsWithTheRightBodiesReport) {
    const PairCase& c = GetParam();
    Ball("A", {0.0f, 0.0f, 0.0f}, c.a, c.aTrigger);
    // The centres are 0.2 apart and each radius is 0.5, so the spheres overlap deeply and only the
    // rules decide whether the pair reports.
    Ball("B", {0.2f, 0.0f, 0.0f}, c.b, c.bTrigger);
    Step();
    const std::string what = c.reports;
    // Stays empty for "nothing", so a single callback is enough to fail such a row.
    Journal expected;
    if (what == "collision") expected = {"A:CollisionEnter(B)", "B:CollisionEnter(A)"};
    if (what == "trigger") expected = {"A:TriggerEnter(B)", "B:TriggerEnter(A)"};
    EXPECT_EQ(journal, expected);
}

using K = BodyKind;
// Two solids report only if at least one side is dynamic. If either side is a trigger, it is
// enough that one side has a body, kinematic or dynamic, whichever side the trigger is on. Two
// static sides stay silent in both cases.
INSTANTIATE_TEST_SUITE_P(Table, PairRulesTest,
                         ::testing::Values(PairCase{K::Static, false, K::Static, false, "nothing"},
                                           PairCase{K::Static, false, K::Kinematic, false, "nothing"},
                                           PairCase{K::Kinematic, false, K::Kinematic, false, "nothing"},
                                           PairCase{K::Static, false, K::Dynamic, false, "collision"},
                                           PairCase{K::Kinematic, false, K::Dynamic, false, "collision"},
                                           PairCase{K::Dynamic, false, K::Dynamic, false, "collision"},
                                           PairCase{K::Static, true, K::Static, false, "nothing"},
                                           PairCase{K::Static, true, K::Static, true, "nothing"},
                                           PairCase{K::Static, true, K::Kinematic, false, "trigger"},
                                           PairCase{K::Static, true, K::Dynamic, false, "trigger"},
                                           PairCase{K::Kinematic, true, K::Static, false, "trigger"},
                                           PairCase{K::Kinematic, true, K::Static, true, "trigger"},
                                           PairCase{K::Kinematic, true, K::Kinematic, false, "trigger"},
                                           PairCase{K::Dynamic, true, K::Dynamic, true, "trigger"}));

TEST_F(ContactTest, TriggerCallbacksReachTheTriggerItsBodyAndTheOtherSidesBody) {
    // A trigger on a child of a kinematic body, touching a solid on a child of a dynamic body.
    engine::GameObject* enemy = Object("Enemy", {0.0f, 0.0f, 0.0f});
    AddBody(enemy, BodyKind::Kinematic);
    engine::GameObject* zone = Object("Zone", {0.0f, 0.0f, 0.0f}, enemy);
    AddSphere(zone, 1.0f, true);
    engine::GameObject* player = Object("Player", {0.5f, 0.0f, 0.0f});
    AddBody(player, BodyKind::Dynamic);
    engine::GameObject* foot = Object("Foot", {0.5f, 0.0f, 0.0f}, player);
    AddSphere(foot, 0.25f);
    Step();
    // On the trigger's side both the zone and the body above it are told. On the solid's side only
    // the body is told, so Foot has no entry of its own. The name in brackets is the object of the
    // other collider, not of its body.
    EXPECT_EQ(journal,
              (Journal{"Zone:TriggerEnter(Foot)", "Enemy:TriggerEnter(Foot)", "Player:TriggerEnter(Zone)"}));
}

TEST_F(ContactTest, ACollisionGoesToTheBodysObjectAndNamesTheOtherCollidersObject) {
    engine::GameObject* player = Object("Player", {0.0f, 0.5f, 0.0f});
    AddBody(player, BodyKind::Dynamic, true);
    engine::GameObject* feet = Object("Feet", {0.0f, 0.5f, 0.0f}, player);
    AddSphere(feet, 0.5f);
    engine::GameObject* tree = Object("Tree", {0.0f, 0.0f, 0.0f});
    engine::GameObject* trunk = Object("Trunk", {0.0f, -0.5f, 0.0f}, tree);
    AddBox(trunk, {20.0f, 1.0f, 20.0f});
    Step();
    // Feet hears nothing because its collider belongs to the body on Player. Trunk has no body
    // above it, so it is told directly and its parent Tree is not. Player is still told of Trunk,
    // and Trunk of Feet, as those objects hold the colliders.
    EXPECT_EQ(journal, (Journal{"Player:CollisionEnter(Trunk)", "Trunk:CollisionEnter(Feet)"}));
}

TEST_F(ContactTest, TriggersReportBeforeCollisionsWithinAStep) {
    Ground();
    engine::GameObject* ball = Object("Ball", {0.0f, 0.5f, 0.0f});
    AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    // The zone is made last, yet its entries must come first: triggers go before collisions
    // whatever the order of creation.
    engine::GameObject* zone = Object("Zone", {0.0f, 0.5f, 0.0f});
    AddSphere(zone, 1.0f, true);
    Step();
    EXPECT_EQ(journal, (Journal{"Ball:TriggerEnter(Zone)", "Zone:TriggerEnter(Ball)",
                                "Ground:CollisionEnter(Ball)", "Ball:CollisionEnter(Ground)"}));
}

TEST_F(ContactTest, IgnoredLayerPairsNeitherCollideNorReport) {
    engine::GameObject* ground = Ground();
    ground->SetLayer(9);
    engine::GameObject* ball = Object("Ball", {0.0f, 0.6f, 0.0f});
    ball->SetLayer(8);
    AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    engine::GameObject* zone = Object("Zone", {0.0f, 0.6f, 0.0f});
    zone->SetLayer(9);
    AddSphere(zone, 1.0f, true);
    // A body whose solid sits on a child object, off its origin: a compound, tested part by part.
    engine::GameObject* crate = Object("Crate", {3.0f, 0.6f, 0.0f});
    AddBody(crate, BodyKind::Dynamic, true);
    engine::GameObject* lid = Object("Lid", {3.0f, 1.0f, 0.0f}, crate);
    // Only the lid gets layer 8 and not the crate that has the body, so the layer that counts must
    // be that of the collider's own object.
    lid->SetLayer(8);
    AddBox(lid, {1.0f, 0.2f, 1.0f});
    world().IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the two layers does not matter.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(8, 8));
    // Over 0.6 s a free fall covers about 1.8, which takes the ball from 0.6 to about -1.2 and the
    // lid from 1.0 to about -0.8, both past the bound of -0.5.
    Step(30);
    EXPECT_EQ(journal, Journal{});
    EXPECT_LT(ball->transform()->position().y, -0.5f);  // fell through the ground
    EXPECT_LT(lid->transform()->position().y, -0.5f);

    // Colliding again once the layers may meet.
    world().IgnoreLayerCollision(8, 9, false);
    ball->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Step();
    // Searched for and not compared as a whole list, since other pairs may report now as well,
    // such as the lid, which has sunk into the slab.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Ball:CollisionEnter(Ground)"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Ball:TriggerEnter(Zone)"), journal.end());
}

TEST_F(ContactTest, NothingStepsAndNothingReportsAtTimeScaleZero) {
    Ground();
    engine::GameObject* ball = Ball("Ball", {0.0f, 0.5f, 0.0f}, BodyKind::Dynamic);
    // The ball touches the ground and is dynamic, so a single simulated step would put an enter in
    // the journal. Five frames without one show that no step ran.
    engine.time().SetTimeScale(0.0f);
    Step(5);
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(ball->transform()->position().y, 0.5f);
}

TEST_F(ContactTest, CallbacksRunInTheFixedStepAfterEveryFixedUpdate) {
    // Writes to the same journal as the contact callbacks, so that the order of the entries shows
    // which of them ran first.
    struct Stepper : engine::Component {
        Journal* journal = nullptr;
        void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    };
    Ball("A", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    engine::GameObject* zone = Ball("Zone", {0.0f, 0.0f, 0.0f}, BodyKind::Static, true);
    // The pointer has to be set before the first Step, as FixedUpdate uses it without a check.
    zone->AddComponent<Stepper>()->journal = &journal;
    Step();  // Start runs on the first frame, before its fixed steps
    EXPECT_EQ(journal, (Journal{"FixedUpdate", "A:TriggerEnter(Zone)", "Zone:TriggerEnter(A)"}));
}

}  // namespace
