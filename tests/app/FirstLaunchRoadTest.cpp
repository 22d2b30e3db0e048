#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/velquin/HeadlessRunner.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/EventSystem.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using namespace Velquin;

namespace {

// The road of README's example: first launch to the results and home, at 60 frames a second.
const fs::path kRoad = fs::path(VQ_SOURCE_DIR) / "tests/app/data/FirstLaunchRoad.txt";
constexpr uint64_t kSeed = 11;

// Ordinary items, leaving out a bubble the home screen may have offered from level 2 on.
int ItemsOn(MergeGrid& board) {
    int n = 0;
    for (int y = 0; y < board.gridSize().y; ++y)
        for (int x = 0; x < board.gridSize().x; ++x) {
            const MergeGridObject* o = board.GetSlot(x, y, true)->gridObject();
            n += o && !dynamic_cast<const BaseBubble*>(o) ? 1 : 0;
        }
    return n;
}

// Opens the main scene on the save of `data`, as a later launch does, one frame in.
class LaterLaunch {
public:
    explicit LaterLaunch(const fs::path& data) {
        engine.GetSystem<engine::PersistentStore>().Open(data / "store.sqlite3");
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        if (!velquin::test::LoadMainScene(engine)) ADD_FAILURE() << "no main scene";
        engine.Step(1.0f / 60.0f);
        game = VQBehaviour::GAME.get();
    }
    ~LaterLaunch() { engine.Quit(); }

    engine::Engine engine;
    Game* game = nullptr;
};

// What a second launch on the road's save finds: the next level's map, both boards as they were
// left (the hand piece worn, the three rewards on the main board) and, instead of the hand slot's
// hint, the merge hint that follows the first fight until the first merge. A bubble an
// earlier launch offered is not saved: it never comes back as an item.
void ExpectTheNextLevelWithTheBoardsAsLeft(const fs::path& data) {
    LaterLaunch later(data);
    Game* game = later.game;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(VQBehaviour::DATAMANAGER->GetLevel(), 2);
    ASSERT_NE(game->map(), nullptr);
    EXPECT_EQ(game->map()->gameObject()->name().rfind("Map1", 0), 0u) << "the second level's map";
    EXPECT_FALSE(game->handSlot->mergeGridSlot()->IsEmpty()) << "the first item stays worn";
    EXPECT_EQ(ItemsOn(*game->mainMergeGrid), 3) << "the three rewards of the win";
    EXPECT_FALSE(Tutorial::Instance->isRunning()) << "no hint of the hand slot";
    EXPECT_TRUE(Tutorial::Instance->isMergeHintRunning()) << "a fight was fought and nothing merged yet";
}

}  // namespace

TEST(FirstLaunchRoad, InProcessTheScriptPlaysFromTheTutorialThroughAWonFightBackHome) {
    engine::LogCapture log;
    engine::test::TempDirectory data;
    velquin::Options o;
    o.headless = true;
    o.overlays = {velquin::test::LoopbackOverlay().string()};
    o.scriptFile = kRoad.string();
    o.seed = kSeed;
    o.seedGiven = true;
    o.dataDir = data.Path().string();
    const velquin::HeadlessOutcome road = velquin::RunHeadlessOnce(o);
    ASSERT_TRUE(road.started);
    for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
    const std::string& events = road.fightEvents;
    const size_t playing = events.find("state 2");
    const size_t won = events.find("state 4");
    const size_t home = events.rfind("state 1");
    ASSERT_NE(playing, std::string::npos) << events;
    ASSERT_NE(won, std::string::npos) << "the first item wins the first level\n" << events;
    EXPECT_NE(events.find("skill attack"), std::string::npos) << "the skill button fired";
    EXPECT_NE(events.find("ad interstitial"), std::string::npos) << "the decline's interstitial was due";
    EXPECT_TRUE(playing < won && won < home) << events;
    EXPECT_EQ(events.find("state 3"), std::string::npos);
    ExpectTheNextLevelWithTheBoardsAsLeft(data.Path());
}

TEST(FirstLaunchRoad, TheExecutablePlaysItAndASecondRunContinuesAtTheNextLevel) {
    engine::test::TempDirectory data;
    std::string out;
    ASSERT_EQ(velquin::test::RunVelquin("--headless --seed " + std::to_string(kSeed) + " --script " +
                                            kRoad.string() + " --data-dir " + data.Path().string(),
                                        &out),
              0)
        << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(data.Path() / "store.sqlite3"));
        EXPECT_EQ(store.GetInt("LEVEL1", 0), 2) << out;
    }
    ASSERT_EQ(velquin::test::RunVelquin("--headless --frames 60 --data-dir " + data.Path().string(), &out), 0)
        << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    ExpectTheNextLevelWithTheBoardsAsLeft(data.Path());
}
