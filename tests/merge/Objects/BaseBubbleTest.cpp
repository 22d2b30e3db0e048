/*
 * Follows bubbles on a small board through their life: countdown, wobble, bounce, shrinking at the
 * end, and the tap that shows a rewarded ad and pops the bubble into an ordinary object. The
 * fixture builds the bubble template in code, and Spawn creates a bubble from it and places it on
 * the board. Board, bubbles and ads live on the engine of the service scene, so one Step moves
 * them all. Countdown tests use steps that floats hold exactly, while ad tests step until an ad
 * appears or closes, within a fixed number of frames.
 */
#include "merge/Objects/BaseBubble.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/merge/MergeTestWorld.h"
#include "tests/services/Hub/ServiceScene.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

constexpr MergeFamily R = MergeFamily::Resource;

// A main board of 3 x 1 with the service hub beside it, so that taps reach the local ad network.
class BubbleTest : public ::testing::Test {
protected:
    BubbleTest() : world(scene.engine) {
        scene.StartAds();
        world.AddFamily(R, 4);
        world.AddFamily(MergeFamily::Attack, 2);
        MakeBubbleTemplate();
        // Auto load is off, so the board starts empty whatever the store holds under this key.
        board = world.MakeGrid("MainBoard", {3, 1}, "Bubbles", [](MergeGrid& g) { g.SetAutoLoad(false); });
    }

    // The bubble of the catalogue with a badge, two fills, a timer text and a pop effect.
    void MakeBubbleTemplate() {
        world.catalogue->prefabBubble = world.MakeTemplate("Bubble", [this](engine::GameObject& root) {
            engine::Engine& e = *root.engine();
            auto* b = root.AddComponent<BaseBubble>();
            b->SetVisualTransform(e.CreateGameObject("Visual", &root)->transform());
            engine::GameObject* dome = e.CreateGameObject("Dome", &root);
            // This scale is the base of the wobble; the limits 0.72 and 0.88 checked later are ten
            // percent below and above it.
            dome->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
            b->visualBubble = dome->transform();
            engine::GameObject* badge = e.CreateGameObject("Badge", &root);
            b->uiTimerParent = badge->transform();
            b->iBackground = badge->AddComponent<engine::Image>();
            b->iFilled = e.CreateGameObject("Fill", badge)->AddComponent<engine::Image>();
            b->iFilled2 = e.CreateGameObject("Fill2", badge)->AddComponent<engine::Image>();
            b->tTimer = e.CreateGameObject("Timer", badge)->AddComponent<engine::Text>();
            engine::GameObject* vfx = e.CreateGameObject("Pop", &root);
            // Inactive until the bubble pops, which has to switch it on.
            vfx->SetActive(false);
            b->SetVfxTransform(vfx->transform());
            b->SetTimeToLive(timeToLive);
        });
    }

    BaseBubble* Spawn(MergeFamily family = R, int tier = 2) {
        // The template was built in the fixture's constructor, before a test could choose another
        // lifetime. Writing the value again here makes a changed timeToLive reach the new bubble,
        // so a test has to set it before calling Spawn.
        world.catalogue->prefabBubble->root().GetComponent<BaseBubble>()->SetTimeToLive(timeToLive);
        auto* bubble =
            dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(scene.engine, family, tier));
        EXPECT_NE(bubble, nullptr);
        // No cell is named. On the empty board the bubble lands in slot 0;0, where the tests look
        // for it.
        board->Add(bubble);
        return bubble;
    }
    // Frames of a quarter second: sums of them are exact in floats.
    void Quarters(int count) {
        for (int i = 0; i < count; ++i) scene.engine.Step(0.25f);
    }
    void Run(float seconds) { scene.Run(seconds); }
    static std::string Shown(BaseBubble* b) { return b->tTimer->text; }
    MergeGridObject* InSlot(int x) { return board->GetSlot(x, 0, true)->gridObject(); }
    // Runs until the rewarded ad has come up (game time then stands still).
    void RunUntilAdShown() {
        // The limit of 500 frames makes a missing ad fail the assertion below and not hang the
        // test.
        for (int i = 0; i < 500 && !scene.mediation->ShownAd(); ++i)
            scene.engine.Step(Velquin::GameUtils::test::kDt);
        ASSERT_TRUE(scene.mediation->ShownAd());
    }
    void RunUntilAdClosed() {
        for (int i = 0; i < 500 && scene.mediation->ShownAd(); ++i)
            scene.engine.Step(Velquin::GameUtils::test::kDt);
        // One more frame after the ad has gone lets its outcome take effect before the test looks
        // at the bubble.
        scene.engine.Step(Velquin::GameUtils::test::kDt);
    }

    float timeToLive = 60.0f;
    // Has to stay above world, which is built on this scene's engine. Members are destroyed in
    // reverse order, so the engine also outlives the world.
    Velquin::GameUtils::test::ServiceScene scene;
    MergeTestWorld world;
    MergeGrid* board = nullptr;
};

}  // namespace

TEST_F(BubbleTest, TheBadgeShowsTheRemainingSecondsWithHalvesToEven) {
    BaseBubble* bubble = Spawn();
    EXPECT_EQ(bubble->previousSecondRemaining(), 60);
    struct Case {
        int quarters;  // elapsed, in quarter seconds
        const char* shown;
    };
    // 59.75 -> 60, 59.5 -> 60 (even), 59.25 -> 59, 58.5 -> 58 (even), 57.5 -> 58 (even), 56.75 -> 57.
    const Case cases[] = {{1, "60"}, {2, "60"}, {3, "59"}, {6, "58"}, {10, "58"}, {13, "57"}};
    int elapsed = 0;
    for (const Case& c : cases) {
        // The cases count from the spawn, so only the difference to the previous one is stepped:
        // going from 3 to 6 runs three more quarters.
        Quarters(c.quarters - elapsed);
        elapsed = c.quarters;
        EXPECT_EQ(Shown(bubble), c.shown) << "after " << elapsed * 0.25f << " s";
        EXPECT_EQ(bubble->previousSecondRemaining(), std::stoi(c.shown));
    }
}

TEST_F(BubbleTest, TheFillsFollowTheRemainingShareAndTheBadgePulsesOnEachNewSecond) {
    BaseBubble* bubble = Spawn();
    engine::Transform* badge = bubble->uiTimerParent.get();
    Quarters(2);  // 59.5 left: still 60, no pulse
    EXPECT_EQ(badge->localScale(), engine::Vector3::one());
    // At 59.5 s the rounding to even still gives 60. This small step brings the time to 59.46875
    // s, which rounds to 59 and starts the pulse.
    scene.engine.Step(0.03125f);  // shows 59; the pulse starts large and has begun to shrink
    EXPECT_GT(badge->localScale().x, 1.03f);
    EXPECT_LT(badge->localScale().x, 1.05f);
    // Completes the first 0.15 s of the pulse, where the badge is at its smallest, 0.95. The next
    // 0.15 s bring it back to full size.
    scene.engine.Step(0.15f - 0.03125f);
    EXPECT_NEAR(badge->localScale().x, 0.95f, 1e-4f);
    scene.engine.Step(0.15f);
    EXPECT_NEAR(badge->localScale().x, 1.0f, 1e-4f);
    Run(1.0f);
    // About 1.8 s have passed by now, so the share is near 58.2 / 60 = 0.97. The tolerance of
    // 0.002 stands for 0.12 s of a 60 s life.
    const float share = (bubble->timeToLive() - bubble->totalTimePast()) / bubble->timeToLive();
    EXPECT_NEAR(bubble->iFilled->fillAmount(), share, 0.002f);
    EXPECT_NEAR(bubble->iFilled2->fillAmount(), share, 0.002f);
}

TEST_F(BubbleTest, AtTheEndOfItsLifeTheBubbleShowsZeroShrinksAndLeavesItsSlot) {
    timeToLive = 1.0f;
    BaseBubble* bubble = Spawn();
    // The Ref turns false once the bubble is destroyed. The raw pointer cannot show this and must
    // not be used after that point.
    engine::Ref<BaseBubble> ref(bubble);
    // Frames whose sums are exact, the last one reaching the lifetime.
    Quarters(3);
    scene.engine.Step(0.125f);
    scene.engine.Step(0.0625f);
    const float fullSize = bubble->transform()->localScale().x;
    EXPECT_FALSE(engine::Tweens::IsTweening(*bubble->transform())) << "not yet shrinking";
    // So far 0.75 + 0.125 + 0.0625 = 0.9375 s have passed, and this step makes it exactly 1 s. The
    // shrink already advances within the frame that starts it.
    scene.engine.Step(0.0625f);
    EXPECT_EQ(Shown(bubble), "0");
    EXPECT_EQ(bubble->previousSecondRemaining(), 0);
    EXPECT_LT(bubble->transform()->localScale().x, 0.7f * fullSize) << "shrinking";
    scene.engine.Step(0.0625f);
    ASSERT_TRUE(ref);
    EXPECT_LT(bubble->transform()->localScale().x, 0.2f * fullSize);
    EXPECT_NEAR(bubble->iFilled->fillAmount(), 0.0f, 0.01f) << "the fills run down to 0";
    EXPECT_EQ(Shown(bubble), "0") << "the countdown has stopped";
    // The shrink has now had 3 x 0.0625 = 0.1875 s, more than its 0.15 s, so the bubble must be
    // destroyed and its slot free.
    scene.engine.Step(0.0625f);
    EXPECT_FALSE(ref) << "gone within 0.15 s";
    EXPECT_TRUE(board->GetSlot(0, 0, true)->IsEmpty());
}

TEST_F(BubbleTest, TheBubbleWobblesEachAxisOnItsOwnWithinTenPercent) {
    BaseBubble* bubble = Spawn();
    engine::Transform* dome = bubble->visualBubble.get();
    Run(0.3f);  // every axis is still in its first step (at least 0.4 s)
    const engine::Vector3 s = dome->localScale();
    // All axes start from 0.8; x and z first go down while y goes up.
    EXPECT_LE(s.x, 0.8f);
    EXPECT_GE(s.y, 0.8f);
    EXPECT_LE(s.z, 0.8f);
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        scene.engine.Step(Velquin::GameUtils::test::kDt);
        const engine::Vector3 v = dome->localScale();
        for (float axis : {v.x, v.y, v.z}) {
            ASSERT_GE(axis, 0.72f - 1e-4f);
            ASSERT_LE(axis, 0.88f + 1e-4f);
        }
        // Compares x with z because both start in the same direction; a difference between them
        // can only come from separate timing. The y axis would differ from the start.
        moved = moved || v.x != v.z;
    }
    EXPECT_TRUE(moved) << "the axes drift apart";
}

TEST_F(BubbleTest, TheOfferedObjectSitsInTheBubbleAndWobblesWithIt) {
    BaseBubble* bubble = Spawn();
    engine::Transform* visual = bubble->visualObject()->transform();
    EXPECT_EQ(visual->parent(), bubble->visualBubble.get());
    // The dome is scaled down, so moving the visual under it would shrink it unless its local
    // scale made up for that. The untouched visualTransform gives the size to compare with.
    EXPECT_NEAR(visual->lossyScale().x, bubble->visualTransform()->lossyScale().x, 1e-5f)
        << "moved under the dome keeping its size";
}

TEST_F(BubbleTest, ReleasingTheBubbleBouncesItsNode) {
    BaseBubble* bubble = Spawn();
    const float base = bubble->transform()->localScale().x;
    bubble->onReleaseHold.Raise();
    // The bounce has three parts of 0.1 s, and each step ends on one of them: up to 1.1, down to
    // 0.9, then back to the base size.
    scene.engine.Step(0.1f);
    EXPECT_NEAR(bubble->transform()->localScale().x, 1.1f * base, 1e-4f);
    scene.engine.Step(0.1f);
    EXPECT_NEAR(bubble->transform()->localScale().x, 0.9f * base, 1e-4f);
    scene.engine.Step(0.1f);
    EXPECT_NEAR(bubble->transform()->localScale().x, base, 1e-4f);
}

TEST_F(BubbleTest, ATapWatchedToTheEndPopsTheBubbleIntoAnOrdinaryObject) {
    BaseBubble* bubble = Spawn(R, 2);
    engine::Ref<BaseBubble> ref(bubble);
    // Held separately because the effect has to be detached from the bubble and live on after it.
    engine::Ref<engine::Transform> vfx(bubble->vfxTransform());
    int added = 0;
    // Subscribed after Spawn, so the bubble's own arrival is not counted and the expected 1 is the
    // object that replaces it.
    board->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject*) { ++added; });
    bubble->onReleaseClick.Raise();
    RunUntilAdShown();
    RunUntilAdClosed();
    EXPECT_FALSE(ref);
    MergeGridObject* popped = InSlot(0);
    ASSERT_NE(popped, nullptr);
    EXPECT_NE(dynamic_cast<MergeGridObjectMergeable*>(popped), nullptr);
    EXPECT_EQ(popped->family(), R);
    EXPECT_EQ(popped->tier(), 2);
    EXPECT_EQ(added, 1);
    ASSERT_TRUE(vfx) << "the pop effect outlives the bubble";
    EXPECT_TRUE(vfx->gameObject()->activeSelf());
    // Runs just past the 5 s after which the effect is removed.
    Run(5.1f);
    EXPECT_FALSE(vfx) << "and goes 5 s later";
}

TEST_F(BubbleTest, ASkippedOrMissingAdLeavesTheBubbleCountingDown) {
    BaseBubble* bubble = Spawn();
    engine::Ref<BaseBubble> ref(bubble);
    bubble->onReleaseClick.Raise();
    RunUntilAdShown();
    // Set before the skip, so that an ad loaded as a replacement fails too and the second tap
    // finds none ready.
    scene.mediation->FailNextLoads(100);  // the next rewarded ad never loads
    ASSERT_TRUE(scene.mediation->Skip());
    RunUntilAdClosed();
    ASSERT_TRUE(ref);
    EXPECT_EQ(InSlot(0), bubble);

    Run(3.0f);
    // Confirms that no rewarded ad is available; otherwise the next tap would test the wrong path.
    ASSERT_FALSE(scene.ads->IsRewardBasedVideo());
    const float before = bubble->totalTimePast();
    bubble->onReleaseClick.Raise();
    Run(1.0f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(InSlot(0), bubble);
    // One second has been run, so a clock that kept going has gained more than 0.9 s, with some
    // room for frame rounding.
    EXPECT_GT(bubble->totalTimePast(), before + 0.9f) << "the countdown runs on";
}

TEST_F(BubbleTest, PoppingABubbleWhoseFamilyVanishedLeavesItsSlotEmpty) {
    BaseBubble* bubble = Spawn(MergeFamily::Attack, 1);
    // The family is removed after the bubble was made, so the bubble exists but the object meant
    // to replace it cannot be created.
    std::erase_if(world.catalogue->listMergeFamillies,
                  [](const auto& f) { return f->mergeFamilyType == MergeFamily::Attack; });
    engine::LogCapture log;
    // Called directly, which reaches the pop without showing an ad.
    bubble->_PopBubble();
    scene.engine.Step(Velquin::GameUtils::test::kDt);
    EXPECT_TRUE(board->GetSlot(0, 0, true)->IsEmpty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cant find any MergeFamilly of type Attack"));
}

TEST_F(BubbleTest, ASavedBubbleComesBackAsAnOrdinaryObject) {
    Spawn(R, 3);
    // A saved cell holds a tier and a family but nothing that marks a bubble, so the type is lost
    // on purpose of the format and the reload makes an ordinary object.
    board->Save();
    // Uses the same key and leaves auto load on, so this board is filled from the save while it is
    // created.
    MergeGrid* reloaded = world.MakeGrid("Again", {3, 1}, "Bubbles");
    MergeGridObject* back = reloaded->GetSlot(0, 0, true)->gridObject();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<BaseBubble*>(back), nullptr);
    EXPECT_EQ(back->family(), R);
    EXPECT_EQ(back->tier(), 3);
}
