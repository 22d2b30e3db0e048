/*
 * Drives one enemy through a simulated world and checks its scaling by level, its choice of skin
 * and the cycle that runs its attack patterns. The level and skin tests build a new world for each
 * case and read the enemy as soon as it is made. The cycle tests share a fixture: the enemy is
 * created first, StartFight sets its cycle going, and Seconds moves the clock through pause,
 * approach, aim and attack. What the patterns did is read back from world.marks, which holds their
 * starts and ends with the times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/HeadbuttAttackPattern.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tests/combat/Enemy/EnemyTestWorld.h"

using namespace Velquin;
using Velquin::test::EnemyTestWorld;
using Velquin::test::PatternMark;

namespace {

// One level with the base stats it should give; the health is the value before the per-level bonus
// is added.
struct LevelRow {
    int level;
    int baseHealth;
    float baseAttack;
    float baseDefense;
};

// In these rows attack is 1 + 0.5 * (level - 1) and defense is 1 + 0.25 * (level - 1), so level 10
// gives 5.5 and 3.25. Health is 15 per level up to level 5 and 25 per level in the rows after it:
// 75 at level 5, then 150 at level 6.
TEST(EnemyLevelTest, StatsFollowTheLevelAndTheHealthDoublesAfterLevelFive) {
    const LevelRow rows[] = {
        {1, 15, 1.0f, 1.0f},   {2, 30, 1.5f, 1.25f},   {5, 75, 3.0f, 2.0f},
        {6, 150, 3.5f, 2.25f}, {10, 250, 5.5f, 3.25f},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.level);
        EnemyTestWorld world;
        world.SetLevel(row.level);
        EnemyBehaviour* enemy = world.MakeEnemy([](engine::GameObject& node) {
            auto* e = node.GetComponent<EnemyBehaviour>();
            // Authored values that the scaling must not overwrite: they add to it.
            e->stats.baseMaxHealthPoint = 999;
            e->addedMaxHealthPerLevel = 2;
            e->additionalSpeed = 0.5f;
        });
        // The authored 999 gives way to the level's value, while the bonus per level and the extra
        // speed come on top: level 6 ends with 150 + 2 * 6 = 162 health and a speed of 3.0 + 0.5 =
        // 3.5.
        EXPECT_EQ(enemy->stats.baseMaxHealthPoint, row.baseHealth);
        EXPECT_FLOAT_EQ(enemy->stats.baseAttackPower, row.baseAttack);
        EXPECT_FLOAT_EQ(enemy->stats.baseDefense, row.baseDefense);
        EXPECT_FLOAT_EQ(enemy->stats.baseSpeed, 3.0f);
        EXPECT_EQ(enemy->maxHealthPoint(), row.baseHealth + 2 * row.level);
        EXPECT_EQ(enemy->currentHealthPoint(), enemy->maxHealthPoint());
        EXPECT_FLOAT_EQ(enemy->speed(), 3.5f);
    }
}

TEST(EnemySkinTest, OneOfTheSkinsIsPickedAndAnEnemyWithoutSkinsKeepsItsLook) {
    std::vector<std::shared_ptr<engine::Material>> skins;
    for (int i = 0; i < 3; ++i) skins.push_back(std::make_shared<engine::Material>());
    std::set<engine::Material*> picked;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        EnemyTestWorld world;
        // Seeding has to come before MakeEnemy, because the skin is already chosen when MakeEnemy
        // returns.
        world.engine.random().Seed(seed);
        EnemyBehaviour* enemy = world.MakeEnemy(
            [&](engine::GameObject& node) { node.GetComponent<EnemyBehaviour>()->materials = skins; });
        engine::Material* skin = enemy->renderer->sharedMaterial().get();
        // Compared by address: the renderer must hold one of the shared materials itself, not a
        // copy.
        EXPECT_NE(std::find_if(skins.begin(), skins.end(), [&](const auto& m) { return m.get() == skin; }),
                  skins.end());
        // The raw pointers stay valid after this world is gone, since skins still owns the
        // materials.
        picked.insert(skin);
    }
    EXPECT_GT(picked.size(), 1u) << "the skin is drawn, not fixed";

    EnemyTestWorld bare;
    auto own = std::make_shared<engine::Material>();
    EnemyBehaviour* enemy = bare.MakeEnemy([&](engine::GameObject& node) {
        node.GetComponent<EnemyBehaviour>()->renderer->SetSharedMaterial(own);
    });
    EXPECT_EQ(enemy->renderer->sharedMaterial(), own);
}

// Three patterns that never reach the player (it stands 5 units away): each aims 0.2 s, attacks,
// and ends 0.65 + 1 s later.
class EnemyCycleTest : public ::testing::Test {
protected:
    // Builds an enemy with three equal headbutts, numbered 0 to 2 in the order they are added.
    // With firstNeedsCloseness, pattern 0 alone gets the wider range and has to walk up first. The
    // fixed seed makes the random order repeatable.
    void Make(bool random, bool firstNeedsCloseness = false) {
        world.engine.random().Seed(11);
        world.MakeEnemy([&](engine::GameObject& node) {
            node.GetComponent<EnemyBehaviour>()->nextPatternIsRandom = random;
            for (int i = 0; i < 3; ++i)
                world.AddPattern<HeadbuttAttackPattern>(node, [&](HeadbuttAttackPattern& p) {
                    // Only the walking pattern may reach the player: its range is wider than the
                    // two fighters' capsules, which the enemy's body cannot push through.
                    p.attackRange = firstNeedsCloseness && i == 0 ? 2.0f : 1.0f;
                    p.waitBeforeAttacking = 0.2f;
                    p.shouldBeCloseEnoughToStartPattern = firstNeedsCloseness && i == 0;
                });
        });
        world.Journal();
    }
    // Pattern indices in the order their attacks began; end marks are skipped.
    std::vector<int> Starts() const {
        std::vector<int> order;
        for (const PatternMark& m : world.marks)
            if (!m.end) order.push_back(m.pattern);
        return order;
    }
    // Uses the same filter as Starts, so entry i of both lists belongs to the same attack.
    std::vector<double> StartTimes() const {
        std::vector<double> times;
        for (const PatternMark& m : world.marks)
            if (!m.end) times.push_back(m.time);
        return times;
    }
    EnemyTestWorld world;
};

// Starts fall at about 1.2, 4.05, 6.9, 9.75 and 12.6 s. The sixth would come at 15.45 s, so 14 s
// hold exactly five, enough to see the order wrap from 2 back to 0.
TEST_F(EnemyCycleTest, PatternsComeInOrderFromTheFirstAfterEachPause) {
    Make(false);
    world.Seconds(3.0f);
    EXPECT_TRUE(world.marks.empty()) << "nothing happens before the fight";
    world.StartFight();
    const double fightStart = world.Now();
    // The index stays at -1 until a first pattern is chosen, which the opening pause delays.
    EXPECT_EQ(world.enemy->currentPatternIndex(), -1);
    world.Seconds(14.0f);
    EXPECT_EQ(Starts(), (std::vector<int>{0, 1, 2, 0, 1}));
    const std::vector<double> times = StartTimes();
    // The pause, then the aim, wherever the player is.
    EXPECT_NEAR(times[0] - fightStart, 1.0 + 0.2, 0.03);
    // Each pattern ends 1.65 s into its attack; the next starts after a pause and its aim.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.65 + 1.0 + 0.2, 0.05);
}

TEST_F(EnemyCycleTest, RandomChoicesCoverEveryPatternAndMayRepeat) {
    Make(true);
    world.StartFight();
    world.Seconds(60.0f);
    const std::vector<int> order = Starts();
    // One start every 2.85 s after the first at 1.2 s makes 21 in 60 s; the bound leaves room for
    // one fewer.
    ASSERT_GE(order.size(), 20u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
    bool repeated = false;
    for (size_t i = 1; i < order.size(); ++i) repeated = repeated || order[i] == order[i - 1];
    EXPECT_TRUE(repeated) << "the same pattern may come twice in a row";
    // These are the 21 starts the ordered mode would give in the same time.
    EXPECT_NE(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(EnemyCycleTest, APatternThatNeedsClosenessStartsOnceTheEnemyHasWalkedUp) {
    Make(false, true);
    engine::Transform* body = world.enemy->transform();
    // Moved after Make, which places the enemy itself. From 8 units away, range 2 is reached after
    // a 2 s walk.
    body->SetPosition({0.0f, 0.0f, 8.0f});
    world.StartFight();
    // The 1 s pause is over and the walk has lasted about 0.1 s.
    world.Seconds(1.1f);
    EXPECT_TRUE(world.enemy->isGettingCloser());
    EXPECT_FLOAT_EQ(world.EnemyAnimator().GetFloat("SpeedX"), 0.1f);
    EXPECT_LT(body->position().z, 8.0f) << "walking at its speed towards the player";
    EXPECT_TRUE(world.marks.empty());
    // 6 units to go at 3 units a second.
    world.Seconds(2.0f);
    EXPECT_FALSE(world.enemy->isGettingCloser());
    EXPECT_FLOAT_EQ(world.EnemyAnimator().GetFloat("SpeedX"), 0.0f);
    const float reached = engine::Vector3::Distance(body->position(), world.player->transform()->position());
    EXPECT_LE(reached, 2.0f);
    // One frame of 0.02 s at 3 units a second covers 0.06, so the enemy may overshoot the range by
    // no more than that; the last term absorbs float error.
    EXPECT_GT(reached, 2.0f - 3.0f * 0.02f - 1e-4f) << "stops at the first frame within range";
    // Long enough for the 0.2 s aim that follows the arrival.
    world.Seconds(0.25f);
    EXPECT_EQ(Starts(), std::vector<int>{0});
}

TEST_F(EnemyCycleTest, WhenThePlayerDiesDuringAPatternThatPatternFinishesAndNoOtherComes) {
    Make(false);
    world.StartFight();
    // Just after the first attack at 1.2 s and well before its end at 2.85 s, so the death falls
    // inside the running pattern.
    world.Seconds(1.3f);
    ASSERT_EQ(Starts(), std::vector<int>{0});
    EntityDamageable* killer = world.MakeFighter("Killer", 10, 500.0f, 1.0f);
    world.player->TakeDamage(1.0f, killer, false, 0.0f);
    ASSERT_TRUE(world.player->isDead());
    // Three more patterns would fit in this time if the cycle went on.
    world.Seconds(10.0f);
    ASSERT_EQ(world.marks.size(), 2u);
    EXPECT_TRUE(world.marks[1].end) << "the running pattern still ends";
    EXPECT_EQ(Starts(), std::vector<int>{0});
}

TEST_F(EnemyCycleTest, AnApproachStopsAtOnceWhenTheEnemyDies) {
    Make(false, true);
    engine::Transform* body = world.enemy->transform();
    // The walk to range 2 is 18 units, or 6 s, so the enemy is still on its way when it is killed.
    body->SetPosition({0.0f, 0.0f, 20.0f});
    world.StartFight();
    world.Seconds(2.0f);
    ASSERT_TRUE(world.enemy->isGettingCloser());
    world.enemy->TakeDamage(1.0f, world.MakeFighter("Killer", 10, 500.0f, 1.0f), false, 0.0f);
    ASSERT_TRUE(world.enemy->isDead());
    const float z = body->position().z;
    world.Seconds(3.0f);
    EXPECT_FLOAT_EQ(body->position().z, z);
    EXPECT_TRUE(world.marks.empty());
}

TEST_F(EnemyCycleTest, TheEnemysDeathWinsTheFightOneSecondLaterOnce) {
    Make(false);
    std::vector<std::pair<Game::States, double>> states;
    // Subscribed before StartFight, so states[0] is the change that starts the fight and states[1]
    // is its result.
    world.game->onStateChange.Subscribe([&](Game::States s) { states.emplace_back(s, world.Now()); });
    world.StartFight();
    world.Seconds(1.3f);
    // A blow far stronger than its health: one death, then every later hit is ignored.
    EntityDamageable* killer = world.MakeFighter("Killer", 10, 500.0f, 1.0f);
    int deaths = 0;
    // The counter is attached before the first blow; the second comes at the same moment and must
    // not raise onDie again.
    world.enemy->onDie.Subscribe([&] { ++deaths; });
    world.enemy->TakeDamage(1.0f, killer, false, 0.0f);
    const double death = world.Now();
    world.enemy->TakeDamage(1.0f, killer, false, 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(world.EnemyAnimator().GetBool("Die"));
    // Still short of the 1 s delay between the death and the win.
    world.Seconds(0.9f);
    EXPECT_EQ(world.game->state(), Game::States::Playing);
    world.Seconds(5.0f);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].first, Game::States::Win);
    EXPECT_NEAR(states[1].second - death, 1.0, 0.03);
    // The pattern under way finished; the cycle ended at its pause.
    EXPECT_EQ(Starts(), std::vector<int>{0});
    EXPECT_TRUE(world.marks.back().end);
}

TEST_F(EnemyCycleTest, AnEnemyWithoutPatternsLogsAndStaysIdle) {
    world.MakeEnemy({});
    // Capturing begins before StartFight so that an error logged at the very start of the fight is
    // caught.
    engine::LogCapture log;
    world.StartFight();
    world.Seconds(2.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no attack pattern"));
    EXPECT_EQ(world.enemy->currentPatternIndex(), -1);
}

TEST_F(EnemyCycleTest, DuringThePauseTheEnemyTurnsToFaceThePlayer) {
    Make(false);
    // Level with the enemy on its side, so it has to make a quarter turn; the check at 0.5 s falls
    // within the 1 s pause, before any aim.
    world.player->transform()->SetPosition({6.0f, 0.0f, 5.0f});
    world.StartFight();
    world.Seconds(0.5f);
    const engine::Vector3 toPlayer =
        world.player->transform()->position() - world.enemy->transform()->position();
    EXPECT_LT(engine::Vector3::Angle(world.enemy->transform()->forward(), toPlayer), 1.0f);
}

}  // namespace
