/*
 * Checks the queue that holds rewards while the merge board is full: its order, its saved text,
 * its delivery into freed cells and its caption. The fixture fills the board first, so a cell is
 * free only where a test empties one. Grant adds to the queue and places what fits, Deliver places
 * without adding, and both are compared with the board and with the string in the data store.
 */
#include "game/Results/RewardWaitingList.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/game/GameFlowScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;
using Velquin::test::GameFlowScene;
using Velquin::test::GameFlowSetup;

namespace {

class RewardWaitingListTest : public ::testing::Test {
protected:
    RewardWaitingListTest() : scene(Setup(folder)) { scene.FillBoard(); }
    static GameFlowSetup Setup(const engine::test::TempDirectory& folder) {
        GameFlowSetup s;
        s.services.storeFile = folder.Path() / "store.db";
        return s;
    }
    RewardWaitingList& list() { return scene.game->rewardsWaiting(); }
    std::string Stored() { return scene.services.data->GetString(RewardWaitingList::REWARDS_WAITING, ""); }
    MergeGridObject* At(int x, int y) { return scene.board->GetSlot(x, y, true)->gridObject(); }

    // Declared before scene because the scene's setup takes the store's path from it; destruction
    // runs in reverse, so the folder also outlasts the scene.
    engine::test::TempDirectory folder;
    GameFlowScene scene;
};

}  // namespace

TEST_F(RewardWaitingListTest, AFullBoardKeepsRewardsInOrderAndSavedUntilCellsComeFree) {
    // Null means that the granted reward itself was not placed. The queue has taken it, so it
    // isn't lost.
    EXPECT_EQ(list().Grant(scene.engine(), *scene.board, MergeFamily::Attack, 0), nullptr);
    EXPECT_EQ(list().Grant(scene.engine(), *scene.board, MergeFamily::Defense, 1), nullptr);
    // Pins the exact saved text, including the spelling famillyType and the family numbers 5 for
    // Attack and 6 for Defense. Changing either would make rewards saved earlier unreadable.
    EXPECT_EQ(Stored(), R"({"listCells":[{"tier":0,"famillyType":5},{"tier":1,"famillyType":6}],"Count":2})");

    // A second list that shares nothing with the first except the store, so its count can only
    // come from the saved text.
    RewardWaitingList reread;
    reread.Load();
    EXPECT_EQ(reread.Count(), 2) << "a relaunch finds them";

    scene.board->GetSlot(2, 1, true)->UnsetGridObject(true);
    EXPECT_EQ(list().Deliver(scene.engine(), *scene.board), 1);
    ASSERT_NE(At(2, 1), nullptr);
    EXPECT_EQ(At(2, 1)->family(), MergeFamily::Attack) << "the oldest first";
    EXPECT_EQ(Stored(), R"({"listCells":[{"tier":1,"famillyType":6}],"Count":1})");

    scene.board->GetSlot(0, 0, true)->UnsetGridObject(true);
    // A new reward queues behind the one already waiting, even with a cell free.
    EXPECT_EQ(list().Grant(scene.engine(), *scene.board, MergeFamily::Resource, 0), nullptr);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->family(), MergeFamily::Defense);
    EXPECT_EQ(list().Count(), 1);
    EXPECT_EQ(list().items()[0].famillyType, MergeFamily::Resource);

    // At home the game itself places what waits as soon as a cell is free.
    scene.board->GetSlot(1, 1, true)->UnsetGridObject(true);
    // No call to Deliver here; a single frame of the game has to do it.
    scene.engine().Step(0.02f);
    EXPECT_EQ(list().Count(), 0);
    ASSERT_NE(At(1, 1), nullptr);
    EXPECT_EQ(At(1, 1)->family(), MergeFamily::Resource);
}

TEST_F(RewardWaitingListTest, ABrokenEntryIsLoggedAndKeptUntilARewardWaits) {
    scene.services.data->SetString(RewardWaitingList::REWARDS_WAITING, "{not a list");
    engine::LogCapture log;
    list().Load();
    // Unreadable text gives an empty list, not a failure, and the error is logged under its own
    // code.
    EXPECT_EQ(list().Count(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "REWARDS_WAITING1"));
    // With nothing to deliver the list must not save, or it would replace the unreadable text with
    // an empty list.
    EXPECT_EQ(list().Deliver(scene.engine(), *scene.board), 0);
    EXPECT_EQ(Stored(), "{not a list") << "nothing rewrote it";
    list().Grant(scene.engine(), *scene.board, MergeFamily::Resource, 0);
    EXPECT_EQ(list().Count(), 1);
    // Saving the new reward replaces the broken text as a whole; nothing of it is carried over.
    EXPECT_EQ(Stored(), R"({"listCells":[{"tier":0,"famillyType":4}],"Count":1})");
}

TEST_F(RewardWaitingListTest, TheCaptionIsTheTranslatedTextWithTheCount) {
    list().Grant(scene.engine(), *scene.board, MergeFamily::Resource, 0);
    list().Grant(scene.engine(), *scene.board, MergeFamily::Resource, 0);
    const std::string caption = list().Caption();
    EXPECT_NE(caption.find('2'), std::string::npos) << caption;
    // A leftover placeholder would mean that the count was attached to the text without being
    // filled in.
    EXPECT_EQ(caption.find("{0}"), std::string::npos) << caption;
}
