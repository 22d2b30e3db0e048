/*
 * Checks that a transform, its Rigidbody and the simulation agree on pose and velocity. A test
 * builds objects with the fixture's helpers, writes through one of them (a transform, a velocity,
 * a force, a move), runs Step and reads the outcome from another, at times with a raycast to find
 * where the world holds the shape. Many writes show only after a Step, so the order of write, Step
 * and expectation is part of what is tested. RunHeap stands apart: it builds an engine of its own
 * for each run, so that whole runs can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log/Log.h"

#include "PhysicsFixture.h"

using namespace engine::test;

namespace {

using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

class BodySyncTest : public PhysicsFixture {};

// The tests that run 50 steps count on this being 0.02 s, so that 50 steps make one second and a
// speed of 3 ends 3 units away.
constexpr float kDt = engine::Time::kFixedDeltaTime;

TEST_F(BodySyncTest, ASetVelocityIsIntegratedWithGravityFromTheNextStep) {
    engine::GameObject* ball = Object("Ball", {0.0f, 10.0f, 0.0f});
    engine::Rigidbody* rb = AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    rb->SetVelocity({1.0f, 2.0f, 0.0f});
    // The body hands back the new velocity before any step has run.
    EXPECT_EQ(rb->velocity(), Vector3(1.0f, 2.0f, 0.0f));
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, 2.0f - 9.81f * kDt, 1e-5f);
    // The position moved by the new velocity over the step, and the transform shows it.
    const Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, kDt * 1.0f, 1e-5f);
    // Gravity changes the velocity first and the position then uses the result: 2 - 9.81 * 0.02 =
    // 1.8038, and 10 + 0.02 * 1.8038 = 10.036. Moving by the old velocity would give 10.04, far
    // outside the tolerance of 1e-5.
    EXPECT_NEAR(p.y, 10.0f + kDt * (2.0f - 9.81f * kDt), 1e-5f);
    // Compared exactly: the body and the transform must hold the same position, not two that are
    // merely close.
    EXPECT_EQ(rb->position(), p);
}

TEST_F(BodySyncTest, WithoutGravityABodyKeepsItsVelocity) {
    engine::GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    rb->SetVelocity({0.0f, 0.0f, 3.0f});
    Step(50);
    // One second at 3 units per second. The tolerance is wider than for a single step because
    // rounding adds up over 50 of them.
    EXPECT_NEAR(ball->transform()->position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

TEST_F(BodySyncTest, ATransformMovedByCodeMovesItsBodyBeforeTheNextStep) {
    engine::GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    Step();
    // The ball stands at x = 0.02 by now. The write must reach the body before the next step
    // integrates it, giving 5 + 0.02; a step taken from the body's own old pose would end at 0.04
    // instead.
    ball->transform()->SetPosition({5.0f, 5.0f, 5.0f});
    Step();
    // Placed, and the velocity it had goes on.
    EXPECT_NEAR(ball->transform()->position().x, 5.0f + kDt, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

// Moves its object a little in every frame's update, as a tween does.
struct Mover : engine::Component {
    Vector3 step;
    void Update() override { transform()->SetPosition(transform()->position() + step); }
};

TEST_F(BodySyncTest, AKinematicBodyFollowsItsTransformAndPushesWhatIsInItsWay) {
    engine::GameObject* ground = Ground();
    (void)ground;
    engine::GameObject* pusher = Object("Pusher", {-2.0f, 0.5f, 0.0f});
    AddBody(pusher, BodyKind::Kinematic);
    AddBox(pusher, {1.0f, 1.0f, 1.0f});
    // The mover runs in Update, so its write in one frame reaches the body in the step of the
    // next. After 60 frames the body has seen 59 moves: -2 + 0.05 * 59 = 0.95.
    pusher->AddComponent<Mover>()->step = {0.05f, 0.0f, 0.0f};
    engine::GameObject* crate = Object("Crate", {0.0f, 0.5f, 0.0f});
    AddBody(crate, BodyKind::Dynamic, true);
    AddBox(crate, {1.0f, 1.0f, 1.0f});
    Step(60);
    // The mover writes the transform after the steps of each frame; the body followed every one.
    EXPECT_NEAR(pusher->GetComponent<engine::Rigidbody>()->position().x, -2.0f + 0.05f * 59, 1e-4f);
    // Both boxes are 1 wide, so centres that just touch are 1 apart. The bound of 0.9 leaves room
    // because the transform is already one move of 0.05 ahead of its body.
    EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x + 0.9f);
    EXPECT_GT(crate->transform()->position().x, 1.0f);
}

TEST_F(BodySyncTest, MovePositionAndMoveRotationApplyAtTheNextSimulation) {
    engine::GameObject* k = Ball("Kinematic", {0.0f, 0.0f, 0.0f}, BodyKind::Kinematic);
    auto* krb = k->GetComponent<engine::Rigidbody>();
    krb->MovePosition({1.0f, 0.0f, 0.0f});
    krb->MoveRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // The moves are requests for the next simulation, so the transform must still be where it was.
    EXPECT_EQ(k->transform()->position(), Vector3::zero());
    Step();
    EXPECT_NEAR(k->transform()->position().x, 1.0f, 1e-5f);
    // The angle between the two rotations is compared, not their components, since q and -q stand
    // for the same rotation.
    EXPECT_NEAR(Quaternion::Angle(k->transform()->rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)), 0.0f,
                0.05f);

    engine::GameObject* d = Ball("Dynamic", {0.0f, 0.0f, 5.0f}, BodyKind::Dynamic);
    auto* drb = d->GetComponent<engine::Rigidbody>();
    // Freezing the rotation keeps the simulation from turning the body, but a rotation asked for
    // by code must still be applied in full, on the transform and on the body alike.
    drb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    drb->MoveRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Step();
    EXPECT_NEAR(Quaternion::Angle(d->transform()->rotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)), 0.0f,
                0.05f);
    EXPECT_NEAR(Quaternion::Angle(drb->rotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)), 0.0f, 0.05f);
}

TEST_F(BodySyncTest, ADynamicBodyIsPlacedByMovePositionAndKeepsItsVelocity) {
    engine::GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    rb->SetVelocity({0.0f, 0.0f, 1.0f});
    // A dynamic body is put at the target before it is integrated, so its own motion comes on top:
    // x = 4 and z = 1 * 0.02. The jump must not turn into speed, which would be 4 / 0.02 = 200
    // units per second.
    rb->MovePosition({4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().z, kDt, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
}

TEST_F(BodySyncTest, AKinematicBodyThatLeapsIsTeleportedAndFlingsNothing) {
    // A crate resting on the ground where a kinematic box reappears (a fighter jumping home).
    Ground();
    engine::GameObject* crate = Object("Crate", {0.0f, 0.5f, 0.0f});
    auto* crateBody = AddBody(crate, BodyKind::Dynamic, true);
    AddBox(crate, {1.0f, 1.0f, 1.0f});
    engine::GameObject* fighter = Object("Fighter", {-20.0f, 0.5f, 0.0f});
    AddBody(fighter, BodyKind::Kinematic);
    AddBox(fighter, {1.0f, 1.0f, 1.0f});
    Step(5);
    // The leap is 19.1 units in one step, which as a sweep would be 19.1 / 0.02 = 955 units per
    // second. It ends with the fighter's right face at -0.4 and the crate's left face at about
    // -0.5, so the two overlap by some 0.1 and the crate does get pushed.
    fighter->transform()->SetPosition({-0.9f, 0.5f, 0.0f});
    Step();
    // Pushed out of the overlap, not hit at the speed of a 19 m step.
    EXPECT_LT(crateBody->velocity().magnitude(), 15.0f);
    // Exact, because a teleported body takes the transform's position as it is.
    EXPECT_EQ(fighter->GetComponent<engine::Rigidbody>()->position(), Vector3(-0.9f, 0.5f, 0.0f));
}

TEST_F(BodySyncTest, FrozenAxesDoNotMoveOrTurn) {
    Ground();
    // An off-centre landing would tip a free box over; a frozen one lands flat and keeps its x.
    engine::GameObject* box = Object("Box", {0.0f, 1.0f, 0.0f});
    engine::Rigidbody* rb = AddBody(box, BodyKind::Dynamic, true);
    AddBox(box, {1.0f, 1.0f, 1.0f});
    // The velocity along x and the spin about z are set after the constraints, so they ask for
    // motion on axes that are already frozen. Neither may show, which is why x and the rotation
    // are compared exactly further down.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    rb->SetVelocity({3.0f, 0.0f, 0.0f});
    rb->SetAngularVelocity({0.0f, 0.0f, 5.0f});
    Step(50);
    EXPECT_EQ(box->transform()->position().x, 0.0f);
    // The box drops 0.5 from y = 1 in about a third of a second, so one second is enough for it to
    // land; its centre then rests half its height above the ground's top at y = 0.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(box->transform()->rotation(), Quaternion::identity());
}

TEST_F(BodySyncTest, ForcesActOverTheStepAndImpulsesAtOnce) {
    engine::GameObject* a = Ball("A", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    engine::GameObject* b = Ball("B", {0.0f, 5.0f, 0.0f}, BodyKind::Dynamic);
    auto* ra = a->GetComponent<engine::Rigidbody>();
    auto* rb = b->GetComponent<engine::Rigidbody>();
    // The masses come before the forces because the impulse is divided by the mass at once: 10 / 2
    // = 5.
    ra->SetMass(2.0f);
    rb->SetMass(2.0f);
    ra->AddForce({10.0f, 0.0f, 0.0f});                              // 5 m/s^2 for one step
    rb->AddForce({10.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);  // +5 m/s now
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
    Step();
    EXPECT_NEAR(ra->velocity().x, 5.0f * kDt, 1e-5f);
    // The second step catches a force that is not cleared. It would speed the ball up again, to
    // 0.2, where one step of 5 m/s^2 gives 5 * 0.02 = 0.1.
    Step();
    EXPECT_NEAR(ra->velocity().x, 5.0f * kDt, 1e-5f);  // forces last one step
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
}

TEST_F(BodySyncTest, AChildColliderIsPartOfItsParentsBodyAndMovesWithIt) {
    engine::GameObject* player = Object("Player", {0.0f, 0.0f, 0.0f});
    auto* rb = AddBody(player, BodyKind::Dynamic);
    engine::GameObject* hand = Object("Hand", {2.0f, 0.0f, 0.0f}, player);
    auto* sphere = AddSphere(hand, 0.5f);
    // The child's collider has found the body on its parent before any step has run.
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    rb->SetVelocity({0.0f, 0.0f, 1.0f});
    Step(50);
    EXPECT_NEAR(hand->transform()->position().z, 1.0f, 1e-4f);
    engine::RaycastHit hit;
    // The ray starts at y = 5 above the place the hand should have reached. The sphere's top is at
    // y = 0.5, hence the distance of 4.5 checked below.
    ASSERT_TRUE(world().Raycast(engine::Ray({2.0f, 5.0f, 1.0f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider.get(), sphere);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // Moved within the body (an animation would), the part follows from the next step.
    hand->transform()->SetLocalPosition({-2.0f, 0.0f, 0.0f});
    // Stopping the body keeps it at z = 1, so the next rays can aim at a fixed spot: the body is
    // at x = 0 and the local -2 puts the hand at x = -2.
    rb->SetVelocity(Vector3::zero());
    Step();
    ASSERT_TRUE(world().Raycast(engine::Ray({-2.0f, 5.0f, 1.0f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider.get(), sphere);

    // Without the body it is a static collider of its own.
    rb->SetEnabled(false);
    Step();
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    ASSERT_TRUE(world().Raycast(engine::Ray({-2.0f, 5.0f, 1.0f}, {0, -1, 0}), hit));
    // The Rigidbody component is still on the parent, only disabled, and a hit must not name it.
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(BodySyncTest, SwitchingToKinematicStopsTheSimulationMovingIt) {
    engine::GameObject* ball = Object("Ball", {0.0f, 10.0f, 0.0f});
    engine::Rigidbody* rb = AddBody(ball, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    Step(10);
    EXPECT_LT(ball->transform()->position().y, 10.0f);
    rb->SetIsKinematic(true);
    // The pose is taken after the switch and must stay exactly the same for ten steps, although
    // the ball was falling and its gravity setting is still on.
    const Vector3 held = ball->transform()->position();
    Step(10);
    EXPECT_EQ(ball->transform()->position(), held);
}

TEST_F(BodySyncTest, TheWorldsGravityAndABodysCloneFollowTheirSettings) {
    world().SetGravity({0.0f, 0.0f, -2.0f});
    EXPECT_EQ(world().gravity(), Vector3(0.0f, 0.0f, -2.0f));
    // The settings are made on a template before it is instantiated, so mass, velocity and
    // collider have to travel with each copy. The template is not in the world itself: the count
    // below is 2, for the two copies.
    std::unique_ptr<engine::GameObject> shell = engine.CreateTemplate("Shell");
    auto* rb = shell->AddComponent<engine::Rigidbody>();
    rb->SetMass(3.0f);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    shell->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    engine::GameObject* a =
        engine.Instantiate(*shell, Vector3{0.0f, 5.0f, 0.0f}, engine::Quaternion::identity());
    engine::GameObject* b =
        engine.Instantiate(*shell, Vector3{0.0f, 9.0f, 0.0f}, engine::Quaternion::identity());
    // Switched off on one copy only; the other must go on falling, which shows that the copies do
    // not share their settings.
    b->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    EXPECT_EQ(world().bodyCount(), 2);
    Step(50);
    EXPECT_EQ(a->GetComponent<engine::Rigidbody>()->mass(), 3.0f);
    // One second of the world's gravity of -2 along z. The speed of 1 along x, copied from the
    // template, has moved the body by 1 in the same time.
    EXPECT_NEAR(a->GetComponent<engine::Rigidbody>()->velocity().z, -2.0f, 1e-4f);
    EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(b->GetComponent<engine::Rigidbody>()->velocity().z, 0.0f, 1e-6f);
}

// ---------------------------------------------------------------- determinism

// Twenty boxes and spheres dropped in a heap from seeded positions; the poses after two seconds.
std::vector<float> RunHeap(uint64_t seed) {
    engine::Engine e;
    // Seeded before the first draw, as the positions and rotations below all come from this
    // generator.
    e.random().Seed(seed);
    engine::GameObject* ground = e.CreateGameObject("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* g = e.CreateGameObject("Piece");
        // Parts in braces are evaluated from left to right, so x is drawn before z on each run.
        // The heights climb by 0.6 from 1.0 to 12.4, which lets the pieces land one after another.
        g->transform()->SetPosition(
            {e.random().Range(-1.0f, 1.0f), 1.0f + i * 0.6f, e.random().Range(-1.0f, 1.0f)});
        g->transform()->SetRotation(Quaternion::Euler(0.0f, e.random().Range(0.0f, 360.0f), 0.0f));
        g->AddComponent<engine::Rigidbody>();
        // Odd pieces are spheres and even ones boxes, ten of each.
        if (i % 2)
            g->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        else
            g->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.5f, 0.8f});
        pieces.push_back(g);
    }
    e.RunFrames(100, engine::Time::kFixedDeltaTime);
    std::vector<float> out;
    for (engine::GameObject* g : pieces) {
        const Vector3 p = g->transform()->position();
        const Quaternion q = g->transform()->rotation();
        // Seven floats for each piece, in the order of creation, make 140 in all for the 20
        // pieces.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminismTest, TheSameSeedGivesBitIdenticalPoses) {
    const std::vector<float> first = RunHeap(7);
    const std::vector<float> second = RunHeap(7);
    // The sizes must match before memcmp reads the same number of bytes from both.
    ASSERT_EQ(first.size(), second.size());
    // Bits are compared and not values, so there is no tolerance: even 0.0 against -0.0 would
    // count as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And the heap really moved: a different seed lands elsewhere.
    const std::vector<float> other = RunHeap(8);
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(float)), 0);
}

TEST_F(BodySyncTest, NumbersThatAreNotNumbersNeverReachTheSimulation) {
    // The capture has to exist before the first bad call, or the errors counted below would be
    // missed.
    engine::LogCapture log;
    const float nan = std::nanf("");
    engine::GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f}, BodyKind::Dynamic);
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    rb->SetVelocity({nan, 0.0f, 0.0f});
    rb->AddForce({0.0f, std::numeric_limits<float>::infinity(), 0.0f});
    rb->MovePosition({nan, nan, nan});
    // One error for each refused call: the NaN velocity, the infinite force and the NaN position.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    Step();
    // The refused calls left the last good velocity of 1 in place, so one step moves the ball by
    // 0.02.
    EXPECT_NEAR(ball->transform()->position().x, kDt, 1e-6f);

    // A transform set to NaN by a broken script: the body stays put, once reported.
    ball->transform()->SetPosition({nan, 0.0f, 0.0f});
    Step(3);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Ball has a position or rotation that is not a number"));
    // Only one more than the three before, although three steps ran: the bad transform is not
    // reported again at each step.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    engine::RaycastHit hit;
    // The ray is aimed by the position the body reports, so a hit shows that the shape is still in
    // the world at that place.
    EXPECT_TRUE(world().Raycast(engine::Ray({rb->position().x, 5.0f, 0.0f}, {0, -1, 0}), hit));
}

// A body at rest may sleep in the simulation; nothing of it may show.
TEST_F(BodySyncTest, ABodyAtRestStillReportsAndWakesForWhatChangesAroundIt) {
    engine::GameObject* ground = Ground();
    engine::GameObject* box = Object("Box", {0.0f, 0.5f, 0.0f});
    engine::Rigidbody* body = AddBody(box, BodyKind::Dynamic, true);
    AddBox(box, {1.0f, 1.0f, 1.0f});
    auto y = [&] { return box->transform()->position().y; };
    auto x = [&] { return box->transform()->position().x; };
    // Four seconds at rest: long enough to fall asleep.
    Step(200);
    EXPECT_NEAR(y(), 0.5f, 0.05f);
    // A resting pair must go on sending a stay to both sides in each step, asleep or not.
    EXPECT_EQ(During([&] { Step(); }), (Journal{"Ground:CollisionStay(Box)", "Box:CollisionStay(Ground)"}));

    // A velocity set by code moves it at once.
    const float before = x();
    body->SetVelocity({2.0f, 0.0f, 0.0f});
    Step();
    // At a speed of 2 a step covers 0.04; asking for 0.01 leaves room for friction to slow the
    // box.
    EXPECT_GT(x(), before + 0.01f);

    // A kinematic body driven into it pushes it.
    Step(200);
    const float rested = x();
    // The pusher starts with a gap of 0.5 between the faces. Its 30 moves of 0.05 bring its centre
    // to where the box had rested, so the box, being 1 wide, has to give way by about 1; the check
    // asks for half of that.
    engine::GameObject* pusher = Object("Pusher", {rested - 1.5f, 0.5f, 0.0f});
    AddBody(pusher, BodyKind::Kinematic);
    AddBox(pusher, {1.0f, 1.0f, 1.0f});
    for (int i = 0; i < 30; ++i) {
        pusher->transform()->SetPosition(pusher->transform()->position() +
                                         engine::Vector3(0.05f, 0.0f, 0.0f));
        Step();
    }
    EXPECT_GT(x(), rested + 0.5f);
    engine.Destroy(pusher);

    // The ground moved down by code: it falls after it.
    Step(200);
    // The slab is 1 thick, so its top is now at -3 and the box should come to rest with its centre
    // at -2.5. The fall of 3 takes about 0.8 s of the one second given.
    ground->transform()->SetPosition({0.0f, -3.5f, 0.0f});
    Step(50);
    EXPECT_NEAR(y(), -2.5f, 0.1f);

    // The ground gone: it falls.
    Step(200);
    engine.Destroy(ground);
    // Free fall over 30 steps, or 0.6 s, is about 1.8, which takes the box from -2.5 to about
    // -4.3.
    Step(30);
    EXPECT_LT(y(), -4.0f);
}

}  // namespace
