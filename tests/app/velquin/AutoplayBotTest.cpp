#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/app/velquin/BotOnMainScene.h"

using namespace Velquin;

namespace {

// The shipped main scene at home with the bot at the controls, its input recorded.
struct BotAtHome : ::testing::Test, velquin::test::BotOnMainScene {
    explicit BotAtHome(uint64_t seed = 7) : BotOnMainScene(seed) { frontEnd.StartRecording(); }

    // Family and tier of every item on the main board, as "Defense2" words.
    std::map<std::string, int> Items() const {
        std::map<std::string, int> items;
        MergeGrid& board = *game->mainMergeGrid;
        for (int y = 0; y < board.gridSize().y; ++y)
            for (int x = 0; x < board.gridSize().x; ++x)
                if (MergeGridObject* item = board.GetSlot(x, y, true)->gridObject())
                    if (!item->gameObject()->IsDestroying())
                        ++items[ToString(item->family()) + std::to_string(item->tier())];
        return items;
    }
};

TEST_F(BotAtHome, DragsTwinsOntoEachOtherThroughTheCursorUntilNoneAreLeft) {
    ASSERT_TRUE(game && game->mainMergeGrid);
    MergeGrid& board = *game->mainMergeGrid;
    ASSERT_TRUE(board.Add(MergeFamily::Defense, 0, 2, 1));
    ASSERT_TRUE(board.Add(MergeFamily::Defense, 0, 4, 3));
    ASSERT_TRUE(board.Add(MergeFamily::Defense, 1, 1, 4));
    const bool merged = PlayUntil([&] { return Items()["Defense2"] == 1; }, 20.0f);
    EXPECT_TRUE(merged) << "two merges in a row";
    EXPECT_EQ(Items()["Defense0"] + Items()["Defense1"], 0);
    bool pressed = false;
    for (const std::string& line : frontEnd.recordedLines())
        pressed = pressed || line.find(" pointer down ") != std::string::npos;
    EXPECT_TRUE(pressed) << "the bot moved nothing by hand";
}

// Seed 2 falls outside the "ResourceFamilies" sample: the home screen shows the type arrows.
struct BotWithTypeArrows : BotAtHome {
    BotWithTypeArrows() : BotAtHome(2) {}
};

TEST_F(BotWithTypeArrows, LeapsToTheTypeThatFightsBestThroughItsArrowAndUnlocksItWithASpareItem) {
    Player* player = VQBehaviour::PLAYER.get();
    DataManager* data = VQBehaviour::DATAMANAGER.get();
    ASSERT_TRUE(player && data && game && game->mainMergeGrid);
    ASSERT_EQ(player->statsType.size(), 3u);
    // The Defense type made far sturdier than the others, and still locked.
    player->statsType[static_cast<size_t>(PlayerDinosaurType::Defense)].baseMaxHealthPoint = 5000;
    ASSERT_FALSE(data->GetDinosaurTypeUnlocked(PlayerDinosaurType::Defense));
    MergeGrid& board = *game->mainMergeGrid;
    if (Items()["Resource0"] == 0) {
        ASSERT_TRUE(board.Add(MergeFamily::Resource, 0));
    }
    ASSERT_TRUE(PlayUntil([&] { return player->handEquipment.get() != nullptr; }, 20.0f))
        << "the hand piece first";
    EXPECT_EQ(player->currentType, PlayerDinosaurType::Average);

    // Before the bot presses play, an item of the tier Defense asks for: the previous arrow
    // (Average wraps round to Defense), then the item into the unlock slot.
    ASSERT_TRUE(board.Add(MergeFamily::Attack, 5));
    const bool unlocked = PlayUntil(
        [&] {
            return player->currentType == PlayerDinosaurType::Defense &&
                   data->GetDinosaurTypeUnlocked(PlayerDinosaurType::Defense);
        },
        20.0f);
    EXPECT_TRUE(unlocked) << bot.stopReason();
    PlayUntil([] { return false; }, 3.0f);
    EXPECT_EQ(Items()["Attack5"], 0) << "the spare item went into the unlock slot";
    EXPECT_EQ(player->currentType, PlayerDinosaurType::Defense) << "and the bot stays with its best type";
}

}  // namespace
