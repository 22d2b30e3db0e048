/*
 * Checks the equipment slot itself by putting items straight into its grid cell, without a board
 * or a cursor. Setting an object makes the slot clone the matching piece into each of its
 * containers, equip the player and pass the skill to the buttons; unsetting it reverses this. The
 * hand slot serves the attack buttons and the play button, the head slot the support buttons.
 * References and stats change at once, while the replaced clones leave the scene only when a frame
 * has run, so several tests step a frame before they count objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

class EquipmentSlots : public ::testing::Test {
protected:
    void SetUp() override {
        world.Frames(1);
        world.MakeHandAndHeadSlots();
        handSlot = world.handSlot;
        headSlot = world.headSlot;
        // Starts from a known false, so a true seen later was set by the slot under test.
        world.bPlay->interactable = false;
        // The event is static and shared by both slots, so the counter can't tell which of them
        // raised it.
        EquipmentSlot::onEquipmentChange.Subscribe(*world.player, [this] { ++equipmentChanges; });
    }

    std::shared_ptr<engine::TemplateAsset> Piece(const std::string& name, test::PieceStats stats,
                                                 bool skillGiver, bool offensive) {
        return world.Piece(name, stats, skillGiver, offensive);
    }
    // An item carries one piece for the hand and one for the head, and the slot it lands in picks
    // between them. A null piece stands for a type the test does not use.
    MergeGridObject* Item(const std::shared_ptr<engine::TemplateAsset>& hand,
                          const std::shared_ptr<engine::TemplateAsset>& head, bool withResource = true) {
        return world.Item(hand, head, withResource);
    }

    // Lists the pieces still in use under a container. Destroyed objects stay in the hierarchy
    // until the frame ends, so those already marked are left out; otherwise a replaced piece would
    // be counted along with its successor.
    static std::vector<Equipment*> Worn(engine::Transform* container) {
        std::vector<Equipment*> out;
        for (Equipment* e : container->gameObject()->GetComponentsInChildren<Equipment>())
            if (!e->gameObject()->IsDestroying()) out.push_back(e);
        return out;
    }
    SkillBase* AttackButtonSkill() const { return world.menuGame->bAttackSkill->currentSkill.get(); }
    SkillBase* AttackPreviewSkill() const { return world.menuGame->previewAttackSkill->currentSkill.get(); }
    SkillBase* SupportButtonSkill() const { return world.menuGame->bSupportSkill->currentSkill.get(); }
    SkillBase* SupportPreviewSkill() const { return world.menuGame->previewSupportSkill->currentSkill.get(); }

    CombatTestWorld world;
    EquipmentSlot* handSlot = nullptr;
    EquipmentSlot* headSlot = nullptr;
    int equipmentChanges = 0;
};

// Two containers show two clones of one piece, but the player's stats must rise by a single piece:
// health by 12, not 24.
TEST_F(EquipmentSlots, AHandItemIsWornOnEveryContainerAndCountsOnce) {
    const int baseHealth = world.player->maxHealthPoint();
    const float baseAttack = world.player->attackPower();
    MergeGridObject* item = Item(Piece("Sword", {12, 3, 0, 1}, true, true), Piece("Cap", {}, false, false));
    handSlot->mergeGridSlot()->SetGridObject(item, true, true);

    ASSERT_EQ(Worn(world.handContainerA).size(), 1u);
    ASSERT_EQ(Worn(world.handContainerB).size(), 1u);
    EXPECT_EQ(handSlot->lastEquipments().size(), 2u);
    // Each clone is equipped in turn, so the player's field keeps the one from the last container,
    // B. The skill checked below comes from the first container, A.
    EXPECT_EQ(world.player->handEquipment.get(), Worn(world.handContainerB)[0]);
    EXPECT_EQ(world.player->maxHealthPoint(), baseHealth + 12);
    EXPECT_FLOAT_EQ(world.player->attackPower(), baseAttack + 3.0f);
    // The worn clone's own skill (of the Average type) goes to the fight button and its preview.
    SkillBase* given = AttackButtonSkill();
    ASSERT_NE(given, nullptr);
    EXPECT_FLOAT_EQ(given->skillPower, 1.0f);
    // A skill taken from the template would not be in the scene; this one must live on the clone.
    EXPECT_TRUE(given->gameObject()->isInScene());
    EXPECT_TRUE(given->transform()->IsChildOf(*world.handContainerA));
    EXPECT_EQ(AttackPreviewSkill(), given);
    EXPECT_EQ(world.player->currentAttackSkill(), given);
    EXPECT_TRUE(world.menuGame->bAttackSkill->currentSkill);
    EXPECT_TRUE(world.bPlay->interactable);
    // Once from its own Unequip, once at its end.
    EXPECT_EQ(equipmentChanges, 2);
}

TEST_F(EquipmentSlots, TakingTheHandItemOutUndoesEverything) {
    const int baseHealth = world.player->maxHealthPoint();
    MergeGridObject* item = Item(Piece("Sword", {12, 3, 0, 1}, true, true), Piece("Cap", {}, false, false));
    handSlot->mergeGridSlot()->SetGridObject(item, true, true);
    // Clears the two changes counted while the item was put on, so only the removal is measured.
    equipmentChanges = 0;
    handSlot->mergeGridSlot()->UnsetGridObject(false);

    EXPECT_EQ(equipmentChanges, 1);
    EXPECT_FALSE(world.player->handEquipment);
    EXPECT_EQ(world.player->maxHealthPoint(), baseHealth);
    EXPECT_EQ(AttackButtonSkill(), nullptr);
    EXPECT_EQ(AttackPreviewSkill(), nullptr);
    EXPECT_FALSE(world.bPlay->interactable);
    EXPECT_TRUE(handSlot->lastEquipments().empty());
    // The slot has already forgotten its clones, but they are still in the containers until this
    // frame destroys them.
    world.Frames(1);
    EXPECT_TRUE(Worn(world.handContainerA).empty());
    EXPECT_TRUE(Worn(world.handContainerB).empty());
    EXPECT_EQ(world.handContainerA->childCount(), 0);
}

// The play button depends on the hand slot only. It is tried in both states: a head skill must not
// turn it on, and removing that skill must not turn it off.
TEST_F(EquipmentSlots, AHeadItemFillsTheSupportButtonsAndLeavesPlayAlone) {
    MergeGridObject* item = Item(Piece("Sword", {}, false, false), Piece("Cap", {5, 0, 2, 0}, true, false));
    headSlot->mergeGridSlot()->SetGridObject(item, true, true);
    ASSERT_NE(SupportButtonSkill(), nullptr);
    EXPECT_EQ(SupportPreviewSkill(), SupportButtonSkill());
    EXPECT_EQ(AttackButtonSkill(), nullptr);
    EXPECT_FALSE(world.bPlay->interactable);
    // Set by hand, because with the button already false a wrongful switch-off on removal would go
    // unnoticed.
    world.bPlay->interactable = true;
    headSlot->mergeGridSlot()->UnsetGridObject(false);
    EXPECT_EQ(SupportButtonSkill(), nullptr);
    EXPECT_EQ(SupportPreviewSkill(), nullptr);
    EXPECT_TRUE(world.bPlay->interactable);
}

// A piece without a skill giver still adds its stats, here 4 defense, but offers nothing to fight
// with, so the button stays off.
TEST_F(EquipmentSlots, AHandItemWithoutSkillAddsStatsAndLeavesPlayAsItWas) {
    const float baseDefense = world.player->defense();
    MergeGridObject* item = Item(Piece("Stick", {0, 0, 4, 0}, false, false), Piece("Cap", {}, false, false));
    handSlot->mergeGridSlot()->SetGridObject(item, true, true);
    EXPECT_FLOAT_EQ(world.player->defense(), baseDefense + 4.0f);
    EXPECT_FALSE(world.bPlay->interactable);
    EXPECT_EQ(AttackButtonSkill(), nullptr);
}

// Putting in a second item must first undo the first one's effects: health ends at base + 20,
// where adding both would give 32.
TEST_F(EquipmentSlots, ASecondItemReplacesTheFirstPieceSkillAndStats) {
    const int baseHealth = world.player->maxHealthPoint();
    MergeGridSlot* slot = handSlot->mergeGridSlot();
    slot->SetGridObject(Item(Piece("Sword", {12, 3, 0, 0}, true, true), nullptr), true, true);
    // A Ref does not keep its object alive and turns false once the object is destroyed, which the
    // last check uses to prove that the old skill is gone.
    engine::Ref<SkillBase> first(AttackButtonSkill());
    MergeGridObject* second = Item(Piece("Axe", {20, 5, 0, 0}, true, true), nullptr);
    equipmentChanges = 0;
    // A swap or merge puts the new object in without taking the old one out first.
    slot->SetGridObject(second, true, true);
    // One change from taking off the old piece and one when the new one is in place.
    EXPECT_EQ(equipmentChanges, 2);
    EXPECT_EQ(world.player->maxHealthPoint(), baseHealth + 20);
    ASSERT_NE(AttackButtonSkill(), nullptr);
    EXPECT_NE(AttackButtonSkill(), first.get());
    EXPECT_TRUE(world.bPlay->interactable);
    world.Frames(1);
    ASSERT_EQ(Worn(world.handContainerA).size(), 1u);
    EXPECT_EQ(Worn(world.handContainerA)[0]->healthPoint, 20);
    EXPECT_FALSE(first);
}

TEST_F(EquipmentSlots, TheGivenSkillFollowsTheDinosaurType) {
    // The type is set before the item goes in, because the skill is chosen when the piece is put
    // on. The Defense entry has power 3, the Average one 1.
    world.player->currentType = PlayerDinosaurType::Defense;
    handSlot->mergeGridSlot()->SetGridObject(Item(Piece("Sword", {}, true, true), nullptr), true, true);
    ASSERT_NE(AttackButtonSkill(), nullptr);
    EXPECT_FLOAT_EQ(AttackButtonSkill()->skillPower, 3.0f);
}

TEST_F(EquipmentSlots, ThePiecePopsInFromNothingWithASlightOvershoot) {
    handSlot->mergeGridSlot()->SetGridObject(Item(Piece("Sword", {}, false, false), nullptr), true, true);
    engine::Transform* piece = Worn(world.handContainerA)[0]->transform();
    // Checked before a frame has run: the piece must start invisible, without a flash at full
    // size.
    EXPECT_EQ(piece->localScale(), engine::Vector3::zero());
    float largest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        world.Frames(1);
        // The peak is tracked frame by frame, since the final scale alone would not show the
        // overshoot. It must pass 1 but stay below 1.2, and be back at 1 after 15 frames.
        largest = std::max(largest, piece->localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_LT(largest, 1.2f);
    EXPECT_FLOAT_EQ(piece->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(piece->localScale().z, 1.0f);
}

// Bad item data must end in a logged error and an unchanged player, not in a crash. Two cases are
// tried: an item with no MergeableResource at all, and one whose list is too short.
TEST_F(EquipmentSlots, AnItemWithoutEquipmentDataIsRefusedWithAnError) {
    engine::LogCapture log;
    handSlot->mergeGridSlot()->SetGridObject(Item(nullptr, nullptr, false), true, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeableResource"));
    EXPECT_TRUE(handSlot->lastEquipments().empty());
    EXPECT_FALSE(world.player->handEquipment);
    // Dropped so that the second check can't be met by the first case's message.
    log.Clear();
    // An entry list too short for the slot's type.
    MergeGridObject* item = Item(Piece("Sword", {}, false, false), nullptr);
    // One entry leaves only index 0, while the head slot asks for index 1.
    item->gameObject()->GetComponentInChildren<MergeableResource>()->equipmentPrefabs.resize(1);
    headSlot->mergeGridSlot()->SetGridObject(item, true, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no equipment for slot type 1"));
    EXPECT_FALSE(world.player->headEquipment);
}

// The slot still lists the clone from container A after something else has destroyed it. Taking
// the item out must pass over that dead entry and go on to remove the living clone in B.
TEST_F(EquipmentSlots, ClonesDestroyedElsewhereAreSkipped) {
    handSlot->mergeGridSlot()->SetGridObject(Item(Piece("Sword", {}, true, true), nullptr), true, true);
    for (Equipment* e : Worn(world.handContainerA)) world.engine.Destroy(e->gameObject());
    // Lets the destruction finish, so the slot meets a reference that is already empty and not
    // just an object marked for destruction.
    world.Frames(1);
    handSlot->mergeGridSlot()->UnsetGridObject(false);
    EXPECT_TRUE(handSlot->lastEquipments().empty());
    EXPECT_FALSE(world.player->handEquipment);
    world.Frames(1);
    EXPECT_TRUE(Worn(world.handContainerB).empty());
}

}  // namespace
