/*
 * Plays whole sessions of the main scene with pointer taps and drags, and checks that the game
 * state, the boards and the stored save agree afterwards. Launch carries the shared moves. Where
 * the save matters, a test lets one Launch go out of scope and builds another on the same
 * directory, so what the second shows came through the store. The fixture supplies that directory
 * and the captured log. The moves depend on order: an item has to be in the hand slot before Play
 * is tapped, and a fight has to be won before its results are declined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Hud/DinosaurStatsUI.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Menus/TypeSwitchButton.h"
#include "game/Results/ResultsScreen.h"
#include "game/Results/RewardsWaitingLabel.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "services/Hub/VQManager.h"
#include "tests/app/MainScenePlay.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using namespace Velquin;

namespace {

// A launch of the main scene played with the pointer, with the few moves the game-flow tests share.
class Launch : public velquin::test::MainSceneLaunch {
public:
    // A test of one session leaves the path out; a relaunch test passes the fixture's directory to
    // both launches, so the second opens what the first one stored.
    explicit Launch(const fs::path& data = {}) : MainSceneLaunch(data) {}

    MergeGrid& MainBoard() const { return *game->mainMergeGrid; }
    MergeGridSlot* HandSlot() const { return game->handSlot->mergeGridSlot(); }
    // The unlock logic and the grid slot are two components of one game object, so the slot is
    // found through that object.
    MergeGridSlot* UnlockSlot() const {
        return game->unlockTypeMergeSlot->gameObject()->GetComponent<MergeGridSlot>();
    }
    // The ordinary items of the main board, row by row; a bubble is an offer, not an item.
    std::vector<MergeGridObject*> Items() const {
        // The outer loop runs over y, so items at (2,0) and (0,1) come back in that order, and
        // front() is the leftmost item of the lowest-numbered occupied row. The list is a snapshot
        // of raw pointers: take a new one after a merge or an unlock.
        std::vector<MergeGridObject*> items;
        for (int y = 0; y < MainBoard().gridSize().y; ++y)
            for (int x = 0; x < MainBoard().gridSize().x; ++x) {
                MergeGridObject* o = MainBoard().GetSlot(x, y, true)->gridObject();
                // An empty cell gives null and is skipped before the cast is tried.
                if (o && !dynamic_cast<BaseBubble*>(o)) items.push_back(o);
            }
        return items;
    }
    // Works from the places of the two slots and not from an item, so the gesture is made even
    // when the source slot is empty. The test of the consumed item relies on that.
    void DragSlot(const MergeGridSlot* from, const MergeGridSlot* to) {
        Drag(OnScreen(*from->transform()), OnScreen(*to->transform()));
    }
    // The home arrow to the next or the previous dinosaur type, tapped; waits for the type's leap.
    void TapTypeArrow(bool next) {
        for (TypeSwitchButton* arrow : engine.FindObjectsOfType<TypeSwitchButton>(true))
            if (arrow->addType == next) Tap(Centre(*arrow));
        Frames(110);
    }
    // The first-launch item, dragged into the hand slot as the tutorial's hand shows.
    void WearTheFirstItem() {
        // The ASSERT macros need a function returning void, so a move that checks itself can't
        // hand back a value. A failure here leaves this move, not the calling test. The count also
        // guarantees that front() below has an item to return.
        ASSERT_EQ(Items().size(), 1u);
        DragSlot(Items().front()->gridSlot(), HandSlot());
        ASSERT_FALSE(HandSlot()->IsEmpty());
    }
    // The condition is tested before each frame, so one that already holds runs no frame at all.
    // After 1500 frames by default the loop gives up without a word, which is why the moves below
    // assert the state right after it.
    template <class Done>
    void FramesUntil(Done done, int limit = 50 * 30) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
    }
    // Play tapped; the fight is on once the interstitial flow has run.
    void TapPlay() {
        Tap(Centre(*game->menuHome->bPlay));
        FramesUntil([&] { return game->state() == Game::States::Playing; });
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    void TapBack() {
        Tap(Centre(*game->menuGame->bBack));
        FramesUntil([&] { return game->state() == Game::States::Home; });
        ASSERT_EQ(game->state(), Game::States::Home);
    }
    // The enemy struck down (what the fight is like is not the point here), then the results.
    void WinTheFight() {
        // The blow goes in through TakeDamage, and the state is then left to reach Win by itself,
        // so everything after the hit is the game's own doing.
        EnemyBehaviour* enemy = game->map()->enemy.get();
        ASSERT_NE(enemy, nullptr);
        enemy->TakeDamage(1000.0f, VQBehaviour::PLAYER.get(), false, 0.0f);
        FramesUntil([&] { return game->state() == Game::States::Win; });
        ASSERT_EQ(game->state(), Game::States::Win);
        Frames(75);  // the panel and its icons pop in
    }
    void DeclineTheResults() {
        Tap(Centre(*game->resultsScreen->bNoThanks));
        // An interstitial may be due: the stand-in closes it after its run time.
        FramesUntil([&] { return game->state() == Game::States::Home; });
        ASSERT_EQ(game->state(), Game::States::Home);
    }
};

// A launch stopped before its first frame ended: its creation steps ran, nothing after them.
void StopBeforeTheFirstFrameEnds(const fs::path& data) {
    // The store is opened before the scene loads so that the creation steps find it. No frame is
    // stepped, and the engine is destroyed on return, before the caller starts its next launch on
    // the same data.
    engine::Engine engine;
    engine.GetSystem<engine::PersistentStore>().Open(data / "store.sqlite3");
    ASSERT_TRUE(velquin::test::LoadMainScene(engine));
}

// Each test gets a new fixture, and with it its own directory and log. A Launch is local to the
// test body, so it is gone before the directory that holds its store.
class MainSceneFlow : public ::testing::Test, protected velquin::test::CapturedLog {
protected:
    // The log belongs to the fixture and not to a Launch, so one check at the end of a test takes
    // in both sessions. EXPECT lets the loop go on and print each error found.
    void ExpectNoError() const {
        for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
    }
    engine::test::TempDirectory data;
};

}  // namespace

// ------------------------------------------------------------------ a save always has a way forward

TEST_F(MainSceneFlow, AnItemOfAnotherTierDroppedOnTheUnlockSlotIsRefusedAndStillOwnedAtTheNextLaunch) {
    {
        // The inner scope ends the first session before the second one opens the same store.
        Launch first(data.Path());
        first.TapTypeArrow(true);
        ASSERT_TRUE(first.UnlockSlot()->gameObject()->activeInHierarchy()) << "the Attack type is locked";
        MergeGridObject* item = first.Items().front();
        MergeGridSlot* home = item->gridSlot();
        first.Drag(first.OnScreen(*home->transform()), first.OnScreen(*first.UnlockSlot()->transform()));
        EXPECT_TRUE(first.UnlockSlot()->IsEmpty());
        EXPECT_EQ(item->gridSlot(), home) << "back where it came from";
        // A refused item has to lie at its parent's origin again, not where the pointer let it go.
        EXPECT_EQ(item->transform()->localPosition(), engine::Vector3::zero());
        EXPECT_FALSE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    }
    Launch second(data.Path());
    // Exactly one item: the refused one was not lost, and no second first item was handed out
    // beside it.
    ASSERT_EQ(second.Items().size(), 1u) << "the item the player dropped is still theirs";
    EXPECT_EQ(second.Items().front()->tier(), 0);
    ExpectNoError();
}

TEST_F(MainSceneFlow, ALaunchStoppedBeforeItsFirstFrameEndedLeavesTheNextOneTheFirstItemAndItsHand) {
    StopBeforeTheFirstFrameEnds(data.Path());
    Launch second(data.Path());
    // The interrupted start already counted as the first launch, so the item and the hand checked
    // below can't depend on that flag alone.
    ASSERT_FALSE(VQBehaviour::VQMANAGER->IsFirstTimeAppLaunched()) << "the first launch was counted";
    ASSERT_EQ(second.Items().size(), 1u);
    // The hand's target has to be the very item on this board, or it would point at nothing the
    // player can drag.
    EXPECT_EQ(Tutorial::Instance->woodResource.get(), second.Items().front()->transform());
    EXPECT_TRUE(Tutorial::Instance->finger->gameObject()->activeSelf());
    EXPECT_FALSE(second.game->menuHome->bPlay->interactable);
    second.WearTheFirstItem();
    EXPECT_TRUE(second.game->menuHome->bPlay->interactable) << "a fight can start";
    ExpectNoError();
}

TEST_F(MainSceneFlow, UnlockingATypeWithTheLastItemOwnedGivesTheFirstItemAgain) {
    Launch launch;
    MergeGrid& board = launch.MainBoard();
    // The first item is taken off, so the tier 3 item added next is all the player owns and the
    // unlock leaves the board with nothing.
    launch.Items().front()->gridSlot()->UnsetGridObject(true);
    MergeGridObject* last = board.Add(MergeFamily::Resource, 3);
    ASSERT_NE(last, nullptr);
    launch.Frames(1);
    launch.TapTypeArrow(true);
    launch.DragSlot(last->gridSlot(), launch.UnlockSlot());
    EXPECT_TRUE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    // Gives the consumed item time to vanish and the new one time to arrive. A single item of tier
    // 0 then shows that it is the gift and not the tier 3 item coming back.
    launch.Frames(40);
    const std::vector<MergeGridObject*> items = launch.Items();
    ASSERT_EQ(items.size(), 1u) << "nothing owned any more: the first item comes again";
    EXPECT_EQ(items.front()->tier(), 0);
    launch.DragSlot(items.front()->gridSlot(), launch.HandSlot());
    EXPECT_TRUE(launch.game->menuHome->bPlay->interactable);
}

// ------------------------------------------------------------------ a death ends its own fight only

TEST_F(MainSceneFlow, DyingThenBackAndPlayWithinTheSecondDoesNotLoseTheNewFight) {
    Launch launch;
    launch.WearTheFirstItem();
    launch.TapPlay();
    // Kept to show at the end that neither the death nor the restart moved the level.
    const int level = VQBehaviour::DATAMANAGER->GetLevel();
    engine::Input& input = launch.engine.GetSystem<engine::Input>();
    // A frame runs between key down and key up so that the game sees the key pressed.
    input.QueueKeyDown("n");  // the developer key that kills the dinosaur
    launch.Frames(1);
    input.QueueKeyUp("n");
    const double died = launch.engine.time().time();
    ASSERT_FALSE(VQBehaviour::PLAYER->canMove) << "the dinosaur is down";
    launch.TapBack();
    launch.TapPlay();
    // The case only arises when the new fight starts less than a second after the death. A slower
    // path through the menus would let the test pass without trying it, so this is an ASSERT.
    ASSERT_LT(launch.engine.time().time() - died, 1.0) << "the new fight began within the second";
    // The fight runs on so that whatever the old death still had pending gets its chance to
    // strike.
    launch.Frames(100);
    EXPECT_EQ(launch.game->state(), Game::States::Playing) << "the old death does not end the new fight";
    EXPECT_FALSE(launch.game->menuLose->gameObject()->activeSelf());
    EXPECT_EQ(VQBehaviour::DATAMANAGER->GetLevel(), level);
}

// ------------------------------------------------------------------ a bubble is an offer, not an item

TEST_F(MainSceneFlow, ABubbleLeftOnTheBoardIsGoneAtTheNextLaunchAndGivesNothing) {
    {
        Launch first(data.Path());
        MergeGridObject* bubble = SO_MergeDatas::CreateBubbleObject(first.engine, MergeFamily::Resource, 2);
        ASSERT_NE(bubble, nullptr);
        // This flag is what the relaunch below rests on: the bubble is not to be written to the
        // save with the board.
        EXPECT_FALSE(bubble->canBeSaved()) << "the shipped bubble template";
        ASSERT_NE(first.MainBoard().Add(bubble), nullptr);
        first.Frames(2);
    }
    Launch second(data.Path());
    const std::vector<MergeGridObject*> items = second.Items();
    // Items() leaves bubbles out, so this count only shows that the bubble did not turn into an
    // item. The loop below looks for the bubble itself, along row 0.
    ASSERT_EQ(items.size(), 1u) << "only the first item; the bubble paid nothing";
    EXPECT_EQ(items.front()->tier(), 0);
    for (int x = 0; x < second.MainBoard().gridSize().x; ++x)
        EXPECT_EQ(dynamic_cast<BaseBubble*>(second.MainBoard().GetSlot(x, 0, true)->gridObject()), nullptr);
    ExpectNoError();
}

// ------------------------------------------------------------------ a consumed item leaves play at once

TEST_F(MainSceneFlow, TheItemAnUnlockConsumesCanNeitherBeGrabbedNorMergedWhileItVanishes) {
    Launch launch;
    // Two equal items of tier 3: if the consumed one could still merge with its twin, an item of
    // tier 4 would appear, and the last loop of the test looks for one.
    MergeGridObject* consumed = launch.MainBoard().Add(MergeFamily::Resource, 3);
    MergeGridObject* twin = launch.MainBoard().Add(MergeFamily::Resource, 3);
    ASSERT_TRUE(consumed && twin);
    MergeGridSlot* twinSlot = twin->gridSlot();
    // The Ref turns false once its object is destroyed, so it can be asked about the item after
    // the raw pointer has stopped being usable.
    engine::Ref<MergeGridObject> gone(consumed);
    launch.TapTypeArrow(true);
    launch.DragSlot(consumed->gridSlot(), launch.UnlockSlot());
    ASSERT_TRUE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    EXPECT_TRUE(launch.UnlockSlot()->IsEmpty()) << "out of play at once";
    // Within the 0.45 s it takes to vanish: back onto its twin.
    launch.DragSlot(launch.UnlockSlot(), twinSlot);
    // The twin must be the same object at the same tier, which rules out both a merge and a swap.
    EXPECT_EQ(twinSlot->gridObject(), twin);
    EXPECT_EQ(twin->tier(), 3);
    launch.Frames(40);
    EXPECT_FALSE(gone);
    for (MergeGridObject* item : launch.Items()) EXPECT_LT(item->tier(), 4) << "nothing merged";
    EXPECT_EQ(twinSlot->gridObject(), twin);
}

// ------------------------------------------------------------------ the stats panel shows the dinosaur

namespace {
// The same four checks run at several stages of a test, and the text in `when` tells which stage
// failed.
void ExpectThePanelShowsThePlayer(const char* when) {
    const Player& p = *VQBehaviour::PLAYER;
    const DinosaurStatsUI& panel = *DinosaurStatsUI::Instance;
    EXPECT_EQ(panel.tHp->text, std::to_string(p.maxHealthPoint())) << when;
    // lrint rounds to the nearest whole number and, in the default mode, a tie to the even one:
    // 12.6 is expected as "13" and 12.5 as "12". The panel has to round the same way.
    EXPECT_EQ(panel.tAtk->text, std::to_string(std::lrint(p.attackPower()))) << when;
    EXPECT_EQ(panel.tDef->text, std::to_string(std::lrint(p.defense()))) << when;
    EXPECT_EQ(panel.tSpd->text, std::to_string(std::lrint(p.speed()))) << when;
}
}  // namespace

TEST_F(MainSceneFlow, TheStatsPanelFollowsTheTypeTheEquipmentTheLevelAndARelaunch) {
    {
        Launch first(data.Path());
        first.Frames(5);
        ExpectThePanelShowsThePlayer("at the first launch");
        first.WearTheFirstItem();
        ExpectThePanelShowsThePlayer("with the hand piece worn");
        const int hpAtLevelOne = VQBehaviour::PLAYER->maxHealthPoint();
        first.TapPlay();
        first.WinTheFight();
        first.DeclineTheResults();
        first.Frames(2);
        // The health must really differ, or a panel still showing the old numbers would pass the
        // next check.
        ASSERT_NE(VQBehaviour::PLAYER->maxHealthPoint(), hpAtLevelOne) << "a level adds health";
        ExpectThePanelShowsThePlayer("home after a win");
    }
    Launch second(data.Path());
    second.Frames(5);
    ExpectThePanelShowsThePlayer("at a relaunch");
    const int averageHp = VQBehaviour::PLAYER->maxHealthPoint();
    // Unlocked straight through the data manager, so no item is spent and the arrow leads to a
    // type that is already open.
    VQBehaviour::DATAMANAGER->SetDinosaurTypeUnlocked(PlayerDinosaurType::Attack);
    second.TapTypeArrow(true);
    ASSERT_EQ(VQBehaviour::PLAYER->currentType, PlayerDinosaurType::Attack);
    ASSERT_NE(VQBehaviour::PLAYER->maxHealthPoint(), averageHp) << "the Attack type has its own stats";
    ExpectThePanelShowsThePlayer("after a switch to an unlocked type");
    ExpectNoError();
}

// ------------------------------------------------------------------ rewards wait for room

TEST_F(MainSceneFlow, RewardsEarnedOnAFullBoardWaitAreSavedAndArriveAsCellsComeFree) {
    std::string caption;
    {
        Launch first(data.Path());
        // Wearing the first item takes it off the main board, so the fill below leaves Speed items
        // only and a reward of another family can be told apart later.
        first.WearTheFirstItem();
        // Pairs of twins, Speed items of growing tiers, in every cell.
        MergeGrid& board = first.MainBoard();
        // Each pass adds two items of one tier, then moves on through 0, 1, 2 and back to 0. Five
        // free cells would take 0, 0, 1, 1, 2; the inner check stops an odd last cell from being
        // filled twice.
        for (int tier = 0; board.HasFreeSpace(); tier = (tier + 1) % 3) {
            ASSERT_NE(board.Add(MergeFamily::Speed, tier), nullptr);
            if (board.HasFreeSpace()) {
                ASSERT_NE(board.Add(MergeFamily::Speed, tier), nullptr);
            }
        }
        const size_t onTheBoard = first.Items().size();
        first.TapPlay();
        first.WinTheFight();
        // The win must not push out or replace anything on the full board.
        EXPECT_EQ(first.Items().size(), onTheBoard);
        EXPECT_EQ(first.game->rewardsWaiting().Count(), 3) << "the three rewards of the win wait";
        EXPECT_FALSE(log.Contains("No empty slot available"));
        const RewardsWaitingLabel* onResults =
            first.game->resultsScreen->gameObject()->GetComponentInChildren<RewardsWaitingLabel>();
        ASSERT_NE(onResults, nullptr);
        ASSERT_TRUE(onResults->tWaiting->gameObject()->activeInHierarchy()) << "the results say so";
        EXPECT_EQ(onResults->tWaiting->text, "Board full! Rewards waiting for a free cell: 3");
        // The label and the object it replaces take turns, so the results can't claim that the
        // rewards were added while they wait.
        ASSERT_NE(onResults->replacedWhileWaiting.get(), nullptr);
        EXPECT_FALSE(onResults->replacedWhileWaiting->activeSelf()) << "not \"added to your board\"";
        first.DeclineTheResults();
        first.Frames(2);
        EXPECT_EQ(first.game->rewardsWaiting().Count(), 3);
        const RewardsWaitingLabel* atHome =
            first.game->menuHome->gameObject()->GetComponentInChildren<RewardsWaitingLabel>();
        ASSERT_NE(atHome, nullptr);
        EXPECT_TRUE(atHome->tWaiting->gameObject()->activeInHierarchy()) << "and so does home";
    }
    Launch second(data.Path());
    ASSERT_EQ(second.game->rewardsWaiting().Count(), 3) << "kept across a relaunch";
    // A merge frees a cell: the oldest reward takes it.
    MergeGridSlot* a = second.MainBoard().GetSlot(0, 0, true);
    MergeGridSlot* b = second.MainBoard().GetSlot(1, 0, true);
    // The first pair of the fill should lie in these two cells. Unequal tiers would not merge, so
    // this is settled before the drag.
    ASSERT_EQ(a->gridObject()->tier(), b->gridObject()->tier());
    second.DragSlot(a, b);
    second.Frames(2);
    // The merge leaves one item in b and frees a; one of the 3 waiting rewards moves into a, and 2
    // are left.
    EXPECT_EQ(second.game->rewardsWaiting().Count(), 2);
    ASSERT_FALSE(a->IsEmpty()) << "the reward arrived in the freed cell";
    // The board held nothing but Speed items, so another family here can only be a reward.
    EXPECT_NE(a->gridObject()->family(), MergeFamily::Speed);
    EXPECT_EQ(a->gridObject()->tier(), 0);
    const RewardsWaitingLabel* atHome =
        second.game->menuHome->gameObject()->GetComponentInChildren<RewardsWaitingLabel>();
    EXPECT_EQ(atHome->tWaiting->text, "Board full! Rewards waiting for a free cell: 2");
    ExpectNoError();
}
