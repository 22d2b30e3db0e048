#pragma once
// The shipped main scene on a first launch, set up for a fight by a finger: a dinosaur type chosen
// with the home arrows, items of the shipped families dragged into the equipment slots, the play
// button tapped, and the skill buttons tapped in the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Entity/ArenaBounds.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"
#include "game/Menus/TypeSwitchButton.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/app/MainScenePlay.h"

namespace velquin::test {

// On the player's model beside its SkillAnimatorEvent: journals the animation events it gets, with
// the state that raised them and the time they came.
class AnimationEventLog : public engine::Component {
public:
    struct Entry {
        std::string state;
        std::string event;
        double time;
    };
    std::vector<Entry> entries;

    void StartSkillEffect(const engine::AnimationEvent& e) { Note(e, "effect"); }
    void EndAnim(const engine::AnimationEvent& e) { Note(e, "end"); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const Entry& entry : entries) n += entry.event == event ? 1 : 0;
        return n;
    }

private:
    void Note(const engine::AnimationEvent& e, const char* event) {
        entries.push_back({e.state ? e.state->name : "", event, engine()->time().time()});
    }
};

class MainSceneFighter : public MainScenePlay {
protected:
    MainSceneFighter() {
        player = Velquin::VQBehaviour::PLAYER.get();
        if (player) events = player->animator->gameObject()->AddComponent<AnimationEventLog>();
    }

    // Unlocks `type` and goes to it with the home screen's arrow; waits until it is applied.
    void SwitchTo(Velquin::PlayerDinosaurType type) {
        Velquin::VQBehaviour::DATAMANAGER->SetDinosaurTypeUnlocked(type);
        Velquin::TypeSwitchButton* next = nullptr;
        for (Velquin::TypeSwitchButton* arrow : engine.FindObjectsOfType<Velquin::TypeSwitchButton>(true))
            if (arrow->addType) next = arrow;
        ASSERT_NE(next, nullptr);
        for (int i = 0; i < 3 && player->currentType != type; ++i) {
            Tap(Centre(*next));
            Frames(120);
        }
        ASSERT_EQ(player->currentType, type);
    }
    // An item of `family` and `tier`, made in the main board's top right cell and dragged by the
    // pointer into `slot`; null when it did not arrive there.
    Velquin::MergeGridObject* DragInto(MergeFamily family, int tier, Velquin::EquipmentSlot& slot) {
        Velquin::MergeGrid& board = *game->mainMergeGrid;
        Velquin::MergeGridSlot* corner = board.GetSlot(board.gridSize().x - 1, board.gridSize().y - 1, true);
        if (!corner->IsEmpty()) return nullptr;
        Velquin::MergeGridObject* item = Velquin::SO_MergeDatas::CreateGridObject(engine, family, tier);
        if (!item) return nullptr;
        board.Add(item, corner);
        Frames(1);
        Drag(OnScreen(*item->transform()), OnScreen(*slot.transform()));
        return item->gridSlot() == slot.mergeGridSlot() ? item : nullptr;
    }
    // Taps play and waits for the fight. With `idleEnemy` the enemy only watches the player: its
    // attack cycle waits longer than any test.
    void StartFight(bool idleEnemy) {
        ASSERT_TRUE(game->map() && game->map()->enemy);
        if (idleEnemy) game->map()->enemy->delayBetweenTwoPatterns = 1.0e4f;
        Tap(Centre(*game->menuHome->bPlay));
        for (int i = 0; i < 50 * 10 && game->state() != Velquin::Game::States::Playing; ++i) Frames(1);
        ASSERT_EQ(game->state(), Velquin::Game::States::Playing);
    }
    Velquin::EnemyBehaviour* enemy() const { return game->map() ? game->map()->enemy.get() : nullptr; }
    Velquin::ArenaBounds* arena() const { return Velquin::ArenaBounds::OfCurrentMap(); }
    // Taps a skill button of the fight; false when it was not interactable.
    bool TapSkill(Velquin::SkillButton& button) {
        if (!button.gameObject()->GetComponent<engine::Button>()->IsInteractable()) return false;
        Tap(Centre(button));
        return true;
    }
    Velquin::SkillButton& AttackButton() const { return *game->menuGame->bAttackSkill; }
    Velquin::SkillButton& SupportButton() const { return *game->menuGame->bSupportSkill; }
    static bool Interactable(const Velquin::SkillButton& button) {
        return button.gameObject()->GetComponent<engine::Button>()->IsInteractable();
    }

    Velquin::Player* player = nullptr;
    AnimationEventLog* events = nullptr;
};

}  // namespace velquin::test
