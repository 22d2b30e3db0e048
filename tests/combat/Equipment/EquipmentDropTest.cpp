/*
 * Plays whole pointer drags between two boards and checks what the player wears afterwards. SetUp
 * creates a main board with templated cells and an equipment board with one authored hand cell,
 * under a camera that sees both. Drag turns slot positions into screen points and feeds them to
 * the input system, the cursor moves or merges the items, and the hand slot puts pieces on or
 * takes them off. Tests read the outcome from the cells, the play button and Worn, which compares
 * the attack with the value noted at the end of SetUp.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/MergeableResource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/ExecutionOrderTable.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor_SlotCollision.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Data/SO_MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot_Collisionable.h"
#include "merge/Objects/MergeGridObjectMergeable.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

constexpr MergeFamily R = MergeFamily::Resource;

// Items dragged by the slot-collision cursor between a main board of 2 x 1 and an equipment board
// whose one authored cell is the game's hand slot. Tier t of the family gives a claw of attack
// 2 + 3t with an attack skill.
class EquipmentDrop : public ::testing::Test {
protected:
    void SetUp() override {
        ApplyExecutionOrder(world.engine.executionOrder());
        world.Frames(1);
        MakeCatalogue();
        // The camera hangs 10 units up and, pitched by 90 degrees, looks straight down. Its z of 2
        // lies midway between the main board at z 0 and the equipment board at z 4, which keeps
        // both in view.
        engine::Transform* eye = world.cam->vqCamera->transform();
        eye->SetPosition({0.5f, 10, 2});
        eye->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto slotTemplate = world.MakeTemplate("Slot", [](engine::GameObject& root) {
            root.AddComponent<MergeGridSlot_Collisionable>();
            // The cursor works by collision, so a cell needs a collider to be picked up from or
            // dropped on. The authored hand cell below gets the same box.
            root.AddComponent<engine::BoxCollider>()->SetSize({0.95f, 0.1f, 0.95f});
        });
        // Both boards are made in one batch, so their creation steps run only when sizes, save
        // keys, cells and the game's hand slot are all set.
        world.engine.CreateInBatch([&] {
            engine::GameObject* node = world.engine.CreateGameObject("MainBoard");
            mainBoard = node->AddComponent<MergeGrid>();
            mainBoard->SetGridParent(world.engine.CreateGameObject("Slots", node)->transform());
            mainBoard->SetGridSize({2, 1});
            mainBoard->SetSaveKey("DropMain");
            // The main board makes its cells from this template. The equipment board gets none,
            // since its only cell is authored below.
            mainBoard->SetPrefabGridSlot(slotTemplate);
            cursor = node->AddComponent<MergeGridCursor_SlotCollision>();
            node->AddComponent<GridManagerExample>();

            engine::GameObject* equipmentNode = world.engine.CreateGameObject("EquipmentBoard");
            equipmentNode->transform()->SetPosition({0, 0, 4});
            equipmentBoard = equipmentNode->AddComponent<MergeGrid>();
            engine::GameObject* slots = world.engine.CreateGameObject("Slots", equipmentNode);
            equipmentBoard->SetGridParent(slots->transform());
            equipmentBoard->SetGridSize({1, 1});
            // Each board has its own save key, so the contents of one can't be stored over the
            // other's.
            equipmentBoard->SetSaveKey("DropEquipment");
            engine::GameObject* cell = world.engine.CreateGameObject("Hand", slots);
            cell->AddComponent<MergeGridSlot_Collisionable>();
            cell->AddComponent<engine::BoxCollider>()->SetSize({0.95f, 0.1f, 0.95f});
            hand = cell->AddComponent<EquipmentSlot>();
            hand->equipmentContainers.emplace_back(world.handContainerA);
            world.game->handSlot = hand;
        });
        world.Frames(1);
        // Noted last, with both boards made and still empty, as the zero point for Worn.
        before = world.player->attackPower();
    }
    void TearDown() override { SO_MergeDatas::SetInstance(nullptr); }

    void MakeCatalogue() {
        catalogue = std::make_shared<SO_MergeDatas>();
        catalogue->prefabBaseGridObject = world.MakeTemplate("Base", [](engine::GameObject& root) {
            auto* object = root.AddComponent<MergeGridObjectMergeable>();
            object->SetVisualTransform(root.engine()->CreateGameObject("Visual", &root)->transform());
        });
        auto family = std::make_shared<SO_MergeFamily>();
        family->mergeFamilyType = R;
        // One tier more than the drags start with: two tier-1 items must have a tier 2 to merge
        // into. The attacks are 2, 5 and 8.
        for (int tier = 0; tier < 3; ++tier) {
            auto piece = world.Piece("Claw" + std::to_string(tier), {0, 2 + 3 * tier, 0, 0}, true, true);
            family->listPrefabTier.push_back(
                world.MakeTemplate("Resource" + std::to_string(tier), [&](engine::GameObject& root) {
                    root.AddComponent<MergeableResource>()->equipmentPrefabs = {piece, piece, piece, piece};
                }));
        }
        catalogue->listMergeFamillies.push_back(family);
        SO_MergeDatas::SetInstance(catalogue);
    }

    engine::Input& input() { return world.engine.GetSystem<engine::Input>(); }
    // Projects the slot's centre through the same camera at the time of the call, so the point
    // follows the slot and the camera if either is moved.
    engine::Vector2 Screen(MergeGridSlot* slot) const {
        const engine::Vector3 s = world.cam->vqCamera->WorldToScreenPoint(slot->transform()->position());
        return {s.x, s.y};
    }
    // Press, move and release are queued in separate frames, so the cursor handles each as its own
    // step. The move is repeated for five frames to hold the pointer over the target before it is
    // released there. Both slots must be in the camera's view.
    void Drag(MergeGridSlot* from, MergeGridSlot* to) {
        input().QueuePointerDown(Screen(from));
        world.Frames(1);
        for (int i = 0; i < 5; ++i) {
            input().QueuePointerMove(Screen(to));
            world.Frames(1);
        }
        input().QueuePointerUp(Screen(to));
        world.Frames(1);
    }
    MergeGridSlot* Main(int x) const { return mainBoard->GetSlot(x, 0, true); }
    MergeGridSlot* Hand() const { return hand->mergeGridSlot(); }
    // Attack gained since SetUp. It shows the worn tier, and a piece counted twice would show as a
    // doubled value.
    float Worn() const { return world.player->attackPower() - before; }

    CombatTestWorld world;
    std::shared_ptr<SO_MergeDatas> catalogue;
    MergeGrid* mainBoard = nullptr;
    MergeGrid* equipmentBoard = nullptr;
    MergeGridCursor_SlotCollision* cursor = nullptr;
    EquipmentSlot* hand = nullptr;
    float before = 0.0f;
};

TEST_F(EquipmentDrop, AnItemDraggedIntoTheHandSlotIsWornAndDraggedBackIsTakenOff) {
    // The arguments are family, tier, x and y: a tier-0 item in the left cell.
    MergeGridObject* item = mainBoard->Add(R, 0, 0, 0);
    Drag(Main(0), Hand());
    // The same object must arrive, not a copy of it.
    ASSERT_EQ(Hand()->gridObject(), item);
    EXPECT_FLOAT_EQ(Worn(), 2.0f);
    EXPECT_EQ(hand->lastEquipments().size(), 1u);
    EXPECT_NE(world.player->currentAttackSkill(), nullptr);
    EXPECT_TRUE(world.bPlay->interactable) << "a hand piece with a skill allows a fight";

    Drag(Hand(), Main(1));
    EXPECT_EQ(Main(1)->gridObject(), item);
    EXPECT_FLOAT_EQ(Worn(), 0.0f);
    EXPECT_TRUE(hand->lastEquipments().empty());
    EXPECT_FALSE(world.bPlay->interactable);
}

// Two tier-0 items merge into one of tier 1. The slot must take off the old piece and wear the
// merged one: attack 5, where keeping both would give 2 + 5 = 7.
TEST_F(EquipmentDrop, MergingIntoAndOutOfTheHandSlotWearsWhatEndsUpThere) {
    equipmentBoard->Add(R, 0, 0, 0);
    mainBoard->Add(R, 0, 0, 0);
    Drag(Main(0), Hand());
    ASSERT_NE(Hand()->gridObject(), nullptr);
    EXPECT_EQ(Hand()->gridObject()->tier(), 1);
    EXPECT_FLOAT_EQ(Worn(), 5.0f) << "the merged item's piece, worn once";
    // Replaced clones are destroyed with a delay, so time passes before the children are counted.
    // A single child proves that no old piece is left in the container.
    world.Frames(30);
    EXPECT_EQ(world.handContainerA->childCount(), 1);

    // The worn item dragged onto its twin on the main board merges there and leaves the slot bare.
    mainBoard->Add(R, 1, 1, 0);
    Drag(Hand(), Main(1));
    // The tier-2 result lies on the main board, where nothing is worn, so its attack of 8 must not
    // reach the player.
    EXPECT_TRUE(Hand()->IsEmpty());
    ASSERT_NE(Main(1)->gridObject(), nullptr);
    EXPECT_EQ(Main(1)->gridObject()->tier(), 2);
    EXPECT_FLOAT_EQ(Worn(), 0.0f);
    EXPECT_FALSE(world.bPlay->interactable);
}

}  // namespace
