/*
 * Follows a first launch from the equipment slots' wiring, through wearing the first item, to a
 * complete fight and the return home. The fixture can fill the hand slot in two ways: directly
 * through the grid when only the result matters, or by a pointer drag when the cursor is part of
 * the check. Wearing an item has to come first, because the play button is not interactable
 * without one. The fight then runs as a loop that reads both positions, queues pointer input and
 * steps a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/EquipmentType.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/app/MainScenePlay.h"

using namespace Velquin;

namespace {

// The transform itself counts as inside, and a null start gives false.
bool IsInside(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// The main scene on a first launch, with its player's dinosaur.
class MainSceneFight : public velquin::test::MainScenePlay {
protected:
    MainSceneFight() { player = VQBehaviour::PLAYER.get(); }
    // The first-launch item, taken from the main board into the hand slot as the tutorial shows.
    MergeGridObject* WearTheFirstItem() {
        MergeGrid& board = *game->mainMergeGrid;
        for (int y = 0; y < board.gridSize().y; ++y)
            for (int x = 0; x < board.gridSize().x; ++x) {
                MergeGridSlot* from = board.GetSlot(x, y, true);
                if (from->IsEmpty()) continue;
                MergeGridObject* item = from->gridObject();
                // The item is taken out of its old slot before entering the hand slot, so two
                // slots never hold it together. Its pointer is saved first because the slot
                // forgets it here.
                from->UnsetGridObject(false);
                game->handSlot->mergeGridSlot()->SetGridObject(item, true, true);
                return item;
            }
        return nullptr;
    }
    // The first-launch item dragged by the pointer from the main board into the hand slot.
    MergeGridObject* DragTheFirstItemToTheHandSlot() {
        Tutorial* tutorial = Tutorial::Instance.get();
        // The item comes from the tutorial's own reference, not from a board search, so the drag
        // follows the object the hint points at.
        engine::Transform* item = tutorial ? tutorial->woodResource.get() : nullptr;
        if (!item) return nullptr;
        Drag(OnScreen(*item), OnScreen(*game->handSlot->transform()));
        // Returned whether or not the drag succeeded; the caller has to check which slot the item
        // is in.
        return item->gameObject()->GetComponent<MergeGridObject>();
    }

    Player* player = nullptr;
};

}  // namespace

TEST_F(MainSceneFight, EachEquipmentSlotOfTheBoardWearsItsPiecesOnTheDinosaursModel) {
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(game->handSlot && game->headSlot);
    EXPECT_EQ(game->handSlot->equipmentType, EquipmentType::Hand);
    EXPECT_EQ(game->headSlot->equipmentType, EquipmentType::Head);
    // A set ignores repeats, so two slots of one type cannot stand in for a missing type.
    std::set<EquipmentType> types;
    for (EquipmentSlot* slot : engine.FindObjectsOfType<EquipmentSlot>(true)) {
        types.insert(slot->equipmentType);
        ASSERT_NE(slot->mergeGridSlot(), nullptr);
        EXPECT_EQ(slot->mergeGridSlot()->gridParent.get(), game->equipmentMergeGrid.get());
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(slot->equipmentContainers.empty());
        for (const auto& container : slot->equipmentContainers)
            EXPECT_TRUE(IsInside(container.get(), player->transform())) << slot->gameObject()->name();
    }
    EXPECT_EQ(types.size(), 4u) << "one slot per equipment type";
    ASSERT_TRUE(Tutorial::Instance);
    EXPECT_EQ(Tutorial::Instance->slotHand.get(), game->handSlot->transform());
    ExpectNoError();
}

TEST_F(MainSceneFight, TheFirstItemDraggedIntoTheHandSlotGivesAnAttackSkillAndOpensPlay) {
    ASSERT_TRUE(game && player);
    EXPECT_FALSE(game->menuHome->bPlay->interactable) << "nothing worn yet";
    MergeGridObject* item = DragTheFirstItemToTheHandSlot();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gridSlot(), game->handSlot->mergeGridSlot()) << "the cursor moves it across the boards";
    ASSERT_NE(player->currentAttackSkill(), nullptr);
    EXPECT_TRUE(game->menuHome->bPlay->interactable);
    // Checked before the loop for the same reason: without pieces, the loop would prove nothing.
    EXPECT_FALSE(game->handSlot->lastEquipments().empty());
    for (const auto& piece : game->handSlot->lastEquipments())
        EXPECT_TRUE(IsInside(piece->transform(), player->transform()));
    EXPECT_FALSE(Tutorial::Instance->finger->gameObject()->activeSelf())
        << "the hint ends with the item in place";
    ExpectNoError();
}

TEST_F(MainSceneFight, AFightIsPlayedWithTheJoystickAndTheSkillButtonToTheResultsAndBackHome) {
    ASSERT_TRUE(game && player && game->j);
    ASSERT_NE(WearTheFirstItem(), nullptr);
    Frames(2);
    Cam& rig = *VQBehaviour::CAM;
    EXPECT_GT(rig.vcamMergeGrid->priority(), rig.vcamPlayer->priority()) << "the boards at home";
    Tap(Centre(*game->menuHome->bPlay));
    ASSERT_EQ(game->state(), Game::States::Playing) << "the first interstitial of a run never shows";
    EXPECT_TRUE(game->joystick->activeSelf());
    EXPECT_GT(rig.vcamPlayer->priority(), rig.vcamMergeGrid->priority()) << "the fight";
    Map* map = game->map();
    ASSERT_TRUE(map && map->enemy);
    EnemyBehaviour* enemy = map->enemy.get();
    // Read before the fight because a win advances the level.
    const int level = VQBehaviour::DATAMANAGER->GetLevel();

    // A bot with one finger: steers at the enemy, and lifts it to tap the skill when it is ready.
    engine::Input& input = engine.GetSystem<engine::Input>();
    const engine::Vector2 stick = Centre(*game->j);
    // Half the joystick's width is the distance from its centre to its edge, so a 200 pixel wide
    // stick gives a reach of 100.
    const float reach =
        game->j->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().width * 0.5f;
    SkillButton& skill = *game->menuGame->bAttackSkill;
    const engine::Button& skillButton = *skill.gameObject()->GetComponent<engine::Button>();
    const engine::Vector3 start = player->transform()->position();
    float moved = 0.0f;
    int skillsFired = 0;
    // Bounds the fight to 9000 passes so that a stalemate cannot hang the test. A pass that taps a
    // skill may take several frames.
    for (int frame = 0; frame < 50 * 180 && game->state() == Game::States::Playing; ++frame) {
        // Taps are tried only on every 50th pass, leaving time to steer between them even if the
        // skill stays ready.
        if (skillButton.IsInteractable() && frame % 50 == 0) {
            // The finger may still hold the joystick. Its release gets a frame of its own so that
            // the tap starts as a fresh press.
            if (input.GetPointer()) {
                input.QueuePointerUp(input.pointerPosition());
                Frames(1);
            }
            Tap(Centre(skill));
            ++skillsFired;
            continue;
        }
        // Height is dropped, and world x and z become the stick's x and y. An enemy 3 away on x
        // and 4 on z gives (0.6, 0.8), which a reach of 100 turns into an offset of (60, 80).
        engine::Vector3 to = enemy->transform()->position() - player->transform()->position();
        to.y = 0.0f;
        // Almost on top of the enemy there is no meaningful direction, so the stick rests at its
        // centre.
        const engine::Vector2 dir =
            to.magnitude() > 0.01f ? engine::Vector2(to.x, to.z).normalized() : engine::Vector2();
        // The press lands on the centre and the deflection follows on the next pass. After a skill
        // tap the finger is up, so steering starts with a new press.
        if (!input.GetPointer())
            input.QueuePointerDown(stick);
        else
            input.QueuePointerMove(stick + dir * reach);
        Frames(1);
        // Keeps the greatest distance from the start, so a dinosaur that circles back still counts
        // as having moved.
        moved = std::max(moved, (player->transform()->position() - start).magnitude());
    }
    // The finger must be up before the results are tapped, or that tap would begin with the
    // joystick still held.
    if (input.GetPointer()) input.QueuePointerUp(input.pointerPosition());
    Frames(60);
    EXPECT_GT(moved, 2.0f) << "the joystick steers the dinosaur";
    EXPECT_GT(skillsFired, 0);
    const Game::States outcome = game->state();
    // Either ending is accepted, since the test checks the flow and not the bot's skill. The level
    // must rise by one after a win and stay the same after a loss.
    ASSERT_TRUE(outcome == Game::States::Win || outcome == Game::States::Lose) << static_cast<int>(outcome);
    EXPECT_EQ(VQBehaviour::DATAMANAGER->GetLevel(), outcome == Game::States::Win ? level + 1 : level);
    EXPECT_TRUE(game->resultsScreen->gameObject()->activeSelf());

    Tap(Centre(*game->resultsScreen->bNoThanks));
    // An interstitial may be due by now: the stand-in closes it after its run time.
    for (int frame = 0; frame < 50 * 10 && game->state() != Game::States::Home; ++frame) Frames(1);
    Frames(30);
    EXPECT_EQ(game->state(), Game::States::Home);
    // Both boards must be back at full scale, whatever was done to them for the fight.
    EXPECT_EQ(game->mainMergeGrid->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(game->equipmentMergeGrid->transform()->localScale(), engine::Vector3::one());
    EXPECT_FALSE(game->handSlot->mergeGridSlot()->IsEmpty()) << "the boards stay as they were left";
    EXPECT_GT(rig.vcamMergeGrid->priority(), rig.vcamPlayer->priority());
    ExpectNoError();
}
