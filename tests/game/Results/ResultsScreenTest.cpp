/*
 * Ends a fight as a win or a loss and checks what the results screen grants, shows and offers, and
 * how the player leaves it. Free rewards are granted on entering the end state; the bonus comes
 * only after a rewarded ad has been watched to its end. Declining or finishing the claim leads
 * back to the home state, in some cases after an ad has closed. The fixture drives the game's
 * state machine, while the scene's helpers run frames until an ad opens or closes. Game state,
 * screen and board are read through the same scene, so items left from one step count in the next.
 */
#include "game/Results/ResultsScreen.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/tween/Tweens.h"
#include "tests/game/GameFlowScene.h"

using namespace Velquin;
using Velquin::test::GameFlowScene;
using Velquin::test::GameFlowSetup;

namespace {

class ResultsTest : public ::testing::Test {
protected:
    explicit ResultsTest(bool inSample = false) : scene(Setup(inSample)) {}
    static GameFlowSetup Setup(bool inSample) {
        GameFlowSetup s;
        // Chooses between rewards of the single Resource family and rewards of the Attack and
        // Defense families.
        s.resourceFamiliesSample = inSample;
        return s;
    }
    // The fight ends: the game enters its end state, which opens the screen.
    void Open(bool isWin) {
        // Passes through Playing so that the end state is entered as a real change from a running
        // fight, also when a test opens the screen repeatedly.
        scene.game->SetState(Game::States::Playing);
        scene.game->SetState(isWin ? Game::States::Win : Game::States::Lose);
    }
    bool IsOpen() const { return scene.results->gameObject()->activeSelf(); }
    float IconScale(int i) const { return scene.results->rewardIcons[i]->transform()->localScale().x; }
    void Step(float seconds) { scene.engine().Step(seconds); }

    GameFlowScene scene;
};

class ResultsInSampleTest : public ResultsTest {
protected:
    ResultsInSampleTest() : ResultsTest(true) {}
};

}  // namespace

TEST_F(ResultsTest, AWinGrantsThreeItemsAtOnceAndOffersThreeMore) {
    Open(true);
    EXPECT_TRUE(IsOpen());
    // Read without any step in between, so the items have to be granted while the state is being
    // entered.
    EXPECT_EQ(scene.ItemsOnBoard(), 3) << "the free rewards are on the board before any button";
    for (MergeGridObject* item : scene.Items()) {
        EXPECT_EQ(item->family(), MergeFamily::Resource);
        EXPECT_EQ(item->tier(), 0);
    }
    EXPECT_EQ(scene.results->rewardedBonusNumber(), 3);
    EXPECT_EQ(scene.results->rewardedResource(), MergeFamily::Resource);
    // The run of spaces is part of the expected text, so the caption can't be trimmed or
    // reformatted without changing this test.
    EXPECT_EQ(scene.results->tRewarded->text, "GET         + 3!");
    EXPECT_EQ(scene.results->iRewardedResource->sprite, "Sprites/Icons/Resource0");
    EXPECT_EQ(scene.header->sprite, "Sprites/Results/WinHeader");
    EXPECT_EQ(scene.noThanksImage->sprite, "Sprites/Results/WinButton");
    for (engine::GameObject* parent : scene.iconParents) EXPECT_TRUE(parent->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.results->rewardIcons[i]->sprite, "Sprites/Icons/Resource0");
}

TEST_F(ResultsTest, ALossGrantsOneItemHidesTheOtherIconsAndOffersTwo) {
    Open(false);
    EXPECT_EQ(scene.ItemsOnBoard(), 1);
    EXPECT_EQ(scene.results->rewardedBonusNumber(), 2);
    EXPECT_EQ(scene.results->tRewarded->text, "GET         + 2!");
    EXPECT_EQ(scene.header->sprite, "Sprites/Results/LoseHeader");
    EXPECT_EQ(scene.noThanksImage->sprite, "Sprites/Results/LoseButton");
    EXPECT_TRUE(scene.iconParents[0]->activeSelf());
    // A loss grants one item, so only the first icon's parent stays on. The offer of 2 is separate
    // from that count.
    EXPECT_FALSE(scene.iconParents[1]->activeSelf());
    EXPECT_FALSE(scene.iconParents[2]->activeSelf());
}

TEST_F(ResultsTest, TheIconsPopInOneAfterAnotherAndTheBodyPopsInOverASecond) {
    Open(true);
    engine::Transform* body = scene.results->body.get();
    // The body has to be at zero before the first frame, or it would flash up at full size before
    // popping in.
    EXPECT_EQ(body->localScale(), engine::Vector3::zero());
    // Pop-in starts: 0.5, 0.75 and 1.0 s.
    const float starts[] = {0.5f, 0.75f, 1.0f};
    float t = 0.0f;
    while (t < 1.6f) {
        Step(0.05f);
        t += 0.05f;
        for (int i = 0; i < 3; ++i) {
            // t is a sum of floats and may land slightly beside a start time, hence the small
            // margin. Between a start and 0.05 s after it nothing is checked, since the pop may or
            // may not have begun in that frame.
            if (t < starts[i] - 1e-3f) {
                EXPECT_EQ(IconScale(i), 0.0f) << "icon " << i << " at " << t;
            } else if (t > starts[i] + 0.05f) {
                EXPECT_GT(IconScale(i), 0.0f) << "icon " << i << " at " << t;
            }
        }
    }
    // The last icon starts at 1.0 s, so by 1.6 s the icons and the body have finished growing.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(IconScale(i), 1.0f, 1e-4f);
    EXPECT_NEAR(body->localScale().x, 1.0f, 1e-4f);
}

TEST_F(ResultsTest, DecliningGoesHomeAtOnceWhenNoInterstitialIsDue) {
    Open(true);
    Step(0.02f);
    scene.results->bNoThanks->onClick.Raise();
    // No step after the click: without an ad to wait for, the state changes inside the click
    // handler.
    EXPECT_EQ(scene.game->state(), Game::States::Home);
    EXPECT_EQ(scene.ItemsOnBoard(), 3) << "the free rewards stay";
}

TEST_F(ResultsTest, DecliningWithAnInterstitialDueGoesHomeOnlyWhenItCloses) {
    // Makes an interstitial due, which is what separates this case from the one before.
    scene.OpenInterstitials();
    Open(false);
    Step(0.02f);
    scene.results->bNoThanks->onClick.Raise();
    // The click alone must not leave the end state, nor does the ad's appearance; only its closing
    // does.
    EXPECT_EQ(scene.game->state(), Game::States::Lose);
    ASSERT_TRUE(scene.RunUntilAdShown());
    EXPECT_EQ(scene.game->state(), Game::States::Lose);
    scene.RunUntilAdClosed();
    EXPECT_EQ(scene.game->state(), Game::States::Home);
}

TEST_F(ResultsTest, AClaimedButSkippedAdLeavesTheScreenAsItWas) {
    Open(true);
    Step(0.02f);
    const int before = scene.ItemsOnBoard();
    scene.results->bClaim->onClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown());
    // Called while the ad is on screen, so it closes without the reward being earned.
    scene.network().Skip();
    scene.RunUntilAdClosed();
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(scene.game->state(), Game::States::Win);
    // Neither the bonus nor a second set of free rewards may arrive through a skipped ad.
    EXPECT_EQ(scene.ItemsOnBoard(), before);
    EXPECT_EQ(scene.results->tRewarded->text, "GET         + 3!");
    EXPECT_TRUE(scene.results->bClaim->IsInteractable());
    EXPECT_TRUE(scene.results->bNoThanks->IsInteractable());

    scene.Run(0.5f);  // the next rewarded ad loads
    scene.results->bClaim->onClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown()) << "the player can try again";
    scene.RunUntilAdClosed();
    // Three free items plus the bonus of 3 make 6; the skipped first attempt adds nothing.
    EXPECT_EQ(scene.ItemsOnBoard(), before + 3);
    EXPECT_EQ(scene.game->state(), Game::States::Home);
}

TEST_F(ResultsTest, AClaimWithoutAnyAdReadyGrantsNothing) {
    // Far more failures than the test can use up, so no new ad becomes ready once the loaded one
    // is gone.
    scene.network().FailNextLoads(1000);
    scene.network().Skip();
    Open(false);
    Step(0.02f);
    // Use the rewarded ad that is loaded, then nothing loads any more.
    scene.results->bClaim->onClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown());
    scene.network().Skip();
    scene.RunUntilAdClosed();
    scene.Run(3.0f);
    // Makes sure that the next click really meets the case without an ad; otherwise the
    // expectations after it would prove nothing.
    ASSERT_FALSE(scene.ads().IsRewardBasedVideo());
    scene.results->bClaim->onClick.Raise();
    EXPECT_EQ(scene.ItemsOnBoard(), 1);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(scene.game->state(), Game::States::Lose);
}

TEST_F(ResultsTest, ClaimingAndWatchingAddsTheBonusAndGoesHome) {
    Open(false);
    Step(0.02f);
    scene.results->bClaim->onClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown());
    scene.RunUntilAdClosed();
    EXPECT_EQ(scene.ItemsOnBoard(), 3) << "1 free and 2 bonus items";
    for (MergeGridObject* item : scene.Items()) EXPECT_EQ(item->family(), MergeFamily::Resource);
    EXPECT_EQ(scene.game->state(), Game::States::Home);
}

TEST_F(ResultsTest, RewardsAndTheBonusForAFullBoardWaitInTheGamesListNotOutsideIt) {
    scene.FillBoard();
    // Counted after filling the board, so an item created without a cell would show up as one more
    // live object.
    const size_t live = scene.world.LiveObjects().size();
    engine::LogCapture log;
    Open(false);
    Step(0.02f);
    EXPECT_EQ(scene.world.LiveObjects().size(), live) << "no item lies outside the board";
    EXPECT_TRUE(IsOpen()) << "the screen opens all the same";
    EXPECT_EQ(scene.game->rewardsWaiting().Count(), 1);
    scene.results->bClaim->onClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown());
    scene.RunUntilAdClosed();
    EXPECT_EQ(scene.game->state(), Game::States::Home);
    EXPECT_EQ(scene.game->rewardsWaiting().Count(), 3) << "1 free and 2 bonus items wait";
    // Rewards have to be queued before a placement is tried; a failed attempt on the full board
    // would leave this message in the log.
    EXPECT_FALSE(log.Contains("No empty slot available"));

    // Two cells come free: the two oldest rewards take them at the next frame, the third waits.
    scene.board->GetSlot(0, 0, true)->UnsetGridObject(true);
    scene.board->GetSlot(1, 0, true)->UnsetGridObject(true);
    Step(0.02f);
    Step(0.02f);
    // Three were waiting and two cells were freed, so one is left.
    EXPECT_EQ(scene.game->rewardsWaiting().Count(), 1);
    for (int x : {0, 1}) {
        MergeGridObject* item = scene.board->GetSlot(x, 0, true)->gridObject();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tier(), 0) << "a reward, not the board's tier-3 filler";
    }
}

TEST_F(ResultsInSampleTest, RewardsAreAttackOrDefenseWithTheirIcons) {
    std::set<MergeFamily> families;
    // Six wins of three items give 18 draws. If both families are equally likely, the chance of
    // seeing just one is 1 in 131072.
    for (int round = 0; round < 6; ++round) {
        Open(true);
        const MergeFamily bonus = scene.results->rewardedResource();
        ASSERT_TRUE(bonus == MergeFamily::Attack || bonus == MergeFamily::Defense);
        // The offered bonus has a family of its own, checked apart from those of the three free
        // items.
        EXPECT_EQ(scene.results->iRewardedResource->sprite,
                  bonus == MergeFamily::Attack ? "Sprites/Icons/Attack" : "Sprites/Icons/Defense");
        const std::vector<MergeGridObject*> items = scene.Items();
        ASSERT_EQ(items.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const MergeFamily f = items[i]->family();
            ASSERT_TRUE(f == MergeFamily::Attack || f == MergeFamily::Defense);
            EXPECT_EQ(items[i]->tier(), 0);
            // Pairs item i with icon i, so this relies on Items() listing the rewards in the order
            // in which the icons show them.
            EXPECT_EQ(scene.results->rewardIcons[i]->sprite,
                      f == MergeFamily::Attack ? "Sprites/Icons/Attack" : "Sprites/Icons/Defense");
            families.insert(f);
        }
        // Clears the board so that the next round again finds exactly three items.
        for (MergeGridObject* item : items) item->gridSlot()->UnsetGridObject(true);
        scene.game->SetState(Game::States::Home);
        Step(0.02f);
    }
    EXPECT_EQ(families.size(), 2u) << "both families come up";
}
