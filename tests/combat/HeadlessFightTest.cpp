/*
 * Plays a whole fight without a person at the controls and checks that it ends in a win or a loss,
 * and identically when repeated with the same seed. PlayFight builds a world, equips the player,
 * places the map and its enemy, then lets a small bot choose each frame between dodging, biting,
 * approaching and waiting. Health, state, pattern and skill events go into a text log together
 * with regular position samples. That log and its hash are what the two runs are compared by, so
 * whatever is noted there must follow from the seed alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Map/Map.h"
#include "combat/Skills/SkillBase.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "merge/Grid/MergeGridSlot.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// The hand piece's attack: a bite that hits at its animation's effect event, in range and cone.
class FightBite : public SkillBase {
public:
    void StartSkillEffect() override { TryDamageTarget(false, attackAngle); }
};

// When the setup fails, the result goes back with the outcome still None, which the test's check
// for a win or a loss rejects.
struct FightResult {
    size_t hash = 0;
    Game::States outcome = Game::States::None;
    int frames = 0;
    int playerHealth = 0;
    int enemyHealth = 0;
    int skillsFired = 0;
    int patternsPlayed = 0;
    std::string log;
};

constexpr int kLevel = 2;
// A cap of 12000 frames. A fight that stalls leaves the loop while still in the Playing state, and
// the test then fails instead of hanging.
constexpr int kMaxFrames = 50 * 240;

// The second level's map against the player's dinosaur wearing one hand piece whose skill is fired
// through the fight menu's button, steered by a bot through the joystick: close in, bite when the
// skill is ready, step aside while a marker shows. Played until one fighter dies.
FightResult PlayFight(uint64_t seed) {
    FightResult result;
    CombatTestWorld world([](Player& p) {
        // The average dinosaur as the content authors it.
        p.statsType.assign(3, EntityStats{30, 0.8f, 1.0f, 5.0f, 4, 0.2f, 0.2f});
        p.stats = p.statsType[0];
    });
    // Seeded before the level is set and the map is built, so random draws made from there on
    // repeat from run to run.
    world.engine.random().Seed(seed);
    world.SetLevel(kLevel);
    // The game's first frame comes before the map is built by hand.
    world.Frames(1);
    engine::ResourceStore& store = world.engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
    world.model->GetComponent<engine::Animator>()->SetController(
        store.Load<engine::AnimatorController>("Animators/PlayerDinosaur"));
    // Lifts the capsule's centre one unit above the player's origin, so that with gravity on the
    // origin rests at ground level.
    world.capsule->SetCenter({0.0f, 1.0f, 0.0f});
    world.body->SetUseGravity(true);

    world.MakeHandAndHeadSlots();
    auto piece = world.MakeTemplate("Fang", [&](engine::GameObject& root) {
        root.AddComponent<Equipment>()->attack = 1;
        auto* giver = root.AddComponent<EquipmentSkillGiver>();
        giver->isOffensiveSkill = true;
        // The three skills are given equal values, so whichever entry the giver hands out leads to
        // the same fight.
        for (int type = 0; type < 3; ++type) {
            auto* bite = world.engine.CreateGameObject("Bite" + std::to_string(type), &root)
                             ->AddComponent<FightBite>();
            bite->skillPower = 1.5f;
            bite->range = 3.5f;
            bite->cooldown = 3.0f;
            // Type 0 is the "Bite" state of the player's controller, whose effect event makes the
            // skill hit.
            bite->attackAnimationType = 0;
            giver->skill.emplace_back(bite);
        }
        root.GetComponent<Equipment>()->equipmentSkillGiver = giver;
    });
    // Placing the item in the slot is what should give the player its skill, so the skill is read
    // only after this.
    world.handSlot->mergeGridSlot()->SetGridObject(world.Item(piece, nullptr), true, true);
    SkillButton* button = world.menuGame->bAttackSkill.get();
    SkillBase* skill = world.player->currentAttackSkill();
    if (!skill) {
        // The function returns a value, which rules out the fatal assert macros; it records the
        // failure and returns by hand.
        ADD_FAILURE() << "the hand piece gave no skill";
        return result;
    }

    auto prefab = store.Load<engine::TemplateAsset>("Maps/Map" + std::to_string(kLevel - 1));
    if (!prefab) {
        ADD_FAILURE() << "no map";
        return result;
    }
    Map* map = world.engine.Instantiate(prefab->root(), world.game->gameObject())->GetComponent<Map>();
    world.game->SetMap(map);
    // One frame lets the new map and its enemy start before the enemy's patterns are subscribed
    // to.
    world.Frames(1);
    EnemyBehaviour* enemy = map->enemy.get();
    // The player's home: ten units in front of the enemy, facing it.
    world.player->transform()->SetPosition(enemy->transform()->position() +
                                           enemy->transform()->forward() * 10.0f);

    std::string& log = result.log;
    int frame = 0;
    char line[160];
    // One line per event with the frame first, such as "125 skill", so two logs that differ show
    // where the fights parted.
    auto note = [&](const std::string& what) { log += std::to_string(frame) + " " + what + "\n"; };
    world.player->onHealthChange.Subscribe(
        [&] { note("player " + std::to_string(world.player->currentHealthPoint())); });
    enemy->onHealthChange.Subscribe([&] { note("enemy " + std::to_string(enemy->currentHealthPoint())); });
    world.game->onStateChange.Subscribe(
        [&](Game::States s) { note("state " + std::to_string(static_cast<int>(s))); });
    for (size_t i = 0; i < enemy->patterns().size(); ++i) {
        // The index is captured by value because the loop variable is gone by the time the pattern
        // starts; the rest is captured by reference.
        enemy->patterns()[i]->onStartPattern.Subscribe([&, i] {
            ++result.patternsPlayed;
            note("pattern " + std::to_string(i));
        });
    }

    world.game->joystick->SetActive(true);
    world.player->canMove = true;
    // Set after the subscriptions, so the change to Playing is itself part of the log.
    world.game->SetState(Game::States::Playing);

    // The bot keeps its own count of the cooldown, reloaded from the skill at each click, and
    // doesn't ask the skill whether it is ready.
    float readyIn = 0.0f;
    bool holding = false;
    // World x and z become the stick's two axes at full tilt. A direction of (3, 0.5, 4) is
    // flattened to length 5 and gives (0.6, 0.8). An almost vertical direction is dropped, as it
    // can't be normalised.
    auto steer = [&](engine::Vector3 direction) {
        const engine::Vector3 flat(direction.x, 0.0f, direction.z);
        if (flat.magnitude() < 1e-3f) return;
        const engine::Vector3 n = flat.normalized();
        world.HoldStick({n.x, n.z});
        holding = true;
    };
    auto release = [&] {
        if (holding) world.ReleaseStick();
        holding = false;
    };
    while (frame < kMaxFrames && world.game->state() == Game::States::Playing) {
        const engine::Vector3 me = world.player->transform()->position();
        const engine::Vector3 them = enemy->transform()->position();
        const engine::Vector3 toEnemy = them - me;
        const float d = toEnemy.magnitude();
        bool threatened = false;
        for (const auto& p : enemy->patterns()) {
            // A visible marker counts only near its enemy: with an attack range of 3, the bot
            // starts to dodge when it is closer than 5.
            const engine::Transform* marker = p->attackPreview.get();
            threatened =
                threatened || (marker && marker->gameObject()->activeSelf() && d < p->attackRange + 2.0f);
        }
        // The order of the branches is the bot's priority: dodge, then bite, then close in. The
        // cross product with up lies flat and at right angles to the enemy, so an enemy straight
        // along +z sends the player along +x.
        if (threatened) {
            // Out of the marker, sideways.
            steer(engine::Vector3::Cross(engine::Vector3::up(), toEnemy));
        } else if (readyIn <= 0.0f && d <= skill->range && world.player->canMove) {
            // Lets go of the stick first, so the bite starts from a standstill.
            release();
            button->OnClick();
            ++result.skillsFired;
            note("skill");
            readyIn = skill->cooldown;
        } else if (d > skill->range * 0.8f) {
            // Biting is allowed from 3.5 units, yet the bot walks on until 2.8, which keeps it in
            // range when the enemy shifts a little.
            steer(toEnemy);
        } else {
            release();
        }
        // The stick helpers run a frame of their own when they press or drag.
        if (!holding) world.Frames(1);
        readyIn -= Velquin::test::kCombatFrame;
        ++frame;
        // Positions are sampled every 25 frames, so two runs that differ in movement but not in
        // blows still give different logs.
        if (frame % 25 == 0) {
            const engine::Vector3 p = world.player->transform()->position();
            const engine::Vector3 e = enemy->transform()->position();
            std::snprintf(line, sizeof line, "at %.3f %.3f %.3f | %.3f %.3f %.3f | %d %d", p.x, p.y, p.z, e.x,
                          e.y, e.z, world.player->currentHealthPoint(), enemy->currentHealthPoint());
            note(line);
        }
    }
    // The end of the fight comes a second after the death.
    world.Seconds(1.5f);
    // Read after the extra wait, so the state is the settled result and not one in between.
    result.outcome = world.game->state();
    result.frames = frame;
    result.playerHealth = world.player->currentHealthPoint();
    result.enemyHealth = enemy->currentHealthPoint();
    // Comparable within one run of the program only; the standard doesn't promise the same hash in
    // another.
    result.hash = std::hash<std::string>{}(log);
    return result;
}

TEST(HeadlessFightTest, AFightIsPlayedToItsEndTheSameWayTwice) {
    engine::LogCapture capture;
    const FightResult first = PlayFight(20261224);
    const FightResult second = PlayFight(20261224);
    // The full log is printed on failure, as it is the best trace of a fight that didn't finish.
    ASSERT_TRUE(first.outcome == Game::States::Win || first.outcome == Game::States::Lose) << first.log;
    EXPECT_TRUE(first.playerHealth == 0 || first.enemyHealth == 0);
    // Ties the result to its cause in both directions: a win needs an enemy at zero, and an enemy
    // at zero needs a win.
    EXPECT_EQ(first.outcome == Game::States::Win, first.enemyHealth == 0);
    // A real fight: both sides landed blows over tens of seconds.
    EXPECT_GE(first.skillsFired, 3);
    EXPECT_GE(first.patternsPlayed, 3);
    EXPECT_GT(first.frames * Velquin::test::kCombatFrame, 10.0f);
    // The hash gives a short verdict, and the log comparison after it shows the text that differs.
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.log, second.log);
    std::printf("fight: %s after %.1f s, player %d, enemy %d, %d skills, %d patterns\n",
                first.outcome == Game::States::Win ? "won" : "lost",
                first.frames * Velquin::test::kCombatFrame, first.playerHealth, first.enemyHealth,
                first.skillsFired, first.patternsPlayed);
}

}  // namespace
