/*
 * Drags items between merge boards in the running main scene and checks where each one ends up.
 * The drags go through screen points taken from the slots' transforms, so cursor, slot detection
 * and board rules are exercised together. Results are read back from the slots, the home menu's
 * play button, the player's unlock data and the text the boards save. The helpers dereference the
 * game object directly, so each test asserts it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "merge/Cursor/MergeGridCursor_SlotCollision.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Grid/MergeGridSlot_Collisionable.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "tests/app/MainScenePlay.h"

using namespace Velquin;

namespace {

// The main scene at its first launch, played with the pointer as a finger would: the one cursor of
// the scene moves and merges items between the main board and the equipment board.
class MainSceneCursor : public velquin::test::MainScenePlay {
protected:
    engine::Vector2 Screen(const MergeGridSlot* slot) const { return OnScreen(*slot->transform()); }
    using MainScenePlay::Drag;
    // Press on one slot, slide to the other over ten frames, release there.
    void Drag(const MergeGridSlot* from, const MergeGridSlot* to) { Drag(Screen(from), Screen(to)); }
    MergeGrid& MainBoard() const { return *game->mainMergeGrid; }
    MergeGridSlot* Main(int x, int y) const { return MainBoard().GetSlot(x, y, true); }
    MergeGridSlot* HandSlot() const { return game->handSlot->mergeGridSlot(); }
    MergeGridSlot* HeadSlot() const { return game->headSlot->mergeGridSlot(); }
    // Scans row by row from y = 0 with x running fastest, so the item with the lowest y, then the
    // lowest x, wins. An empty board gives null.
    MergeGridSlot* FirstOccupied() const {
        for (int y = 0; y < MainBoard().gridSize().y; ++y)
            for (int x = 0; x < MainBoard().gridSize().x; ++x)
                if (!Main(x, y)->IsEmpty()) return Main(x, y);
        return nullptr;
    }
    // Same scan order as FirstOccupied. A full board gives null, so callers that drag to the
    // result rely on a free cell.
    MergeGridSlot* FirstEmpty() const {
        for (int y = 0; y < MainBoard().gridSize().y; ++y)
            for (int x = 0; x < MainBoard().gridSize().x; ++x)
                if (Main(x, y)->IsEmpty()) return Main(x, y);
        return nullptr;
    }
    // Each board is stored under its save key with "1" appended.
    std::string Saved(const std::string& key) {
        return engine.GetSystem<engine::PersistentStore>().store().GetString(key + "1", "");
    }
};

}  // namespace

TEST_F(MainSceneCursor, OneSlotCollisionCursorServesBothBoards) {
    ASSERT_NE(game, nullptr);
    const auto cursors = engine.FindObjectsOfType<MergeGridCursor>();
    ASSERT_EQ(cursors.size(), 1u) << "two cursors would both grab the item under one finger";
    // The count alone would also accept a plain MergeGridCursor, so the dynamic type is checked
    // separately.
    EXPECT_NE(dynamic_cast<MergeGridCursor_SlotCollision*>(cursors.front()), nullptr);
    for (MergeGridSlot* slot : {HandSlot(), HeadSlot(), Main(0, 0)})
        EXPECT_NE(dynamic_cast<MergeGridSlot_Collisionable*>(slot), nullptr) << slot->gameObject()->name();
}

TEST_F(MainSceneCursor, ItemsMoveAndMergeBetweenTheMainBoardAndTheEquipmentBoard) {
    ASSERT_NE(game, nullptr);
    MergeGridSlot* start = FirstOccupied();
    ASSERT_NE(start, nullptr) << "the first launch's item";
    const MergeGridObject* first = start->gridObject();
    // Family and tier are copied before any drag because the merge may replace the item, and later
    // checks need the original values.
    const MergeFamily family = first->family();
    const int tier = first->tier();

    // Into the hand slot: worn, and the fight can start.
    Drag(start, HandSlot());
    // Comparing pointers proves that the same object moved, not that an equal one was created.
    ASSERT_EQ(HandSlot()->gridObject(), first);
    EXPECT_TRUE(start->IsEmpty());
    EXPECT_TRUE(game->menuHome->bPlay->interactable);

    // Its twin from the main board merges into it inside the hand slot.
    MergeGridObject* twin = MainBoard().Add(family, tier);
    ASSERT_NE(twin, nullptr);
    // Remembered before the drag, since the twin may no longer sit in a slot, or exist, after
    // merging.
    MergeGridSlot* twinSlot = twin->gridSlot();
    Drag(twinSlot, HandSlot());
    // Read from the slot again because either of the two items, or a new one, could be the result.
    MergeGridObject* merged = HandSlot()->gridObject();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->tier(), tier + 1);
    EXPECT_TRUE(twinSlot->IsEmpty());
    EXPECT_EQ(game->handSlot->lastEquipments().size(), game->handSlot->equipmentContainers.size())
        << "the merged item's piece is worn";

    // From the hand slot to the head slot, and back onto the main board.
    Drag(HandSlot(), HeadSlot());
    EXPECT_EQ(HeadSlot()->gridObject(), merged);
    EXPECT_TRUE(HandSlot()->IsEmpty());
    EXPECT_FALSE(game->menuHome->bPlay->interactable) << "no hand piece any more";
    // A free cell is certain here, since both dragged items have left the main board.
    MergeGridSlot* back = FirstEmpty();
    Drag(HeadSlot(), back);
    EXPECT_EQ(back->gridObject(), merged);
    EXPECT_TRUE(HeadSlot()->IsEmpty());
    Frames(1);
    const std::string mainSave = Saved(MainBoard().SaveKey());
    // The save is searched as plain text, so key order, spacing and the spelling "famillyType"
    // must match exactly. A merged tier of 1 and a family value of 2 would look for
    // "tier":1,"famillyType":2 inside an occupied cell.
    const std::string item = R"({"isEmpty":false,"objectSave":{"tier":)" + std::to_string(tier + 1) +
                             R"(,"famillyType":)" + std::to_string(static_cast<int>(family)) + "}}";
    EXPECT_NE(mainSave.find(item), std::string::npos) << mainSave;
    EXPECT_EQ(Saved(game->equipmentMergeGrid->SaveKey()).find(R"("isEmpty":false)"), std::string::npos)
        << "the equipment board saved itself empty";
    ExpectNoError();
}

TEST_F(MainSceneCursor, ABubbleStaysOnTheMainBoard) {
    ASSERT_NE(game, nullptr);
    auto* bubble =
        dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::Resource, 0));
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(MainBoard().Add(bubble), nullptr);
    MergeGridSlot* home = bubble->gridSlot();
    // One target lies on the other board and one on the same board. FirstEmpty runs after the
    // bubble was added, so it cannot return the bubble's own slot.
    for (MergeGridSlot* target : {HandSlot(), FirstEmpty()}) {
        Drag(home, target);
        // The bubble must be back in its slot after the first drag, because the second drag starts
        // from there too.
        EXPECT_EQ(bubble->gridSlot(), home);
        EXPECT_TRUE(target->IsEmpty());
    }
}

TEST_F(MainSceneCursor, AnItemOfTheNeededTierDraggedIntoTheUnlockSlotUnlocksTheType) {
    ASSERT_NE(game, nullptr);
    Player* player = VQBehaviour::PLAYER.get();
    ASSERT_NE(player, nullptr);
    player->SwitchType(true);
    // The switch takes time to apply, so the current type is read only after these frames.
    Frames(100);
    ASSERT_EQ(player->currentType, PlayerDinosaurType::Attack);
    UnlockTypeMergeSlot* unlock = game->unlockTypeMergeSlot.get();
    ASSERT_TRUE(unlock && unlock->gameObject()->activeInHierarchy()) << "a locked type shows the unlock slot";
    auto* slot = unlock->gameObject()->GetComponent<MergeGridSlot>();
    // The item matches the locked type's family and has exactly the tier the unlock slot asks for.
    MergeGridObject* item = MainBoard().Add(MergeFamily::Attack, unlock->resTierNeeded);
    ASSERT_NE(item, nullptr);
    // The Ref turns false once the item is destroyed, which a raw pointer could not show.
    engine::Ref<MergeGridObject> consumed(item);
    Drag(item->gridSlot(), slot);
    EXPECT_TRUE(slot->IsEmpty()) << "the item is consumed at once";
    // The raw pointer is still usable here: the item leaves the grid at once but is destroyed only
    // after shrinking. After the next wait, only the Ref may be asked.
    EXPECT_EQ(item->gridSlot(), nullptr);
    EXPECT_TRUE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    Frames(50);
    EXPECT_FALSE(unlock->gameObject()->activeSelf());
    EXPECT_FALSE(consumed) << "and gone once it has shrunk away";
}
