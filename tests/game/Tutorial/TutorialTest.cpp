/*
 * Checks the looping hand hint that leads the player from a board item to the hand slot of the
 * equipment board. The fixture builds both boards, then a finger renderer and the tutorial in one
 * batch, and hands the tutorial its item last. Tests start the hint, step the engine in slices of
 * 0.05 seconds and read the finger's alpha and position to see which phase the cycle is in.
 * Objects are put into slots directly with SetGridObject, so no cursor or pointer input is
 * involved.
 */
#include "game/Tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/merge/MergeTestWorld.h"
#include "tests/support/Frames.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

// A main board with the first item at (0, 0), an equipment board whose slot (0, 0) is the hand
// slot, and the tutorial pointing from one to the other.
class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        world.AddFamily(MergeFamily::Resource, 3);
        board =
            world.MakeGrid("MainBoard", {2, 1}, "TutorialMain", [](MergeGrid& g) { g.SetAutoLoad(false); });
        equipment = world.MakeGrid("Equipment", {1, 1}, "TutorialEquipment", [](MergeGrid& g) {
            g.SetAutoLoad(false);
            g.transform()->SetPosition({0, 0, 6});
        });
        // The item has to exist before its transform can be given to the tutorial at the end of
        // the constructor, and the hand slot before the batch below refers to it.
        item = board->Add(MergeFamily::Resource, 0, 0, 0);
        hand = equipment->GetSlot(0, 0, true);
        world.engine.CreateInBatch([&] {
            engine::GameObject* fingerObject = world.engine.CreateGameObject("Finger");
            fingerRenderer = fingerObject->AddComponent<engine::ShapeRenderer>();
            fingerRenderer->SetSharedMaterial(
                std::make_shared<engine::Material>("Hand", engine::Color::white()));
            tutorial = world.engine.CreateGameObject("Tutorial")->AddComponent<Tutorial>();
            tutorial->finger = fingerRenderer;
            tutorial->slotHand = hand->transform();
        });
        tutorial->woodResource = item->transform();
    }
    float Alpha() const { return fingerRenderer->material()->color.a; }
    engine::Vector3 FingerAt() const { return fingerRenderer->transform()->position(); }
    void Run(float seconds) { engine::test::StepFor(world.engine, seconds, 0.05f); }

    MergeTestWorld world;
    MergeGrid* board = nullptr;
    MergeGrid* equipment = nullptr;
    MergeGridObject* item = nullptr;
    MergeGridSlot* hand = nullptr;
    engine::ShapeRenderer* fingerRenderer = nullptr;
    Tutorial* tutorial = nullptr;
};

}  // namespace

TEST_F(TutorialTest, TheHandStaysHiddenUntilTheHintStarts) {
    EXPECT_EQ(Tutorial::Instance.get(), tutorial);
    EXPECT_FALSE(fingerRenderer->gameObject()->activeSelf());
    Run(1.0f);
    EXPECT_FALSE(fingerRenderer->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->isRunning());
}

// The run times follow the phases of one cycle: fade in until 0.5 s, jump from 0.5 to 1.5 s, fade
// out until 2.0 s. The first check inside the jump falls at 1.0 s, its middle, where the finger
// must be at least 0.5 above the higher of the two ends.
TEST_F(TutorialTest, OneCycleFadesInJumpsToTheSlotFadesOutAndStartsOver) {
    const engine::Vector3 start = item->transform()->position();
    const engine::Vector3 end = hand->transform()->position();
    tutorial->StartTutorial();
    EXPECT_TRUE(fingerRenderer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Run(0.5f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR((FingerAt() - start).magnitude(), 0.0f, 1e-4f) << "no move while fading in";
    Run(0.5f);
    EXPECT_GT(FingerAt().y, std::max(start.y, end.y) + 0.5f) << "half way up the arc";
    Run(0.5f);
    EXPECT_NEAR((FingerAt() - end).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
    // One more slice after the fade-out lets the loop restart, so the finger is back at the start
    // while still nearly transparent.
    Run(0.05f);
    EXPECT_NEAR((FingerAt() - start).magnitude(), 0.0f, 1e-4f) << "the next cycle starts over";
    Run(0.45f);
    // The tolerance is wide because the restart can cost a slice: 0.05 of a 0.5 s fade is 0.1 of
    // alpha, just within 0.12.
    EXPECT_NEAR(Alpha(), 1.0f, 0.12f);
}

TEST_F(TutorialTest, TheLoopKeepsItsPositionsWhenTheItemMoves) {
    const engine::Vector3 start = item->transform()->position();
    tutorial->StartTutorial();
    // The item moves after the hint has started. At 2.05 s the second cycle has begun, and the
    // finger must be back at the position read before the move, so the path is not read again from
    // the item.
    board->GetSlot(1, 0, true)->SetGridObject(item, true, true);
    Run(2.05f);
    EXPECT_NEAR((FingerAt() - start).magnitude(), 0.0f, 1e-4f);
}

TEST_F(TutorialTest, BringingTheItemIntoTheHandSlotEndsTheHintForGood) {
    tutorial->StartTutorial();
    // At 0.7 s the jump is under way, so ending the hint has a running move to stop and the later
    // position check means something.
    Run(0.7f);
    board->GetSlot(1, 0, true)->SetGridObject(item, true, true);
    EXPECT_TRUE(tutorial->isRunning()) << "another slot of the board is not the hand slot";
    hand->SetGridObject(item, true, true);
    EXPECT_TRUE(tutorial->hasEnded());
    EXPECT_FALSE(fingerRenderer->gameObject()->activeSelf());
    const engine::Vector3 stoppedAt = FingerAt();
    Run(1.0f);
    EXPECT_EQ(FingerAt(), stoppedAt) << "its tweens were stopped";

    // Taking the item out of the hand slot again restores the starting layout, which shows that
    // the ended state itself blocks the restart and not where the item lies.
    board->GetSlot(0, 0, true)->SetGridObject(item, true, true);
    tutorial->StartTutorial();
    EXPECT_FALSE(fingerRenderer->gameObject()->activeSelf()) << "never restarts";
}

TEST_F(TutorialTest, AnotherObjectInTheHandSlotLeavesTheHintRunning) {
    tutorial->StartTutorial();
    // A different tier at cell (1, 0) is used, so the tutorial has to tell its own item from a
    // foreign object arriving in the same slot.
    MergeGridObject* other = board->Add(MergeFamily::Resource, 2, 1, 0);
    hand->SetGridObject(other, true, true);
    EXPECT_TRUE(tutorial->isRunning());
    EXPECT_TRUE(fingerRenderer->gameObject()->activeSelf());
}

TEST_F(TutorialTest, StopAnimationHidesTheHandAndFreezesIt) {
    tutorial->StartTutorial();
    // 0.75 s lies inside the jump. Both targets are asked afterwards because the cycle animates
    // two things: the transform for the move and the renderer for the fade.
    Run(0.75f);
    tutorial->StopAnimation();
    EXPECT_FALSE(fingerRenderer->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Tweens::IsTweening(*fingerRenderer->transform()));
    EXPECT_FALSE(engine::Tweens::IsTweening(*fingerRenderer));
}
