/*
 * Checks the health bars, the level label and the stats panel against the combat test world. The
 * fixture builds the widgets in one batch and leaves the fight menu hidden, so that a test can
 * prepare a map or a level and then show the menu, which is when the enemy's bar finds its owner
 * and the label reads the level. Health reaches a bar through onHealthChange, which the tests
 * raise themselves after setting the value, and the slider then moves over the following frames.
 * The stats panel is refreshed by the static equipment event.
 */
#include <gtest/gtest.h>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Hud/DinosaurStatsUI.h"
#include "game/Hud/HBBarUI.h"
#include "game/Hud/HPBar.h"
#include "game/Menus/ABDinosaurTypeDisplayOrHide.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// The fight world with the fight menu's two health bars and level label, and the stats panel.
class HudTest : public ::testing::Test {
protected:
    HudTest() {
        // The widgets' fields are filled in after AddComponent returns, so one batch covers both
        // the creation and the wiring.
        world.engine.CreateInBatch([&] {
            engine::GameObject* menu = world.menuGame->gameObject();
            playerBar = MakeBar("PlayerBar", menu, false);
            enemyBar = MakeBar("EnemyBar", menu, true);
            engine::GameObject* label = world.engine.CreateGameObject("Level", menu);
            levelBar = label->AddComponent<HBBarUI>();
            levelBar->tLevel = label->AddComponent<engine::Text>();
            engine::GameObject* panel = world.engine.CreateGameObject("Stats", world.menuHome->gameObject());
            stats = panel->AddComponent<DinosaurStatsUI>();
            auto text = [&](const char* name) {
                return world.engine.CreateGameObject(name, panel)->AddComponent<engine::Text>();
            };
            stats->tHp = text("tHp");
            stats->tAtk = text("tAtk");
            stats->tDef = text("tDef");
            stats->tSpd = text("tSpd");
        });
        // Hidden again after the batch, so that ShowFightMenu really switches the menu on; showing
        // a menu that is already active would change nothing.
        world.menuGame->gameObject()->SetActive(false);
        world.Frames(1);
    }
    // The flag decides which fighter the bar follows. The constructor calls this inside its batch,
    // so flag and slider are set before the batch ends.
    HPBar* MakeBar(const char* name, engine::GameObject* parent, bool enemy) {
        engine::GameObject* node = world.engine.CreateGameObject(name, parent);
        auto* bar = node->AddComponent<HPBar>();
        bar->isEnemyHPBar = enemy;
        bar->SetSlider(node->AddComponent<engine::Slider>());
        return bar;
    }
    // A new map with an enemy of `health`, as the game builds one at home.
    EnemyBehaviour* NewMap(int health) {
        // Filled in by the callback, which has run by the time CreateInBatch returns.
        EnemyBehaviour* enemy = nullptr;
        world.engine.CreateInBatch([&] {
            engine::GameObject* node = world.engine.CreateGameObject("Map", world.game->gameObject());
            Map* map = node->AddComponent<Map>();
            engine::GameObject* dino = world.engine.CreateGameObject("Enemy", node);
            enemy = dino->AddComponent<EnemyBehaviour>();
            // Makes this the game's current map, the one whose enemy the bar takes when the fight
            // menu is next shown.
            world.game->SetMap(map);
        });
        // The enemy scales its stats to the level at creation; the test's health comes after it.
        enemy->stats.baseMaxHealthPoint = health;
        // Uses the computed maximum and not `health` itself, so the enemy starts full whatever the
        // maximum works out to.
        enemy->SetCurrentHealthPoint(enemy->maxHealthPoint());
        return enemy;
    }
    float Value(HPBar* bar) const { return bar->slider()->value(); }
    void ShowFightMenu() { world.menuGame->gameObject()->SetActive(true); }
    void HideFightMenu() { world.menuGame->gameObject()->SetActive(false); }

    CombatTestWorld world;
    HPBar* playerBar = nullptr;
    HPBar* enemyBar = nullptr;
    HBBarUI* levelBar = nullptr;
    DinosaurStatsUI* stats = nullptr;
};

}  // namespace

TEST_F(HudTest, ThePlayersBarFollowsThePlayerAndSlidesToEachNewHealth) {
    // The player's bar has its owner before the fight menu is shown for the first time.
    EXPECT_EQ(playerBar->owner(), world.player);
    ShowFightMenu();
    const int full = world.player->maxHealthPoint();
    EXPECT_FLOAT_EQ(playerBar->slider()->maxValue(), static_cast<float>(full));
    EXPECT_FLOAT_EQ(Value(playerBar), static_cast<float>(full));
    // The value is set before the event is raised, so a listener that reads the health sees the
    // new figure.
    world.player->SetCurrentHealthPoint(full - 40);
    world.player->onHealthChange.Raise();
    // Halfway through the slide. With a full health of 200 the bar is now between 160 and 200, and
    // another 0.1 s brings it to 160.
    world.Seconds(0.1f);
    EXPECT_GT(Value(playerBar), static_cast<float>(full - 40));
    EXPECT_LT(Value(playerBar), static_cast<float>(full));
    world.Seconds(0.1f);
    EXPECT_FLOAT_EQ(Value(playerBar), static_cast<float>(full - 40));

    world.player->SetCurrentHealthPoint(full - 60);
    world.player->onHealthChange.Raise();
    world.player->SetCurrentHealthPoint(full - 90);
    world.player->onHealthChange.Raise();
    // No frame has passed since the two hits, so the jump from full - 40 to full - 60 comes from
    // the second event alone. The slide to full - 90 starts from there.
    EXPECT_FLOAT_EQ(Value(playerBar), static_cast<float>(full - 60))
        << "a new hit completes the running slide";
}

TEST_F(HudTest, TheEnemysBarTakesEachNewMapsEnemyAtFullHealth) {
    EnemyBehaviour* first = NewMap(300);
    ShowFightMenu();
    EXPECT_EQ(enemyBar->owner(), first);
    EXPECT_FLOAT_EQ(Value(enemyBar), 300.0f);
    first->SetCurrentHealthPoint(120);
    first->onHealthChange.Raise();
    // Longer than the slide, which the player's bar finishes within 0.2 s.
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Value(enemyBar), 120.0f);

    HideFightMenu();  // back home: the next map is built
    EnemyBehaviour* second = NewMap(450);
    ShowFightMenu();
    EXPECT_EQ(enemyBar->owner(), second);
    // The range has to change along with the owner: a maximum left at 300 would not fit 450
    // points.
    EXPECT_FLOAT_EQ(enemyBar->slider()->maxValue(), 450.0f);
    EXPECT_FLOAT_EQ(Value(enemyBar), 450.0f);
    // The first enemy still exists after the map has changed, so its event can be raised to show
    // that the bar has let go of it.
    first->SetCurrentHealthPoint(10);
    first->onHealthChange.Raise();
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Value(enemyBar), 450.0f) << "the old enemy is no longer followed";
}

TEST_F(HudTest, TheLevelLabelShowsTheStoredLevelEachTimeTheFightMenuShows) {
    world.SetLevel(4);
    ShowFightMenu();
    EXPECT_EQ(levelBar->tLevel->text, "4");
    // The label is brought up to date when the menu is shown, so it has to be hidden before the
    // new level can appear.
    HideFightMenu();
    world.SetLevel(5);
    ShowFightMenu();
    EXPECT_EQ(levelBar->tLevel->text, "5");
}

TEST_F(HudTest, TheStatsPanelRoundsHalvesToEvenAndFollowsEquipmentChanges) {
    // Instance is static, so this also shows that it points at this fixture's panel and not at one
    // from another test.
    EXPECT_EQ(DinosaurStatsUI::Instance.get(), stats);
    struct Case {
        float attack, defense, speed;
        const char *tAtk, *tDef, *tSpd;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 and 4.5 both give 4, 10.5 gives 10 and 0.5
    // gives 0. Rounding halves up would give 3, 4, 5, 11 and 1. The 3.49 checks that other values
    // round to the nearest.
    const Case cases[] = {{2.5f, 3.5f, 4.5f, "2", "4", "4"}, {3.49f, 10.5f, 0.5f, "3", "10", "0"}};
    world.SetLevel(1);
    for (const Case& c : cases) {
        world.player->stats.baseAttackPower = c.attack;
        world.player->stats.baseDefense = c.defense;
        world.player->stats.baseSpeed = c.speed;
        // The additions are zeroed so that they cannot shift the exact halves set above.
        world.player->addedAttackPerLevel = 0.0f;
        world.player->addedDefensePerLevel = 0.0f;
        world.player->additionalSpeed = 0.0f;
        // The texts are read without a step in between, so the panel has to refresh within this
        // call.
        EquipmentSlot::onEquipmentChange.Raise();
        EXPECT_EQ(stats->tAtk->text, c.tAtk);
        EXPECT_EQ(stats->tDef->text, c.tDef);
        EXPECT_EQ(stats->tSpd->text, c.tSpd);
        EXPECT_EQ(stats->tHp->text, std::to_string(world.player->maxHealthPoint()));
    }
}
