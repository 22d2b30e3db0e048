#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "app/velquin/InvariantMonitor.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/PersistentStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"
#include "tests/app/velquin/BotOnMainScene.h"
#include "tests/support/Frames.h"

using namespace Velquin;

namespace {

constexpr float kFrame = velquin::test::BotOnMainScene::kFrame;

// The shipped main scene on a first launch with the monitor watching; the bot plays it up to the
// first fight (the first-launch item in the hand, then play), after which the test takes over.
struct MonitoredGame : ::testing::Test, velquin::test::BotOnMainScene {
    static velquin::InvariantMonitor::Settings Short() {
        velquin::InvariantMonitor::Settings s;
        s.fightLimit = 5.0;
        return s;
    }

    MonitoredGame() : BotOnMainScene(7), monitor(engine, 1, 7, Short()) { monitor.Attach(); }

    // Frames (the bot playing when `withBot`) until `done` holds or `seconds` have passed.
    template <class Done>
    bool PlayUntil(Done done, float seconds, bool withBot = true) {
        for (int f = 0, frames = engine::test::FramesFor(seconds, kFrame); f < frames; ++f) {
            Frame(withBot, [this] { monitor.AfterFrame(); });
            if (done()) return true;
        }
        return false;
    }
    void Wait(float seconds) {
        PlayUntil([] { return false; }, seconds, false);
    }
    bool ToFirstFight() {
        return PlayUntil([&] { return game->state() == GameStates::Playing; }, 30.0f);
    }
    // How many reported breaches mention `text`.
    int Reported(const std::string& text) const {
        int n = 0;
        for (const velquin::Violation& v : monitor.violations())
            n += v.what.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string All() const {
        std::string out;
        for (const velquin::Violation& v : monitor.violations()) out += v.Line() + "\n";
        return out;
    }
    EnemyBehaviour* Enemy() const { return game->map() ? game->map()->enemy.get() : nullptr; }
    void Tap(engine::Vector2 at) {
        engine::Input& input = engine.GetSystem<engine::Input>();
        input.QueuePointerDown(at);
        Wait(kFrame);
        input.QueuePointerUp(at);
        Wait(kFrame);
    }

    velquin::InvariantMonitor monitor;
};

TEST_F(MonitoredGame, AFightStillOnPastItsLimitIsReportedOnceWithItsFrameAndSeed) {
    ASSERT_TRUE(ToFirstFight());
    Wait(4.0f);
    EXPECT_EQ(Reported("still on"), 0) << All();
    Wait(2.0f);
    ASSERT_EQ(Reported("the fight is still on after"), 1) << All();
    const velquin::Violation& v = monitor.violations().back();
    EXPECT_EQ(v.seed, 7u);
    EXPECT_EQ(v.level, 1);
    EXPECT_GT(v.frame, 0);
    Wait(3.0f);
    EXPECT_EQ(Reported("still on"), 1) << "once a fight";
}

// A fighter kept out past the grace counts; one that slips out and is brought back at once does not.
TEST_F(MonitoredGame, AFighterBelowTheGroundOrOutsideItsArenaIsReported) {
    ASSERT_TRUE(ToFirstFight());
    Player* player = VQBehaviour::PLAYER.get();
    EnemyBehaviour* enemy = Enemy();
    ASSERT_TRUE(player && enemy);
    Wait(0.5f);
    EXPECT_EQ(Reported("ground") + Reported("arena"), 0) << "a fight as it starts: " << All();

    enemy->transform()->SetPosition(enemy->transform()->position() + engine::Vector3(40.0f, 0.0f, 0.0f));
    Wait(1.0f);
    EXPECT_EQ(Reported("arena"), 0) << "the arena brings it back: " << All();

    // Held out by hand after every frame, past the grace.
    const engine::Vector3 home = player->transform()->position();
    const engine::Vector3 away = enemy->transform()->position() + engine::Vector3(40.0f, 0.0f, 0.0f);
    for (int f = 0, frames = engine::test::FramesFor(1.0, kFrame); f < frames; ++f) {
        engine.Step(kFrame);
        player->transform()->SetPosition(home + engine::Vector3(0.0f, -3.0f, 0.0f));
        enemy->transform()->SetPosition(away);
        monitor.AfterFrame();
    }
    EXPECT_EQ(Reported("player below the ground"), 1) << All();
    EXPECT_EQ(Reported("enemy outside its arena"), 1) << All();
    EXPECT_EQ(Reported("below the ground") + Reported("outside its arena"), 2) << "each once a fight";
}

// A skill whose animation type the player's controller has no state for never reaches its effect;
// the one the first-launch item gives does.
TEST_F(MonitoredGame, ASkillFiredIsReportedWhenItsEffectNeverComes) {
    ASSERT_TRUE(ToFirstFight());
    SkillButton* button = game->menuGame->bAttackSkill.get();
    ASSERT_TRUE(button && button->currentSkill);
    const engine::Vector2 at =
        button->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
    Tap(at);
    Wait(4.0f);
    EXPECT_EQ(Reported("its effect never came"), 0) << "a working skill: " << All();

    button->currentSkill->attackAnimationType = 42;
    Wait(button->currentSkill->cooldown);
    Tap(at);
    Wait(4.0f);
    EXPECT_EQ(Reported("its effect never came"), 1) << All();
    EXPECT_EQ(Reported("fired at frame"), 1) << All();
}

// The free rewards of a won fight on a board with no room left reach nowhere.
TEST_F(MonitoredGame, RewardsAnnouncedThatDoNotReachTheBoardAreReported) {
    ASSERT_TRUE(ToFirstFight());
    MergeGrid& board = *game->mainMergeGrid;
    game->Win();
    game->SetState(GameStates::Home);
    Wait(1.0f);
    EXPECT_EQ(Reported("rewards"), 0) << "three rewards on a board with room: " << All();

    game->SetState(GameStates::Playing);
    while (board.Add(MergeFamily::Defense, 5)) {
    }
    game->Win();
    EXPECT_EQ(game->rewardsWaiting().Count(), 3) << "a full board keeps them waiting";
    game->SetState(GameStates::Home);
    EXPECT_EQ(Reported("rewards"), 0) << "rewards waiting for room are kept: " << All();

    game->SetState(GameStates::Playing);
    game->Win();
    // The waiting list emptied behind the game's back: those rewards went nowhere.
    VQBehaviour::DATAMANAGER->DeleteKey(RewardWaitingList::REWARDS_WAITING);
    game->rewardsWaiting().Load();
    game->SetState(GameStates::Home);
    EXPECT_EQ(Reported("rewards: 3 announced, 0 reached the main board, -3 its waiting list"), 1) << All();
}

// Leaks outside the boards and the map: objects left at the top of the scene, and endless tweens.
TEST_F(MonitoredGame, ObjectsOrTweensGrowingFromLevelToLevelAreReported) {
    ASSERT_TRUE(ToFirstFight());
    game->SetState(GameStates::Home);
    Wait(1.0f);
    game->SetState(GameStates::Playing);
    game->SetState(GameStates::Home);
    Wait(1.0f);
    EXPECT_EQ(Reported("grew"), 0) << "a home like the last: " << All();

    engine::GameObject* leak = nullptr;
    for (int i = 0; i < 30; ++i) leak = engine.CreateGameObject("Leak");
    for (int i = 0; i < 50; ++i) engine::Tweens::MoveY(*leak->transform(), 1.0f, 1.0f).SetLoops(-1);
    game->SetState(GameStates::Playing);
    game->SetState(GameStates::Home);
    Wait(1.0f);
    EXPECT_EQ(Reported("live objects outside the boards, the worn pieces and the map grew from"), 1) << All();
    EXPECT_EQ(Reported("under (top) +30"), 1) << "where they grew: " << All();
    EXPECT_EQ(Reported("live tweens grew"), 1) << All();
}

// Tweens that keep coming while a full-screen ad holds the game still pile up.
TEST_F(MonitoredGame, TweensPilingUpWhileAFullScreenAdIsUpAreReported) {
    Wait(3.0f);
    GameUtils::AdsManager* ads = VQBehaviour::VQMANAGER->adsManager().get();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Wait(1.0f);
    ASSERT_TRUE(ads->rewardedVisible());
    EXPECT_EQ(Reported("pile up"), 0) << "an ad as it is: " << All();
    engine::GameObject* holder = engine.CreateGameObject("Holder");
    for (int i = 0; i < 50; ++i) {
        engine::Tweens::MoveY(*holder->transform(), 1.0f, 1.0f);
        Wait(kFrame);
    }
    EXPECT_EQ(Reported("tweens pile up while a full-screen ad is up"), 1) << All();
}

}  // namespace

// A relaunch from each home visit: as left, it finds the same; with the save of the main board or
// the level lost, it says what changed.
TEST(InvariantMonitorRelaunch, ReportsWhatARelaunchFromHomeFindsChanged) {
    std::vector<velquin::RelaunchPoint> points;
    {
        engine::LogCapture quiet;
        engine::Engine engine;
        engine.random().Seed(7);
        ASSERT_TRUE(velquin::test::LoadMainScene(engine));
        velquin::InvariantMonitor monitor(engine, 1, 7);
        monitor.Attach();
        for (int i = 0; i < 60; ++i) {
            engine.Step(kFrame);
            monitor.AfterFrame();
        }
        points = monitor.TakeRelaunchPoints();
        engine.Quit();
    }
    ASSERT_EQ(points.size(), 1u) << "the first home visit";
    ASSERT_NE(points[0].left.mainBoard.find("0"), std::string::npos)
        << "the first-launch item is on the board";

    auto without = [](std::string store, const std::string& key) {
        const size_t at = store.find(key + " ");
        if (at != std::string::npos) store.erase(at, store.find('\n', at) - at + 1);
        return store;
    };
    std::vector<velquin::RelaunchPoint> broken = {points[0], points[0], points[0]};
    // The first item one tier up: a board other than the one left (an empty one would get the
    // first item again).
    const std::string item = R"("isEmpty":false,"objectSave":{"tier":0)";
    const size_t at = broken[1].store.find(item, broken[1].store.find("MergeGridMain1 "));
    ASSERT_NE(at, std::string::npos);
    broken[1].store.replace(at + item.size() - 1, 1, "1");
    broken[2].store = without(broken[2].store, "LEVEL1") + "LEVEL1 1 5\n";

    velquin::Options options;
    options.seed = 7;
    options.overlays.push_back(velquin::test::LoopbackOverlay().string());
    const std::vector<velquin::Violation> found =
        velquin::InvariantMonitor::CheckRelaunches(broken, options, 1, 7);
    std::string all;
    for (const velquin::Violation& v : found) all += v.Line() + "\n";
    ASSERT_EQ(found.size(), 2u) << all;
    EXPECT_NE(found[0].what.find("main board left ["), std::string::npos) << all;
    EXPECT_NE(found[1].what.find("level left [1], found [5]"), std::string::npos) << all;
    EXPECT_EQ(found[0].frame, points[0].frame);
}

TEST(Executable, CheckWatchesAScriptlessRunAndCountsWhatItFound) {
    std::string out;
    ASSERT_EQ(velquin::test::RunVelquin("--headless --frames 90 --seed 3 --check", &out), 0) << out;
    EXPECT_NE(out.find("velquin: 0 violation(s)"), std::string::npos) << out;
    EXPECT_EQ(velquin::test::RunVelquin("--check", &out), 2) << "a window run has nothing to check: " << out;
}

// The shipped game played by the bot keeps every invariant: a few seeded runs of a few levels,
// with rewarded ads watched and skipped.
TEST(Executable, AutoplayOfTheShippedGameKeepsEveryInvariant) {
    for (const char* run : {"--seed 1 --ads watch", "--seed 2 --ads skip", "--seed 4 --ads watch"}) {
        std::string out;
        ASSERT_EQ(velquin::test::RunVelquin(std::string("--headless --autoplay --levels 4 ") + run, &out), 0)
            << out;
        EXPECT_NE(out.find("level(s) won"), std::string::npos) << out;
        EXPECT_NE(out.find("velquin: 0 violation(s)"), std::string::npos) << run << "\n" << out;
    }
}
