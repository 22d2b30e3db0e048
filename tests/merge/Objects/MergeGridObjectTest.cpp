/*
 * Plays merge objects on a one-row, three-slot board and checks what their events and calls do to
 * slots, tiers, scales and logs. Objects enter through the grid's Add; a test then raises a
 * pointer event such as onReleaseHold or calls MergeWith, Evolve or CanMergeWith directly. Slot
 * changes are visible as soon as the call returns, while scaling, flying and destruction take game
 * time, so the tests run frames before they look. The family settings belong to the world, and a
 * test that swaps a prefab does so before it adds objects.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/merge/MergeTestWorld.h"
#include "tests/support/Frames.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

constexpr MergeFamily A = MergeFamily::Resource;
constexpr MergeFamily B = MergeFamily::Attack;

class MergeGridObjectTest : public ::testing::Test {
protected:
    // Family A gets tiers 0 to 3 and family B tiers 0 to 2, so tier 3 of A is the last one it can
    // show. Several tests below depend on exactly these counts.
    MergeGridObjectTest() {
        world.AddFamily(A, 4);
        world.AddFamily(B, 3);
        grid = world.MakeGrid("Board", {3, 1}, "Objects", [](MergeGrid& g) { g.SetAutoLoad(false); });
    }
    MergeGridObjectMergeable* Add(MergeFamily family, int tier, int x) {
        // The row is fixed at 0 because the board is one slot high. The cast yields null when the
        // object is not mergeable, and callers use the result without a check, so a prefab put in
        // for this helper needs a MergeGridObjectMergeable on its root.
        return dynamic_cast<MergeGridObjectMergeable*>(grid->Add(family, tier, x, 0));
    }
    // Runs frames until `seconds` of game time have passed.
    void Run(float seconds) { world.Frame(engine::test::FramesFor(seconds, test::kFrame)); }
    // The scale tests read x alone, so a change that scales only y or z would pass them unseen.
    static float ScaleX(engine::Transform* t) { return t->localScale().x; }

    MergeTestWorld world;
    MergeGrid* grid = nullptr;
};

// Sits before the grid object on its node, so it hears the object's creation step.
struct SpawnProbe : engine::Component {
    // Points at a counter on the test's stack. It is set while the template is being built, and
    // the instance that the grid creates counts through it.
    int* spawned = nullptr;
    void Awake() override {
        // The probe is added to the root before the grid object, yet its Awake already finds that
        // object. Subscribing here puts the handler in place before onSpawn is raised; any later
        // and the count would stay 0.
        MergeGridObject* object = gameObject()->GetComponent<MergeGridObject>();
        object->onSpawn.Subscribe([this, object] {
            EXPECT_FALSE(object->isDirty()) << "onSpawn ends the creation step, before any visual";
            ++*spawned;
        });
    }
};

TEST_F(MergeGridObjectTest, CreationRaisesSpawnAndVisualsMarkTheObjectDirty) {
    int spawned = 0;
    MergeTemplate probe = world.MakeTemplate("Probe", [&](engine::GameObject& root) {
        root.AddComponent<SpawnProbe>()->spawned = &spawned;
        root.AddComponent<MergeGridObjectMergeable>();
    });
    // The prefab has to be swapped before Add, because Add builds the object from it. This
    // template has no separate holder node, so the visual ends up directly under the object, as
    // the last check shows.
    world.Family(B)->_prefabBaseObject = probe;
    MergeGridObject* object = grid->Add(B, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(object->isDirty()) << "its first visual raised onSetVisual";
    EXPECT_EQ(object->visualObject()->transform()->parent(), object->transform())
        << "no holder: the object itself";
}

TEST_F(MergeGridObjectTest, ReleaseInASlotSnapsBackAndBounces) {
    MergeGridObjectMergeable* object = Add(A, 0, 1);
    // Moves the object off its slot first; otherwise the zero local position below would hold
    // without any snapping.
    object->transform()->SetPosition({4, 1, 3});
    object->onReleaseHold.Raise();
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3::zero());
    engine::Transform* holder = object->visualTransform();
    // The bounce is sampled at three moments: about 0.9 after 0.1 s, about 1.07 after 0.2 s and
    // exactly 1 after 0.3 s. It runs on the visual's transform, not on the object that was snapped
    // back. Changing a step's length moves these samples and fails the test.
    Run(0.1f);
    EXPECT_NEAR(ScaleX(holder), 0.9f, 0.01f);
    Run(0.1f);
    EXPECT_NEAR(ScaleX(holder), 1.07f, 0.01f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(ScaleX(holder), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(*holder));
}

TEST_F(MergeGridObjectTest, ReleaseOutsideAnySlotDoesNothing) {
    // Created without the grid, so the object has no slot to return to. The release must then
    // leave its position alone and start no tween.
    MergeGridObject* loose = SO_MergeDatas::CreateGridObject(world.engine, A, 0);
    loose->transform()->SetPosition({4, 1, 3});
    loose->onReleaseHold.Raise();
    EXPECT_EQ(loose->transform()->position(), engine::Vector3(4, 1, 3));
    EXPECT_FALSE(engine::Tweens::IsTweening(*loose->visualTransform()));
}

TEST_F(MergeGridObjectTest, HoverGrowsOnlyForAHeldObjectThatCanMerge) {
    MergeGridObjectMergeable* target = Add(A, 1, 0);
    MergeGridObjectMergeable* twin = Add(A, 1, 1);
    MergeGridObjectMergeable* other = Add(A, 2, 2);
    engine::Transform* holder = target->visualTransform();

    // Hovering has two separate effects: the hovered flag is set for whatever object is above,
    // while growth depends on whether that object can merge. Tier 2 over tier 1 therefore sets the
    // flag and leaves the scale at 1.
    target->onIsHoveredByGridObject.Raise(other);
    EXPECT_TRUE(target->isHovered());
    Run(0.2f);
    EXPECT_FLOAT_EQ(ScaleX(holder), 1.0f) << "tier 2 cannot merge into tier 1";
    target->onStoppedBeingHovered.Raise();
    EXPECT_FALSE(target->isHovered());
    EXPECT_FALSE(engine::Tweens::IsTweening(*holder)) << "already at scale 1: not animated";

    target->onIsHoveredByGridObject.Raise(twin);
    Run(0.2f);
    EXPECT_FLOAT_EQ(ScaleX(holder), 1.35f);
    target->onStoppedBeingHovered.Raise();
    // Growth to 1.35 is complete after 0.2 s and the way back to 1 after 0.25 s.
    Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(holder), 1.0f);

    // The bubble has the same family and tier as the target, so tier and family cannot be what
    // refuses it; its kind is the sole reason the scale stays at 1.
    MergeGridObject* bubble = SO_MergeDatas::CreateBubbleObject(world.engine, A, 1);
    target->onIsHoveredByGridObject.Raise(bubble);
    EXPECT_TRUE(target->isHovered());
    Run(0.2f);
    EXPECT_FLOAT_EQ(ScaleX(holder), 1.0f) << "a bubble is not mergeable";
}

TEST_F(MergeGridObjectTest, MergingTwoTiersLeavesTheNextTierInTheTargetSlot) {
    MergeGridObjectMergeable* giver = Add(A, 2, 0);
    MergeGridObjectMergeable* receiver = Add(A, 2, 2);
    std::vector<std::pair<MergeGridObjectMergeable*, MergeGridObjectMergeable*>> given;
    giver->onMergeGive.Subscribe([&](auto* g, auto* r) { given.emplace_back(g, r); });
    int added = 0, dirty = 0;
    // Subscribed after both objects were added, so the single call counted below is for the merge
    // result.
    grid->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject*) { ++added; });
    grid->onIsDirty.Subscribe([&](MergeGrid*) { ++dirty; });
    // Adding the two objects also makes the grid dirty. Running a frame and then resetting the
    // counter keeps that notice out of the merge's count.
    world.Frame();
    dirty = 0;

    giver->MergeWith(receiver);
    MergeGridObject* result = grid->GetSlot(2, 0, true)->gridObject();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->family(), A);
    EXPECT_EQ(result->tier(), 3);
    EXPECT_TRUE(grid->GetSlot(0, 0, true)->IsEmpty());
    EXPECT_EQ(giver->gridSlot(), nullptr);
    // For a short while slot and object disagree: the slot already holds the result, but the
    // receiver still points to the slot. Code that runs in this window cannot assume that an
    // object's slot holds that object. The giver's link, by contrast, is cleared at once.
    EXPECT_EQ(receiver->gridSlot(), grid->GetSlot(2, 0, true))
        << "the receiver keeps its slot until destroyed";
    EXPECT_EQ(
        given,
        (std::vector<std::pair<MergeGridObjectMergeable*, MergeGridObjectMergeable*>>{{giver, receiver}}));
    EXPECT_TRUE(grid->hasObjectsChanged());
    EXPECT_EQ(added, 1);
    // The pop-in scales the result's own transform, whereas hover and bounce scale the visual's.
    // The scale is already 0 when MergeWith returns, so the result is not seen at full size first.
    EXPECT_EQ(ScaleX(result->transform()), 0.0f) << "the result pops in from nothing";
    world.Frame();
    // One merge empties a slot and refills another, yet the grid raises onIsDirty once for the
    // whole frame.
    EXPECT_EQ(dirty, 1);
    EXPECT_FALSE(grid->hasObjectsChanged()) << "lives for one frame";

    Run(0.1f);
    EXPECT_EQ(world.LiveObjects().size(), 1u) << "giver and receiver are gone";
    Run(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(result->transform()), 1.0f);
    EXPECT_EQ(grid->GetSlot(2, 0, true)->gridObject(), result);
}

TEST_F(MergeGridObjectTest, ResultPopsThroughItsOvershootSteps) {
    MergeGridObjectMergeable* giver = Add(A, 0, 0);
    MergeGridObjectMergeable* receiver = Add(A, 0, 1);
    giver->MergeWith(receiver);
    engine::Transform* result = grid->GetSlot(1, 0, true)->gridObject()->transform();
    // The low mark starts far above any expected scale, so the first sample taken after the peak
    // replaces it.
    float highest = 0.0f, lowestAfterPeak = 10.0f;
    bool peaked = false;
    for (int i = 0; i < 30; ++i) {
        world.Frame();
        highest = std::max(highest, ScaleX(result));
        // The result starts at scale 0, so a minimum taken from the start would be near 0 and say
        // nothing about the dip. Tracking begins once the scale has passed 1.15, just under the
        // 1.2 peak, and then finds the 0.8 low before the scale settles at 1.
        if (highest > 1.15f) peaked = true;
        if (peaked) lowestAfterPeak = std::min(lowestAfterPeak, ScaleX(result));
    }
    EXPECT_NEAR(highest, 1.2f, 0.01f);
    EXPECT_NEAR(lowestAfterPeak, 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(ScaleX(result), 1.0f);
}

TEST_F(MergeGridObjectTest, GiverFliesToTheReceiverAndShrinksAway) {
    MergeGridObjectMergeable* giver = Add(A, 0, 0);
    MergeGridObjectMergeable* receiver = Add(A, 0, 2);
    // The reference turns false when the node is destroyed; a raw pointer could not be tested
    // after that.
    engine::Ref<engine::GameObject> giverNode(giver->gameObject());
    giver->MergeWith(receiver);
    // By 0.05 s the giver has reached the receiver's slot, and by 0.1 s it is gone.
    Run(0.05f);
    ASSERT_TRUE(giverNode);
    EXPECT_EQ(giverNode->transform()->position(), grid->GetSlot(2, 0, true)->transform()->position());
    Run(0.05f);
    EXPECT_FALSE(giverNode) << "destroyed once it has shrunk";
}

// The cursor's order when the target gives: the merge, then the end of the hover on the giver.
TEST_F(MergeGridObjectTest, HoveredGiverWithoutAHolderIsStillMergedAway) {
    world.Family(A)->_prefabBaseObject = world.MakeTemplate(
        "NoHolder", [](engine::GameObject& root) { root.AddComponent<MergeGridObjectMergeable>(); });
    MergeGridObjectMergeable* held = Add(A, 1, 0);
    MergeGridObjectMergeable* hovered = Add(A, 1, 2);
    // Without a holder, visualTransform returns the object itself. Hover growth and the giver's
    // shrinking then compete for one transform, which is the case this test is about.
    ASSERT_EQ(hovered->visualTransform(), hovered->transform());
    hovered->onIsHoveredByGridObject.Raise(held);
    Run(0.05f);
    ASSERT_GT(ScaleX(hovered->transform()), 1.0f) << "it grows under the held object";
    engine::Ref<engine::GameObject> giver(hovered->gameObject());

    hovered->MergeWith(held);
    // Ending a hover normally brings the scale back to 1. Coming after MergeWith, it must not
    // replace the shrink, since the giver is destroyed at the end of that shrink and would
    // otherwise stay alive.
    hovered->onStoppedBeingHovered.Raise();
    Run(0.2f);
    EXPECT_FALSE(giver) << "the giver shrank away and was destroyed";
    ASSERT_EQ(world.LiveObjects().size(), 1u);
    // The held object was the receiver, so the tier 2 result appears in its slot 0, not under the
    // pointer in slot 2.
    EXPECT_EQ(grid->GetSlot(0, 0, true)->gridObject()->tier(), 2);
}

TEST_F(MergeGridObjectTest, HoverThatStartsDuringTheReleaseBounceTakesOverTheHolder) {
    MergeGridObjectMergeable* object = Add(A, 1, 0);
    MergeGridObjectMergeable* twin = Add(A, 1, 1);
    object->onReleaseHold.Raise();
    Run(0.05f);
    object->onIsHoveredByGridObject.Raise(twin);
    // The bounce lasts 0.3 s and has 0.25 s left when the hover starts. Running 0.3 s outlasts
    // both it and the growth, so a bounce still at work would have left the scale at 1.
    Run(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(object->visualTransform()), 1.35f) << "the bounce no longer pulls it back";
}

TEST_F(MergeGridObjectTest, TopTierOfAFamilyThatGoesOnEvolvesIntoTheNextFamily) {
    world.Family(A)->hasNextFamily = true;
    world.Family(A)->nextFamily = B;
    // Tier 3 is the top of family A, so the next step would be tier 4, which it lacks. With
    // hasNextFamily set, the answer is tier 0 of nextFamily instead.
    MergeGridObjectMergeable* top = Add(A, 3, 0);
    MergeGridObjectMergeable* next = top->GetNextEvolution();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->family(), B);
    EXPECT_EQ(next->tier(), 0);
    // nextFamily still names B here; clearing the flag alone is enough to end the chain.
    world.Family(A)->hasNextFamily = false;
    EXPECT_EQ(top->GetNextEvolution(), nullptr) << "no tier 4 and no next family";
}

TEST_F(MergeGridObjectTest, MergeIntoAnObjectWithoutNextEvolutionLeavesBothInPlace) {
    MergeGridObjectMergeable* giver = Add(A, 3, 0);
    MergeGridObjectMergeable* receiver = Add(A, 3, 1);
    engine::LogCapture log;
    giver->MergeWith(receiver);
    EXPECT_EQ(grid->GetSlot(0, 0, true)->gridObject(), giver);
    EXPECT_EQ(grid->GetSlot(1, 0, true)->gridObject(), receiver);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // A giver in a real merge is gone after 0.1 s, so 0.5 s is long enough to show that the
    // refused merge did not start a delayed destruction.
    Run(0.5f);
    EXPECT_EQ(world.LiveObjects().size(), 2u);
}

TEST_F(MergeGridObjectTest, EvolveShowsTheNextTierAndMarksTheSlotDirty) {
    MergeGridObjectMergeable* object = Add(A, 1, 0);
    world.Frame();
    // Evolve raises the tier in place: the same object stays in its slot and swaps its visual. The
    // slot and grid are checked without a frame between, so the dirty marks must be set during the
    // call.
    engine::GameObject* visual = object->Evolve();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(object->tier(), 2);
    EXPECT_EQ(object->visualObject(), visual);
    EXPECT_EQ(visual->name(), "Resource2(Clone)");
    EXPECT_TRUE(grid->GetSlot(0, 0, true)->isDirty());
    EXPECT_TRUE(grid->isDirty());
}

TEST_F(MergeGridObjectTest, ObjectWithoutFamilyWarnsButStillAsks) {
    MergeGridObjectMergeable* object = Add(A, 1, 0);
    MergeGridObjectMergeable* target = Add(A, 1, 1);
    object->SetFamily(MergeFamily::None);
    object->gameObject()->SetName("Odd");
    // Capturing begins after the family and name are changed, so what is found below was logged by
    // CanMergeWith. The missing family does not stop it early: it warns with the node's name,
    // still looks the family up, logs that failure as an error and answers No.
    engine::LogCapture log;
    EXPECT_EQ(object->CanMergeWith(target), ResultCanMergeWith::No);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "ObjectMergeable : family is None, is it normal ? Odd"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SO_MergeDatas : Cant find any MergeFamilly of type None"));
}

TEST_F(MergeGridObjectTest, VisualOfAMissingTierIsLogged) {
    MergeGridObject* object = Add(A, 0, 0);
    engine::LogCapture log;
    EXPECT_EQ(object->CreateObjectVisual(7), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No prefab of tier 7 in mergeFamilly Resource"));
    log.Clear();
    // Helmet was never added to this world, so the family lookup fails first and the prefab lookup
    // second, giving two messages in that order. For tier 7 above, the family exists and the
    // message about the prefab is the one looked for.
    EXPECT_EQ(object->CreateObjectVisual(MergeFamily::Helmet, 0), nullptr);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].message, "SO_MergeDatas : Cant find any MergeFamilly of type Helmet");
    EXPECT_EQ(log.entries()[1].message, "No prefab of tier 0 in mergeFamilly Helmet");
}

}  // namespace
