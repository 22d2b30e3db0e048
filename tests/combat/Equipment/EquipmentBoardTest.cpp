/*
 * Checks that an item on an equipment board is worn by the player, whether it comes from a save or
 * is added later. SetUp fills the merge catalogue with templates for two tiers, and MakeBoard then
 * creates a board around one authored hand slot. Once an item lands in the cell, the slot clones
 * its piece, raises the player's attack, hands over the skill and allows the fight. The catalogue,
 * and the save text where a test has one, must be in place before MakeBoard.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/MergeableResource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ExecutionOrderTable.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Data/SO_MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObjectMergeable.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// A one-cell equipment board whose saved item is a tier-1 Resource: restoring the board at creation
// must wear the item's piece, through the slot's own events.
class EquipmentBoard : public ::testing::Test {
protected:
    void SetUp() override {
        // The order table is filled before the first frame and before the board exists, so the
        // board's creation steps already follow it.
        ApplyExecutionOrder(world.engine.executionOrder());
        world.Frames(1);
        catalogue = std::make_shared<SO_MergeDatas>();
        catalogue->prefabBaseGridObject = world.MakeTemplate("Base", [](engine::GameObject& root) {
            auto* object = root.AddComponent<MergeGridObjectMergeable>();
            // The visual is a child made inside the template's own root, so it belongs to the
            // template along with the object that refers to it.
            object->SetVisualTransform(root.engine()->CreateGameObject("Visual", &root)->transform());
        });
        auto family = std::make_shared<SO_MergeFamily>();
        family->mergeFamilyType = MergeFamily::Resource;
        for (int tier = 0; tier < 2; ++tier) {
            // The stats are health, attack, defense and speed. Attack is 2 for tier 0 and 5 for
            // tier 1, which lets a test tell from the player's attack which tier is worn.
            auto piece = world.Piece("Claw" + std::to_string(tier), {0, 2 + 3 * tier, 0, 0}, true, true);
            family->listPrefabTier.push_back(
                world.MakeTemplate("Resource" + std::to_string(tier), [&](engine::GameObject& root) {
                    // The list is indexed by slot type; the same piece in all four entries gives
                    // an answer for whichever slot asks.
                    root.AddComponent<MergeableResource>()->equipmentPrefabs = {piece, piece, piece, piece};
                }));
        }
        catalogue->listMergeFamillies.push_back(family);
        SO_MergeDatas::SetInstance(catalogue);
    }
    // The registered instance is global, so it is cleared for the next test.
    void TearDown() override { SO_MergeDatas::SetInstance(nullptr); }

    // The board, made with its authored hand slot in one batch, the board first.
    MergeGrid* MakeBoard() {
        MergeGrid* grid = nullptr;
        // Creation steps wait for the end of the batch. Grid size, save key, cell and container
        // must all be set inside it, or the restore would run on a half-made board.
        world.engine.CreateInBatch([&] {
            engine::GameObject* node = world.engine.CreateGameObject("EquipmentBoard");
            grid = node->AddComponent<MergeGrid>();
            engine::GameObject* slots = world.engine.CreateGameObject("Slots", node);
            grid->SetGridParent(slots->transform());
            grid->SetGridSize({1, 1});
            grid->SetSaveKey(kKey);
            engine::GameObject* cell = world.engine.CreateGameObject("Hand", slots);
            cell->AddComponent<MergeGridSlot>();
            slot = cell->AddComponent<EquipmentSlot>();
            slot->equipmentContainers.emplace_back(world.handContainerA);
            world.game->handSlot = slot;
        });
        return grid;
    }

    static constexpr const char* kKey = "EquipmentBoardTest";
    CombatTestWorld world;
    // The catalogue is held weakly by its registry.
    std::shared_ptr<SO_MergeDatas> catalogue;
    EquipmentSlot* slot = nullptr;
};

TEST_F(EquipmentBoard, ARestoredBoardIsWornAgain) {
    // The saved matrix has one column with one filled cell of tier 1, matching the board's 1 x 1
    // size.
    world.data->SetString(kKey, R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,)"
                                R"("objectSave":{"tier":1,"famillyType":4}}],"Count":1}],"Count":1}})");
    // Read before MakeBoard, because the restore already changes the attack. No frame is run
    // afterwards: the piece must be worn when creation ends.
    const float before = world.player->attackPower();
    MakeBoard();
    ASSERT_NE(slot->mergeGridSlot()->gridObject(), nullptr);
    EXPECT_FLOAT_EQ(world.player->attackPower(), before + 5.0f);
    // One clone for each container, and this slot has just one.
    EXPECT_EQ(slot->lastEquipments().size(), 1u);
    EXPECT_NE(world.player->currentAttackSkill(), nullptr);
    EXPECT_TRUE(world.bPlay->interactable);
}

TEST_F(EquipmentBoard, AnItemAddedToTheBoardIsWornAndItsRemovalTakesItOff) {
    MergeGrid* grid = MakeBoard();
    // Taken after the board exists, so the difference comes from the added item alone. Tier 0
    // gives 2.
    const float before = world.player->attackPower();
    ASSERT_NE(grid->Add(MergeFamily::Resource, 0), nullptr);
    EXPECT_FLOAT_EQ(world.player->attackPower(), before + 2.0f);
    slot->mergeGridSlot()->UnsetGridObject(true);
    EXPECT_FLOAT_EQ(world.player->attackPower(), before);
    EXPECT_FALSE(world.bPlay->interactable);
}

}  // namespace
