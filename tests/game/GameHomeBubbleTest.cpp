/*
 * Checks when coming home puts a bubble on the main board, and of which family and tier. A test
 * stores a level, makes one or more trips through a fight and back, and then picks the bubbles out
 * of the board's items. The fixture sets the spawn rate to 1 to take chance out of the count, and
 * the derived fixture runs the same trips with the player in the "ResourceFamilies" sample.
 */
#include <gtest/gtest.h>

#include "framework/Data/DataManager.h"
#include "merge/Objects/BaseBubble.h"
#include "tests/game/GameFlowScene.h"

using namespace Velquin;
using Velquin::test::GameFlowScene;
using Velquin::test::GameFlowSetup;

namespace {

class HomeBubbleTest : public ::testing::Test {
protected:
    // The rate is set after the scene has already opened at home, so it applies to the later
    // entries that the tests make.
    explicit HomeBubbleTest(bool inSample = false) : scene(Setup(inSample)) { scene.game->spawnRate = 1.0f; }
    static GameFlowSetup Setup(bool inSample) {
        GameFlowSetup s;
        s.resourceFamiliesSample = inSample;
        return s;
    }
    void SetLevel(int level) { scene.world.data->SetInt(DataManager::LEVEL, level); }
    // Leaves home for a fight and comes back, as the back button does.
    void ComeHome() {
        // Home has to be left first, because setting the state the game is already in does
        // nothing.
        scene.game->SetState(Game::States::Playing);
        scene.game->SetState(Game::States::Home);
        scene.engine().Step(0.02f);
    }
    std::vector<BaseBubble*> Bubbles() const {
        std::vector<BaseBubble*> out;
        for (MergeGridObject* o : scene.Items())
            if (auto* b = dynamic_cast<BaseBubble*>(o)) out.push_back(b);
        return out;
    }

    GameFlowScene scene;
};

class HomeBubbleInSampleTest : public HomeBubbleTest {
protected:
    HomeBubbleInSampleTest() : HomeBubbleTest(true) {}
};

}  // namespace

TEST_F(HomeBubbleTest, LevelOneNeverGetsABubbleEvenWhenItAlwaysWould) {
    SetLevel(1);
    // At a rate of 1 these five entries would add five bubbles if the level did not hold them
    // back.
    for (int i = 0; i < 5; ++i) ComeHome();
    EXPECT_TRUE(Bubbles().empty());
}

TEST_F(HomeBubbleTest, FromLevelTwoEachHomeEntryAddsAResourceBubbleOfAnAllowedTier) {
    SetLevel(2);
    // The bound is exclusive: 3 allows tiers 0, 1 and 2.
    scene.game->maxTierExcluded = 3;
    for (int i = 0; i < 4; ++i) ComeHome();
    const std::vector<BaseBubble*> bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 4u);
    for (BaseBubble* b : bubbles) {
        EXPECT_EQ(b->family(), MergeFamily::Resource);
        EXPECT_GE(b->tier(), 0);
        EXPECT_LT(b->tier(), 3);
    }
}

TEST_F(HomeBubbleTest, ASpawnRateOfZeroNeverAddsOneAndAFullBoardLeavesNoneOutside) {
    SetLevel(3);
    scene.game->spawnRate = 0.0f;
    for (int i = 0; i < 5; ++i) ComeHome();
    EXPECT_TRUE(Bubbles().empty());
    scene.game->spawnRate = 1.0f;
    scene.FillBoard();
    // Counts the world's live objects, because a bubble lying outside the board would not appear
    // in Bubbles.
    const size_t live = scene.world.LiveObjects().size();
    ComeHome();
    EXPECT_EQ(scene.world.LiveObjects().size(), live) << "no bubble lies outside the board";
}

TEST_F(HomeBubbleTest, SettingHomeAgainWhileHomeDoesNothing) {
    SetLevel(2);
    ComeHome();
    ASSERT_EQ(Bubbles().size(), 1u);
    scene.game->SetState(Game::States::Home);
    EXPECT_EQ(Bubbles().size(), 1u);
}

TEST_F(HomeBubbleInSampleTest, BubblesAreAttackOrDefense) {
    SetLevel(2);
    // Allows tiers 0 and 1, which fits the two tiers the scene gives Attack and Defense.
    scene.game->maxTierExcluded = 2;
    for (int i = 0; i < 6; ++i) ComeHome();
    const std::vector<BaseBubble*> bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 6u);
    for (BaseBubble* b : bubbles)
        EXPECT_TRUE(b->family() == MergeFamily::Attack || b->family() == MergeFamily::Defense);
}
