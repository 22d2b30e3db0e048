/*
 * Follows the hints a new player gets in the main scene: the hand that drags, the merge caption,
 * the skill icons and the greeting of a new type. The fixture adds moves to the pointer play it
 * inherits, and the tests compare the hand's place with the items it should point at, frame by
 * frame. The merge hint needs its order kept: the first item goes into the hand slot, a fight is
 * won, and only then does the hint run, until the first merge ends it.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"
#include "game/Menus/TypeSwitchButton.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "tests/app/MainScenePlay.h"

using namespace Velquin;

namespace {

// The hints of the shipped main scene, from a first launch, played with the finger.
class MainSceneHint : public velquin::test::MainScenePlay {
protected:
    // Dereferences the instance, so the tests that use it assert first that it exists.
    Tutorial& tutorial() { return *Tutorial::Instance; }
    engine::Vector2 Screen(const MergeGridSlot* slot) { return OnScreen(*slot->transform()); }

    // Starts from the item the tutorial itself points at, so it works only while that item is
    // still there.
    void DragTheFirstItemToTheHandSlot() {
        Drag(OnScreen(*tutorial().woodResource), OnScreen(*game->handSlot->transform()));
    }
    // Plays a fight from the play button to the results' decline and home; the fight's end itself
    // is called, the fights being played by the fight tests.
    void FightOnceAndComeHome() {
        Tap(Centre(*game->menuHome->bPlay));
        ASSERT_EQ(game->state(), Game::States::Playing);
        Frames(30);
        game->Win();
        Frames(60);
        ASSERT_TRUE(game->resultsScreen->gameObject()->activeSelf());
        Tap(Centre(*game->resultsScreen->bNoThanks));
        // Gives up after 500 frames; the assertion below then reports the state it was stuck in.
        for (int frame = 0; frame < 50 * 10 && game->state() != Game::States::Home; ++frame) Frames(1);
        Frames(30);
        ASSERT_EQ(game->state(), Game::States::Home);
    }
    // Searches from the highest row and column back towards (0,0), so on a partly filled board it
    // picks the free cell nearest the far end. Returns null when the board is full.
    MergeGridSlot* EmptyCell() {
        MergeGrid& board = *game->mainMergeGrid;
        for (int y = board.gridSize().y - 1; y >= 0; --y)
            for (int x = board.gridSize().x - 1; x >= 0; --x)
                if (board.GetSlot(x, y, true)->IsEmpty()) return board.GetSlot(x, y, true);
        return nullptr;
    }
    // Runs frames until the hand has started a cycle from `from`: it stands over it, shown.
    bool HandStartsFrom(const MergeGridObject* from) {
        // Both places are read anew in each of up to 150 frames, so the item may be moved between
        // calls. Height is left out: an offset of (0.03, 1.2, -0.04) counts as standing over the
        // item, while 0.06 along x does not.
        const engine::Transform& hand = *tutorial().finger->transform();
        for (int frame = 0; frame < 50 * 3; ++frame) {
            Frames(1);
            const engine::Vector3 d = hand.position() - from->transform()->position();
            if (tutorial().isFingerShown() && std::abs(d.x) < 0.05f && std::abs(d.z) < 0.05f) return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(MainSceneHint, AfterTheFirstFightTheHandDragsOneTwinOntoTheOtherAndFollowsThemUntilTheFirstMerge) {
    ASSERT_TRUE(game && Tutorial::Instance);
    DragTheFirstItemToTheHandSlot();
    EXPECT_FALSE(tutorial().isRunning());
    EXPECT_FALSE(tutorial().isMergeHintRunning()) << "nothing fought yet";
    FightOnceAndComeHome();

    // The three rewards of the win: of two families, so two of them are twins.
    ASSERT_TRUE(tutorial().isMergeHintRunning());
    MergeGridObject* from = tutorial().mergeHintFrom();
    MergeGridObject* to = tutorial().mergeHintTo();
    ASSERT_TRUE(from && to);
    // Family and tier both have to match, as either one alone would not make the two items twins.
    EXPECT_TRUE(from->family() == to->family() && from->tier() == to->tier());
    ASSERT_TRUE(tutorial().mergeHintCaption);
    EXPECT_TRUE(tutorial().mergeHintCaption->activeInHierarchy());
    const engine::Text* caption = tutorial().mergeHintCaption->GetComponentInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Drag two identical items together to merge them");
    EXPECT_TRUE(HandStartsFrom(from));
    // Over the cycle the hand reaches the twin.
    bool reached = false;
    // HandStartsFrom has just left the hand at the start of a cycle, so these 100 frames follow it
    // from there to the other twin.
    for (int frame = 0; frame < 50 * 2 && !reached; ++frame) {
        Frames(1);
        const engine::Vector3 d = tutorial().finger->transform()->position() - to->transform()->position();
        reached = std::abs(d.x) < 0.05f && std::abs(d.z) < 0.05f;
    }
    EXPECT_TRUE(reached) << "the hand carries it onto its twin";

    // One twin moved to another cell: the hand starts from where it is now.
    MergeGridSlot* away = EmptyCell();
    ASSERT_NE(away, nullptr);
    Drag(Screen(from->gridSlot()), Screen(away));
    ASSERT_EQ(from->gridSlot(), away);
    ASSERT_TRUE(tutorial().isMergeHintRunning()) << "a move is not a merge";
    Frames(2);
    // The pair is asked for again because the hint may name its two items in another order, or
    // choose others, after the move.
    const MergeGridObject* a = tutorial().mergeHintFrom();
    const MergeGridObject* b = tutorial().mergeHintTo();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->gridSlot() && b->gridSlot()) << "both in their cells";
    EXPECT_TRUE(HandStartsFrom(a));

    // The first merge ends the hint for good.
    Drag(Screen(a->gridSlot()), Screen(b->gridSlot()));
    Frames(5);
    EXPECT_FALSE(tutorial().isMergeHintRunning());
    EXPECT_FALSE(tutorial().finger->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial().mergeHintCaption->activeSelf());
    // The end of the hint is kept as a stored flag and not just as a state of the tutorial object.
    EXPECT_TRUE(VQBehaviour::DATAMANAGER->GetBool(Tutorial::FIRST_MERGE_DONE, false));
    // A second win brings new rewards and so new twins to point at; the hint must stay off all the
    // same.
    FightOnceAndComeHome();
    EXPECT_FALSE(tutorial().isMergeHintRunning()) << "not after the next fight either";
    ExpectNoError();
}

TEST_F(MainSceneHint, TheHandHidesWhileTheSlotItPointsAtIsHiddenByALockedType) {
    ASSERT_TRUE(game && Tutorial::Instance);
    ASSERT_TRUE(tutorial().isRunning());
    Frames(30);
    EXPECT_TRUE(tutorial().isFingerShown());
    TypeSwitchButton* next = nullptr;
    TypeSwitchButton* previous = nullptr;
    // The conditional yields one of the two pointer variables itself, so the assignment lands in
    // `next` for the arrow that adds and in `previous` for the other.
    for (TypeSwitchButton* arrow : engine.FindObjectsOfType<TypeSwitchButton>(true))
        (arrow->addType ? next : previous) = arrow;
    ASSERT_TRUE(next && previous);
    Tap(Centre(*next));
    Frames(60);
    ASSERT_FALSE(game->equipmentMergeGrid->gameObject()->activeInHierarchy()) << "a locked type";
    // Running and shown are separate states: the hint goes on while its hand is hidden, which lets
    // the hand come back without a restart.
    EXPECT_TRUE(tutorial().isRunning()) << "the hint waits";
    EXPECT_FALSE(tutorial().isFingerShown()) << "but does not point at a hidden slot";
    Tap(Centre(*previous));
    Frames(60);
    EXPECT_TRUE(game->equipmentMergeGrid->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tutorial().isFingerShown()) << "back with its slot";
    ExpectNoError();
}

TEST_F(MainSceneHint, SkillButtonsAndPreviewsShowTheIconOfTheWornSkillAndAnEmptyLookWithout) {
    ASSERT_TRUE(game && Tutorial::Instance);
    MenuGame& menu = *game->menuGame;
    // Taken from the attack preview but compared with both previews, so the two have to share one
    // empty picture.
    const std::string empty = menu.previewAttackSkill->emptySprite->path();
    for (SkillButton* b : {menu.previewAttackSkill.get(), menu.previewSupportSkill.get()})
        EXPECT_EQ(b->iSkill->sprite, empty) << "nothing worn";
    DragTheFirstItemToTheHandSlot();
    ASSERT_TRUE(menu.bAttackSkill->currentSkill);
    const std::string icon = menu.bAttackSkill->currentSkill->skillIcon->path();
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with this folder and name; anything else gives npos.
    EXPECT_EQ(icon.rfind("Sprites/Icons/Skill", 0), 0u) << icon;
    EXPECT_EQ(menu.bAttackSkill->iSkill->sprite, icon);
    EXPECT_EQ(menu.previewAttackSkill->iSkill->sprite, icon);
    EXPECT_EQ(menu.previewSupportSkill->iSkill->sprite, empty) << "the head slot is still empty";
    // The icon is a picture of its own, not a plain disc.
    EXPECT_EQ(menu.bAttackSkill->currentSkill->skillIcon->shape(), engine::SpriteShape::Image);
    ExpectNoError();
}

TEST_F(MainSceneHint, AnUnlockedTypeIsGreetedByANewDinosaurCaptionForAMoment) {
    ASSERT_TRUE(game && game->unlockTypeMergeSlot && game->unlockTypeMergeSlot->newTypeCaption);
    engine::GameObject& caption = *game->unlockTypeMergeSlot->newTypeCaption;
    for (TypeSwitchButton* arrow : engine.FindObjectsOfType<TypeSwitchButton>(true))
        if (arrow->addType) Tap(Centre(*arrow));
    Frames(60);
    ASSERT_TRUE(game->unlockTypeMergeSlot->gameObject()->activeInHierarchy()) << "a locked type";
    MergeGrid& board = *game->mainMergeGrid;
    // Adds an item in a free cell and runs one frame, so that it has settled in place before a
    // drag aims at it.
    auto put = [&](int tier) {
        MergeGridObject* item = SO_MergeDatas::CreateGridObject(engine, MergeFamily::Resource, tier);
        board.Add(item, EmptyCell());
        Frames(1);
        return item;
    };
    const engine::Vector2 slot = OnScreen(*game->unlockTypeMergeSlot->transform());
    // One tier short goes first, since the right item opens the type and leaves nothing to refuse.
    // With a needed tier of 3, this drops a 2 and then a 3.
    MergeGridObject* wrong = put(game->unlockTypeMergeSlot->resTierNeeded - 1);
    Drag(OnScreen(*wrong->transform()), slot);
    Frames(10);
    EXPECT_FALSE(caption.activeSelf()) << "nothing unlocked";
    MergeGridObject* right = put(game->unlockTypeMergeSlot->resTierNeeded);
    Drag(OnScreen(*right->transform()), slot);
    Frames(20);
    EXPECT_TRUE(caption.activeInHierarchy());
    const engine::Text* text = caption.GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "New dinosaur!");
    // The caption was up 20 frames after the drop and must be gone 150 frames later, which
    // brackets how long it may stay.
    Frames(150);
    EXPECT_FALSE(caption.activeSelf()) << "for a moment only";
    ExpectNoError();
}
