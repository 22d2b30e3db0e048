/*
 * Runs the ready-made tweens for moving, scaling, jumping, turning, looking at a point, colours
 * and plain values, and compares the results with values worked out by hand. The object sits under
 * a moved and turned parent, so a tween working in the wrong space misses its numbers. Tables
 * drive the vector and rotation cases, mostly checked half-way and at the end of a one-second
 * linear run. The remaining tests cover when a start value is read, how tweens on one property
 * share it, and what they leave untouched.
 */
#include <functional>
#include <string>

#include "TweenFixture.h"

using namespace engine;
using namespace engine::test;

namespace {
// The object sits under a parent at (10, 0, 0) turned 90 degrees about Y, which maps local (x, y, z)
// to world (10 + z, y, -x): local (1, 2, 3) is world (13, 2, -1). World and local forms differ.
struct FactoryTest : TweenTest {
    GameObject* parent = engine.CreateGameObject("parent");
    void SetUp() override {
        parent->transform()->SetPosition({10, 0, 0});
        parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        obj->SetParent(parent, false);
        // Set after the parenting, since a local position is only meaningful relative to the
        // parent it is meant for.
        t->SetLocalPosition({1, 2, 3});
    }
};

// One row of the vector table. `make` builds a tween lasting one second, `read` picks the property
// and the space to compare in, and `mid` and `end` are the values expected after half and all of
// that time with a linear ease.
struct VectorCase {
    std::string name;
    std::function<Tween(Transform&)> make;
    std::function<Vector3(const Transform&)> read;
    Vector3 mid;
    Vector3 end;
};

Vector3 World(const Transform& t) {
    return t.position();
}
Vector3 Local(const Transform& t) {
    return t.localPosition();
}
Vector3 LocalScale(const Transform& t) {
    return t.localScale();
}

// The mid values follow from the start state that the test restores for each row. Move goes from
// world (13, 2, -1) to (23, 4, -1), so half-way is (18, 3, -1); an axis that a tween does not
// drive keeps its start value.
const std::vector<VectorCase>& VectorCases() {
    static const std::vector<VectorCase> cases = {
        {"Move",
         [](Transform& t) {
             return Tweens::Move(t, {23, 4, -1}, 1);
         },
         World,
         {18, 3, -1},
         {23, 4, -1}},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 23, 1); }, World, {18, 2, -1}, {23, 2, -1}},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 4, 1); }, World, {13, 3, -1}, {13, 4, -1}},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, 3, 1); }, World, {13, 2, 1}, {13, 2, 3}},
        {"LocalMove",
         [](Transform& t) {
             return Tweens::LocalMove(t, {3, 2, 1}, 1);
         },
         Local,
         {2, 2, 2},
         {3, 2, 1}},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, 5, 1); }, Local, {3, 2, 3}, {5, 2, 3}},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 0, 1); }, Local, {1, 1, 3}, {1, 0, 3}},
        {"LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 7, 1); }, Local, {1, 2, 5}, {1, 2, 7}},
        {"ScaleUniform",
         [](Transform& t) { return Tweens::Scale(t, 3.0f, 1); },
         LocalScale,
         {2, 2, 2},
         {3, 3, 3}},
        {"ScaleVector",
         [](Transform& t) {
             return Tweens::Scale(t, Vector3{3, 1, 2}, 1);
         },
         LocalScale,
         {2, 1, 1.5f},
         {3, 1, 2}},
        {"ScaleX", [](Transform& t) { return Tweens::ScaleX(t, 3, 1); }, LocalScale, {2, 1, 1}, {3, 1, 1}},
        {"ScaleY", [](Transform& t) { return Tweens::ScaleY(t, 5, 1); }, LocalScale, {1, 3, 1}, {1, 5, 1}},
        {"ScaleZ", [](Transform& t) { return Tweens::ScaleZ(t, 0, 1); }, LocalScale, {1, 1, 0.5f}, {1, 1, 0}},
        // One hop of power 1: the apex is halfway, on top of the straight line to the end.
        {"Jump",
         [](Transform& t) {
             return Tweens::Jump(t, {15, 2, -1}, 1, 1, 1);
         },
         World,
         {14, 3, -1},
         {15, 2, -1}},
        {"LocalJump",
         [](Transform& t) {
             // The straight line from local (1, 2, 3) is at (2, 3, 3) half-way, and the hop of
             // power 2 lifts y to 5.
             return Tweens::LocalJump(t, {3, 4, 3}, 2, 1, 1);
         },
         Local,
         {2, 5, 3},
         {3, 4, 3}},
    };
    return cases;
}
}  // namespace

TEST_F(FactoryTest, VectorTweensReachTheirMidAndEndValues) {
    for (const VectorCase& c : VectorCases()) {
        SCOPED_TRACE(c.name);
        // Rows share one object, so position and scale go back to the start that the table's
        // numbers assume.
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalScale(Vector3::one());
        // Without a linear ease the tween would use its OutQuad default and be three quarters
        // along at half time.
        Tween tween = c.make(*t).SetEase(Ease::Linear);
        Run(0.5f);
        ExpectNear(c.read(*t), c.mid, 1e-3f);
        Run(0.5f);
        ExpectNear(c.read(*t), c.end, 1e-3f);
        // A tween still active here would go on writing into the next row's run.
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(FactoryTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    Tweens::MoveX(*t, 23, 1).SetEase(Ease::Linear);
    Tweens::MoveZ(*t, 3, 1).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t->position(), {18, 2, 1}, 1e-3f);
    // Another writer changes y between the two halves. Both tweens must keep to their own axis, so
    // the 7 survives while x and z reach their ends.
    t->SetPosition({18, 7, 1});
    Run(0.5f);
    ExpectNear(t->position(), {23, 7, 3}, 1e-3f);
}

TEST_F(FactoryTest, TweensWithoutAnEaseUseOutQuad) {
    Tweens::LocalMoveX(*t, 5, 1);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so x has covered three quarters of the way
    // from 1 to 5.
    EXPECT_NEAR(t->localPosition().x, 1 + 4 * 0.75f, 1e-3f);
}

TEST_F(FactoryTest, JumpHopsCountTimesOnTopOfTheLineToTheEnd) {
    Tweens::Jump(*t, {17, 4, -1}, 2, 2, 1).SetEase(Ease::Linear);
    for (int quarter = 0; quarter < 4; ++quarter) {
        Run(0.2f);
        // Samples fall at 0.2, 0.4, 0.6 and 0.8, away from the points where a half hop ends, so
        // rounding cannot change which half is chosen below.
        const float p = 0.2f * static_cast<float>(quarter + 1);
        EXPECT_NEAR(t->position().x, 13 + 4 * p, 1e-3f);
        const float s = p * 4.0f;  // four half hops
        const int half = static_cast<int>(std::floor(s));
        const float f = s - static_cast<float>(half);
        // Even halves rise with OutQuad and odd halves mirror them down. At 0.2, s is 0.8 and the
        // hop 0.96, so y is 2 + 0.4 + 1.92 = 4.32. At 0.4, s is 1.6, the falling half gives 0.64
        // and y is 4.08.
        const float hop = half % 2 == 0 ? EaseValue(Ease::OutQuad, f) : EaseValue(Ease::OutQuad, 1 - f);
        EXPECT_NEAR(t->position().y, 2 + 2 * p + 2 * hop, 1e-3f) << "at " << p;
    }
    Run(0.2f);
    ExpectNear(t->position(), {17, 4, -1}, 1e-3f);
}

// As the dinosaur's type switch uses it: a delayed jump stands still through its delay and leaps from
// wherever the object is when the delay ends.
TEST_F(FactoryTest, ADelayedJumpWaitsThenLeapsFromWhereTheObjectIsThen) {
    int started = 0;
    int completed = 0;
    Tweens::Jump(*t, {17, 2, -1}, 1, 1, 1)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++started; })
        .OnComplete([&] { ++completed; });
    Run(0.2f);
    ExpectNear(t->position(), {13, 2, -1}, 1e-3f);
    EXPECT_EQ(started, 0);
    // Moved during the delay: the leap must run from 9 to 17, which puts it at 13 half-way.
    t->SetPosition({9, 2, -1});
    Run(0.3f);
    // The delay has just run out and the jump has covered no distance yet.
    ExpectNear(t->position(), {9, 2, -1}, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(started, 1);
    ExpectNear(t->position(), {13, 3, -1}, 1e-3f);  // halfway along, at the top of the hop
    EXPECT_EQ(completed, 0);
    Run(0.5f);
    ExpectNear(t->position(), {17, 2, -1}, 1e-3f);
    EXPECT_EQ(completed, 1);
}

// As the enemy turning to the player with a new look-at every frame: tweens on one property all run,
// in the order they were made, each reading its start when it first plays and writing every update,
// so the newest has the last word; a direct write does not stop them.
TEST_F(FactoryTest, TweensOnOnePropertyAllWriteInTheirOrderAndADirectWriteLosesToThem) {
    Tween first = Tweens::MoveX(*t, 23, 1).SetEase(Ease::Linear);
    Tween second = Tweens::MoveX(*t, 3, 0.5f).SetEase(Ease::Linear);
    // First frame: the first starts from 13 and writes 14; the second starts from 14.
    Run(0.2f);
    // Two fifths of the second tween's 0.5 s have passed: 14 - 11 * 0.4 = 9.6. The first tween
    // also wrote in this frame, but earlier, so its value is overwritten.
    EXPECT_NEAR(t->position().x, 14.0f + (3.0f - 14.0f) * 0.4f, 1e-3f);
    Run(0.3f);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-3f) << "the second ends last in the frame";
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(first.IsActive());
    Run(0.1f);
    // At 0.6 s the first tween stands at 13 + 10 * 0.6 = 19. It works from its stored start, not
    // from the 3 that the second one left.
    EXPECT_NEAR(t->position().x, 19.0f, 1e-3f) << "the first goes on along its own line";
    t->SetPosition({0, 2, -1});
    Run(0.1f);
    // The direct write of 0 lasts only until the next update, which puts x back on the line at 13
    // + 10 * 0.7 = 20.
    EXPECT_NEAR(t->position().x, 20.0f, 1e-3f);
    EXPECT_TRUE(first.IsActive());
}

TEST_F(FactoryTest, RotationsTurnWorldOrLocal) {
    // `world` says whether a row's expected rotations are compared with the world or the local
    // rotation.
    struct RotationCase {
        std::string name;
        std::function<Tween(Transform&)> make;
        bool world;
        Quaternion mid;
        Quaternion end;
    };
    // The object starts at world rotation Euler(0, 90, 0), local identity.
    const RotationCase cases[] = {
        {"Rotate",
         [](Transform& t) {
             // The type is written out because Rotate also takes a Quaternion.
             return Tweens::Rotate(t, Vector3{0, 180, 0}, 1);
         },
         true, Quaternion::Euler(0, 135, 0), Quaternion::Euler(0, 180, 0)},
        {"LocalRotate",
         [](Transform& t) {
             return Tweens::LocalRotate(t, Vector3{0, 90, 0}, 1);
         },
         false, Quaternion::Euler(0, 45, 0), Quaternion::Euler(0, 90, 0)},
        {"RotateQuaternion", [](Transform& t) { return Tweens::Rotate(t, Quaternion::Euler(0, 0, 0), 1); },
         true, Quaternion::Euler(0, 45, 0), Quaternion::identity()},
        {"RotateByWorld",
         [](Transform& t) {
             // A turn about a world axis is multiplied on the left of the rotation the object
             // already has.
             return Tweens::RotateBy(t, {90, 0, 0}, 1);
         },
         true, Quaternion::AngleAxis(45, Vector3::right()) * Quaternion::Euler(0, 90, 0),
         Quaternion::AngleAxis(90, Vector3::right()) * Quaternion::Euler(0, 90, 0)},
        {"RotateBySelf",
         [](Transform& t) {
             return Tweens::RotateBy(t, {90, 0, 0}, 1, Space::Self);
         },
         false, Quaternion::Euler(45, 0, 0), Quaternion::Euler(90, 0, 0)},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the object back to world Euler(0, 90, 0) before each row, as the expected values
        // assume.
        t->SetLocalRotation(Quaternion::identity());
        c.make(*t).SetEase(Ease::Linear);
        Run(0.5f);
        ExpectRotation(c.world ? t->rotation() : t->localRotation(), c.mid);
        Run(0.5f);
        ExpectRotation(c.world ? t->rotation() : t->localRotation(), c.end);
    }
}

TEST_F(FactoryTest, RotateByAFullTurnLoopsForEver) {
    t->SetLocalRotation(Quaternion::identity());
    // A full turn ends at the rotation it began with, so blending between the two end rotations
    // would not move at all; the angle itself has to be driven. At 360 degrees in 4 s it turns 90
    // degrees a second.
    Tween spin = Tweens::RotateBy(*t, {0, 0, -360}, 4).SetEase(Ease::Linear).SetLoops(-1);
    Run(1.0f);
    ExpectRotation(t->rotation(),
                   Quaternion::AngleAxis(-90, Vector3::forward()) * Quaternion::Euler(0, 90, 0));
    // At 5 s one loop is over and 1 s of the next has played, so the rotation equals the one at 1
    // s.
    Run(4.0f);
    ExpectRotation(t->rotation(),
                   Quaternion::AngleAxis(-90, Vector3::forward()) * Quaternion::Euler(0, 90, 0));
    Run(1.0f);
    ExpectRotation(t->rotation(),
                   Quaternion::AngleAxis(-180, Vector3::forward()) * Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(FactoryTest, LookAtTurnsTowardsThePointReadAtTheStart) {
    // World position (13, 2, -1), facing world +x (Euler 0, 90, 0).
    Tweens::LookAt(*t, {13, 12, 9}, 1).SetEase(Ease::Linear);
    // The direction is the target minus the object's position: (13, 12, 9) - (13, 2, -1) = (0, 10,
    // 10).
    const Quaternion end = Quaternion::LookRotation({0, 10, 10});
    Run(0.5f);
    ExpectRotation(t->rotation(), Quaternion::Slerp(Quaternion::Euler(0, 90, 0), end, 0.5f));
    Run(0.5f);
    ExpectRotation(t->rotation(), end);
}

TEST_F(FactoryTest, LookAtWithTheVerticalAxisConstrainedTurnsOnlyTheHeading) {
    int completed = 0;
    // The direction is (0, 48, 10). With its height left out only +z remains, which is the
    // identity rotation. The duration of 0 makes the tween finish within a single step.
    Tweens::LookAt(*t, {13, 50, 9}, 0, AxisConstraint::Y).OnComplete([&] { ++completed; });
    engine.Step(kDt);
    EXPECT_EQ(completed, 1);
    ExpectRotation(t->rotation(), Quaternion::identity());
    ExpectNear(t->forward(), Vector3::forward(), 1e-3f);
}

TEST_F(FactoryTest, ValueTweensSetThroughTheirSetters) {
    // The setters write to locals of this test, so the tweens have to be over before it returns;
    // both end after 1 s.
    float value = 0.0f;
    Tweens::To(
        engine, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1)
        .SetEase(Ease::Linear);
    Color color(0, 0, 1, 0);
    Tweens::ColorTo(
        *obj, [&] { return color; }, [&](Color c) { color = c; }, Color(1, 0, 0, 1), 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Each channel blends by itself: red rises from 0 to 0.5 while blue falls from 1 to 0.5.
    EXPECT_EQ(color, Color(0.5f, 0, 0.5f, 0.5f));
    Run(0.5f);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_EQ(color, Color(1, 0, 0, 1));
}

TEST_F(FactoryTest, FadeTweensOnlyTheAlpha) {
    Color color(0.2f, 0.4f, 0.6f, 0.0f);
    Tweens::Fade(
        *obj, [&] { return color; }, [&](Color c) { color = c; }, 1.0f, 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    color.r = 0.9f;  // someone else tints it meanwhile
    Run(0.5f);
    // The red written from outside survives, so the tween must read the current colour at each
    // update and replace only its alpha.
    EXPECT_EQ(color, Color(0.9f, 0.4f, 0.6f, 1.0f));
}

TEST_F(FactoryTest, FillAmountStaysWithinZeroAndOne) {
    float fill = 0.0f;
    float highest = 0.0f;
    Tweens::FillAmount(
        *obj, [&] { return fill; },
        [&](float v) {
            fill = v;
            // Records the largest value ever handed to the setter, so an overshoot between the two
            // checks is noticed as well.
            highest = std::max(highest, v);
        },
        1.5f, 1)
        .SetEase(Ease::OutBack);
    Run(0.5f);
    EXPECT_NEAR(fill, 1.0f, 1e-6f);  // OutBack overshoots past 1 at mid-way: clamped
    Run(0.5f);
    // The requested end of 1.5 is held to 1 too, not only the overshoot on the way.
    EXPECT_FLOAT_EQ(fill, 1.0f);
    EXPECT_LE(highest, 1.0f);
}

TEST_F(FactoryTest, RelativeTweensAddTheEndToTheStart) {
    // The end is an offset: with the start read as (5, 0, 0) after the delay it becomes (6, 0, 0).
    // A start read at creation would have kept the old y and z of 2 and 3.
    Tweens::LocalMove(*t, {1, 0, 0}, 1).SetRelative().SetDelay(0.2f);
    t->SetLocalPosition({5, 0, 0});  // read when the tween starts, after its delay
    Run(1.2f);
    ExpectNear(t->localPosition(), {6, 0, 0}, 1e-3f);
}
