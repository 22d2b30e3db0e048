/*
 * Plays the home screen of the main scene in-process and checks the preview of the worn attack
 * skill and the unlocking of a locked dinosaur type. Each test gets its own launch on an empty
 * store, acts through the game's objects or a simulated finger, and steps frames before it looks
 * at the result. The unlock tests keep an order: switch to the locked type, put an item on the
 * main board, then drag it to the unlock slot, which is hidden while the first type is selected.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Hud/DinosaurStatsUI.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"
#include "game/Menus/TypeSwitchButton.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "tests/app/MainScenePlay.h"
#include "tests/support/Frames.h"

using namespace Velquin;

namespace {

// The main scene's home screen on a first launch.
class MainSceneHome : public velquin::test::MainScenePlay {
protected:
    // An item put in the main board's top right cell, away from the first-launch item.
    MergeGridObject* PutItem(MergeFamily family, int tier) {
        MergeGridObject* item = SO_MergeDatas::CreateGridObject(engine, family, tier);
        MergeGrid& board = *game->mainMergeGrid;
        // Cells count from zero, so the far corner is the size minus one on both axes. A null item
        // skips the board and is handed back, so callers assert on the result before dragging it.
        if (item) board.Add(item, board.GetSlot(board.gridSize().x - 1, board.gridSize().y - 1, true));
        Frames(1);
        return item;
    }
    // The home arrow that goes to the next type, pressed; waits until the new type is applied.
    void SwitchToTheNextType() {
        for (TypeSwitchButton* arrow : engine.FindObjectsOfType<TypeSwitchButton>(true))
            if (arrow->addType) arrow->OnClick();
        // At 0.02 s a frame this gives the switch 1.2 s to settle.
        Frames(60);
    }
    // A null component counts as inactive, so an expected false also holds for a missing object;
    // tests that rely on it assert the pointer first.
    bool Active(const engine::Component* c) const { return c && c->gameObject()->activeInHierarchy(); }
};

}  // namespace

TEST_F(MainSceneHome, APreviewSkillButtonShowsTheWornSkillButIsNeverInteractable) {
    ASSERT_NE(game, nullptr);
    MergeGrid& board = *game->mainMergeGrid;
    MergeGridSlot* first = board.GetSlot(0, 0, true);
    MergeGridObject* item = first->gridObject();
    ASSERT_NE(item, nullptr);
    // The item leaves its first cell before the hand slot takes it, so that two slots do not hold
    // it at once.
    first->UnsetGridObject(false);
    game->handSlot->mergeGridSlot()->SetGridObject(item, true, true);
    Frames(1);
    SkillButton& preview = *game->menuGame->previewAttackSkill;
    const engine::Button& press = *preview.gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(preview.currentSkill.get(), nullptr);
    EXPECT_EQ(preview.currentSkill.get(), game->menuGame->bAttackSkill->currentSkill.get());
    EXPECT_FALSE(press.interactable);
    preview.StartCooldown();
    // Runs past the end of the cooldown with five frames to spare, the moment when a skill button
    // could be made pressable again.
    Frames(engine::test::FramesFor(preview.currentSkill->cooldown, kFrame) + 5);
    EXPECT_FALSE(press.interactable) << "not even after a cooldown";
    game->menuHome->Hide();
    game->menuHome->Display();
    Frames(1);
    EXPECT_FALSE(press.interactable) << "nor when shown again";
}

TEST_F(MainSceneHome, ALockedTypeShowsTheUnlockSlotInPlaceOfTheEquipmentBoard) {
    ASSERT_TRUE(game && game->unlockTypeMergeSlot && game->iUnlockTypeMergeSlot);
    EXPECT_FALSE(Active(game->unlockTypeMergeSlot.get())) << "the first type is always playable";
    EXPECT_TRUE(Active(game->equipmentMergeGrid.get()));
    SwitchToTheNextType();
    ASSERT_EQ(VQBehaviour::PLAYER->currentType, PlayerDinosaurType::Attack);
    EXPECT_TRUE(Active(game->unlockTypeMergeSlot.get()));
    EXPECT_TRUE(Active(game->iUnlockTypeMergeSlot.get()));
    EXPECT_FALSE(Active(game->equipmentMergeGrid.get()));
    EXPECT_FALSE(Active(game->menuHome->bPlay.get()));
    EXPECT_FALSE(Active(game->dinoStatsUI.get()));
    EXPECT_EQ(game->unlockTypeMergeSlot->resTierNeeded, 3);
    EXPECT_EQ(game->unlockTypeMergeSlot->dinoType, PlayerDinosaurType::Attack);
}

TEST_F(MainSceneHome, AnItemOfAnotherTierDroppedIntoTheUnlockSlotGoesBackAndUnlocksNothing) {
    SwitchToTheNextType();
    // One tier below the 3 that the slot asks for.
    MergeGridObject* item = PutItem(MergeFamily::Resource, 2);
    ASSERT_NE(item, nullptr);
    // Read before the drag, since the drag is what could change the item's slot.
    MergeGridSlot* home = item->gridSlot();
    Drag(OnScreen(*item->transform()), OnScreen(*game->unlockTypeMergeSlot->transform()));
    Frames(30);
    MergeGridSlot* unlockSlot = game->unlockTypeMergeSlot->gameObject()->GetComponent<MergeGridSlot>();
    EXPECT_TRUE(unlockSlot->IsEmpty()) << "its board is not saved: the item would be lost";
    EXPECT_EQ(item->gridSlot(), home);
    EXPECT_FALSE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack));
    EXPECT_TRUE(Active(game->unlockTypeMergeSlot.get()));
}

// Every family that has a tier 3 reaches the unlock slot from the main board with the pointer.
namespace {

class UnlockByFamily : public MainSceneHome, public ::testing::WithParamInterface<MergeFamily> {};

}  // namespace

TEST_P(UnlockByFamily, AnyFamilyOfTheNeededTierUnlocksTheTypeAndBringsTheHomeLayoutBack) {
    SwitchToTheNextType();
    MergeGridObject* item = PutItem(GetParam(), 3);
    ASSERT_NE(item, nullptr);
    // The raw pointer cannot tell that its object is gone, while the Ref turns false once the item
    // is destroyed; the check near the end reads it.
    engine::Ref<MergeGridObject> consumed(item);
    Drag(OnScreen(*item->transform()), OnScreen(*game->unlockTypeMergeSlot->transform()));
    // Drag steps only two frames after the release, so the unlock must be stored within 0.04 s,
    // without waiting for the slot's animation.
    EXPECT_TRUE(VQBehaviour::DATAMANAGER->GetDinosaurTypeUnlocked(PlayerDinosaurType::Attack))
        << "stored at once";
    // 40 frames are 0.8 s, well past the 0.45 s that the two steps take together.
    Frames(40);  // the slot shrinks away in 0.25 s and the item goes 0.2 s later
    EXPECT_FALSE(Active(game->unlockTypeMergeSlot.get()));
    EXPECT_FALSE(Active(game->iUnlockTypeMergeSlot.get()));
    EXPECT_TRUE(Active(game->equipmentMergeGrid.get()));
    EXPECT_TRUE(Active(game->menuHome->bPlay.get()));
    EXPECT_TRUE(Active(game->dinoStatsUI.get()));
    EXPECT_FALSE(consumed) << "the item is consumed";
    ExpectNoError();
}
// Each family runs as a test with a launch of its own, because an unlocked type cannot be unlocked
// a second time in the same scene.
INSTANTIATE_TEST_SUITE_P(Families, UnlockByFamily,
                         ::testing::Values(MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense,
                                           MergeFamily::Shield, MergeFamily::Helmet, MergeFamily::Speed),
                         [](const auto& info) { return ToString(info.param); });
