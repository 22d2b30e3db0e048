/*
 * Checks how a fighter loses, regains and derives its health and combat stats. Table rows drive
 * the damage formula through TakeDamage, and HealthAfterDamage is then called directly to pin the
 * rounding. Further tests follow one hit through its side effects: health event, death event,
 * camera shake, flinch and push. The last group covers the maximum health, attack, defense and
 * speed that come from base values, level, worn pieces and factors, with their limits. Each test
 * builds its own CombatTestWorld, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Entity/EntityDamageable.h"
#include "combat/Equipment/Equipment.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// One row of the damage table. The loss is (attack x power) squared over the defense, scaled by 1
// - reducer: attack 2, power 3 and defense 4 give 36 / 4 = 9, and a reducer of 0.5 leaves 4.5.
struct HitCase {
    const char* name;
    float damagerAttack;
    float power;
    float targetDefense;
    float reducer;
    int health;
    int expected;
};

class DamageFormula : public ::testing::TestWithParam<HitCase> {};

TEST_P(DamageFormula, NewHealthRoundsHalvesToEven) {
    const HitCase& c = GetParam();
    CombatTestWorld world;
    EntityDamageable* damager = world.MakeFighter("damager", 10, c.damagerAttack, 1.0f);
    EntityDamageable* target = world.MakeFighter("target", c.health, 0.0f, c.targetDefense);
    // The row's health must also be the starting health, or the expected value would be measured
    // from the wrong point.
    ASSERT_EQ(target->currentHealthPoint(), c.health);
    target->TakeDamage(c.power, damager, false, c.reducer);
    EXPECT_EQ(target->currentHealthPoint(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamageFormula,
                         ::testing::Values(
                             // 7.5 x 3.75 = 28.125 off 30 leaves 1.875.
                             HitCase{"attack5_factor1p5_defense2", 5.0f, 1.5f, 2.0f, 0.0f, 30, 2},
                             // 0.5 x 9 - 9 + 50 = 45.5.
                             HitCase{"attack2_factor3_defense4_halfShield", 2.0f, 3.0f, 4.0f, 0.5f, 50, 46},
                             // 11 x 11 / 11 = 11; 50 - 5.5 = 44.5.
                             HitCase{"fortyFourAndAHalfGoesDown", 11.0f, 1.0f, 11.0f, 0.5f, 50, 44},
                             HitCase{"reducerOneCancelsAll", 9.0f, 2.0f, 1.0f, 1.0f, 20, 20},
                             HitCase{"reducerAboveOneNeverHeals", 9.0f, 2.0f, 1.0f, 3.0f, 20, 20},
                             HitCase{"negativeReducerCountsAsNone", 2.0f, 1.0f, 1.0f, -2.0f, 20, 16},
                             // Defense 0 is raised to 1: 3 x 3 / 1.
                             HitCase{"defenseZeroCountsAsOne", 3.0f, 1.0f, 0.0f, 0.0f, 20, 11},
                             HitCase{"negativeAttackDoesNothing", -4.0f, 2.0f, 1.0f, 0.0f, 20, 20},
                             // 0.3 x 0.3 / 1 = 0.09: rounds back to no loss.
                             HitCase{"tinyHitRoundsToNoLoss", 0.3f, 1.0f, 1.0f, 0.0f, 20, 20},
                             HitCase{"overkillClampsToZero", 50.0f, 2.0f, 1.0f, 0.0f, 20, 0}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             // GoogleTest builds the test's name from this text, so the row names
                             // must be unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The arguments are health, damage and reducer. Rounding up or rounding away from zero would each
// pass some of these rows, so halves are tried on both sides of an even number and below zero.
TEST(HealthRounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(50, 9.0f, 0.5f), 46);   // 45.5
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(50, 11.0f, 0.5f), 44);  // 44.5
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(11, 0.5f, 0.0f), 10);   // 10.5
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(12, 0.5f, 0.0f), 12);   // 11.5
    // The function itself does not stop at zero: the clamp seen in the overkill row happens later,
    // when the health is stored.
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(0, 10.5f, 0.0f), -10);  // -10.5
    // Infinite damage must end at a finite floor, since converting an infinite float to int is
    // undefined behaviour in C++.
    EXPECT_EQ(EntityDamageable::HealthAfterDamage(10, INFINITY, 0.0f), -1000000000);
}

// What the target's events reported. The -1 is a health no stored value can have, so it shows that
// onDie was not raised.
struct HitJournal {
    int healthChanges = 0;
    int deaths = 0;
    int healthSeenAtDeath = -1;
};

// A damager with attack 5 against a target with 30 health and defense 2. Power 10 therefore gives
// 50 x 50 / 2 = 1250, far more than needed to kill.
class EntityHits : public ::testing::Test {
protected:
    void SetUp() override {
        damager = world.MakeFighter("damager", 10, 5.0f, 1.0f);
        target = world.MakeFighter("target", 30, 0.0f, 2.0f);
        target->onHealthChange.Subscribe([this] { ++journal.healthChanges; });
        // Health is read inside the handler to prove that the new value is already stored when
        // death is announced.
        target->onDie.Subscribe([this] {
            ++journal.deaths;
            journal.healthSeenAtDeath = target->currentHealthPoint();
        });
        animator = target->entityAnimator();
        ASSERT_NE(animator, nullptr);
    }
    // A shake running from this very hit.
    bool Shaking() const {
        // The exact comparison holds only before a frame has counted the timer down, so call this
        // straight after the hit.
        return world.cam->shakeTimer() == 0.25f && world.cam->startingIntensity() == 2.5f;
    }

    CombatTestWorld world;
    EntityDamageable* damager = nullptr;
    EntityDamageable* target = nullptr;
    engine::Animator* animator = nullptr;
    HitJournal journal;
};

// A killing hit sets the DIE flag in place of GET_HIT, so the animator is not asked for a flinch
// and a death at once. The shake still starts.
TEST_F(EntityHits, KillingHitRaisesOnceDiesOnceAndSkipsGetHit) {
    target->TakeDamage(10.0f, damager, false, 0.0f);
    EXPECT_EQ(target->currentHealthPoint(), 0);
    EXPECT_TRUE(target->isDead());
    EXPECT_EQ(journal.healthChanges, 1);
    EXPECT_EQ(journal.deaths, 1);
    EXPECT_EQ(journal.healthSeenAtDeath, 0);
    EXPECT_TRUE(animator->GetBool(EntityDamageable::DIE));
    EXPECT_FALSE(animator->GetBool(EntityDamageable::GET_HIT));
    EXPECT_TRUE(Shaking());
}

TEST_F(EntityHits, HitsOnTheDeadChangeNothing) {
    target->TakeDamage(10.0f, damager, false, 0.0f);
    // The first hit's shake has to run out here; otherwise a shake found after the second hit
    // could not be told from the old one.
    world.Seconds(0.5f);
    ASSERT_LE(world.cam->shakeTimer(), 0.0f);
    // This hit asks for a knockback, unlike the first. The 20 frames that follow would show the
    // slide if a dead target still took one.
    target->TakeDamage(10.0f, damager, true, 0.0f);
    EXPECT_FALSE(Shaking());
    world.Frames(20);
    EXPECT_EQ(journal.healthChanges, 1);
    EXPECT_EQ(journal.deaths, 1);
    EXPECT_EQ(target->transform()->position(), engine::Vector3::zero());
}

// A reducer of 1 cancels the health loss and nothing else. onHealthChange is raised even though
// the value stays at 30, so listeners can't take the event as proof of a loss.
TEST_F(EntityHits, FullReducerStillShakesKnocksBackAndFlinches) {
    damager->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    target->TakeDamage(3.0f, damager, true, 1.0f);
    EXPECT_EQ(target->currentHealthPoint(), 30);
    EXPECT_TRUE(Shaking());
    EXPECT_EQ(journal.healthChanges, 1);
    EXPECT_EQ(journal.deaths, 0);
    EXPECT_TRUE(animator->GetBool(EntityDamageable::GET_HIT));
    world.Seconds(0.5f);
    const engine::Vector3 p = target->transform()->position();
    // The damager stands on the +z side, so the two-unit push ends at z -2.
    EXPECT_NEAR(p.z, -2.0f, 1e-4f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

TEST_F(EntityHits, HealClampsAndRevives) {
    target->TakeDamage(10.0f, damager, false, 0.0f);
    ASSERT_TRUE(target->isDead());
    target->Heal(12);
    EXPECT_EQ(target->currentHealthPoint(), 12);
    target->Heal(1000);
    EXPECT_EQ(target->currentHealthPoint(), 30);
    // Adding the largest int to a health of 30 would overflow in int arithmetic; the result must
    // still be the maximum.
    target->Heal(2147483647);
    EXPECT_EQ(target->currentHealthPoint(), 30);
    // One hit and three heals make four events, counting the two heals that end at the same
    // maximum.
    EXPECT_EQ(journal.healthChanges, 4);
}

// Whatever the heading before the hit, the push points straight away from the damager.
class KnockBack : public ::testing::TestWithParam<float> {};

// The damager is at distance 5, so the direction to it is (3, 4) / 5 = (0.6, 0.8) in x and z. Two
// units the other way give (-1.2, -1.6), and the target ends up facing (0.6, 0.8).
TEST_P(KnockBack, FacesTheDamagerThenSlidesTwoUnitsAway) {
    CombatTestWorld world;
    EntityDamageable* damager = world.MakeFighter("damager", 10, 1.0f, 1.0f);
    EntityDamageable* target = world.MakeFighter("target", 30, 0.0f, 1.0f);
    damager->transform()->SetPosition({3.0f, 0.0f, 4.0f});
    target->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    target->transform()->SetEulerAngles({0.0f, GetParam(), 0.0f});
    target->GetKnockedBack(damager);
    world.Seconds(0.5f);
    const engine::Vector3 p = target->transform()->position();
    EXPECT_NEAR(p.x, -1.2f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.6f, 1e-4f);
    const engine::Vector3 forward = target->transform()->forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
}

// The expected values don't depend on the parameter: a push along the old heading would fail for
// these angles.
INSTANTIATE_TEST_SUITE_P(Headings, KnockBack, ::testing::Values(0.0f, 90.0f, 180.0f, -135.0f));

class DerivedStats : public ::testing::Test {
protected:
    // Makes a worn piece directly on a plain object, without a template or a slot, so that Equip
    // and Unequip are tested alone.
    Equipment* Piece(int health, int attack, int defense, int speed) {
        engine::GameObject* node = world.engine.CreateGameObject("piece");
        auto* piece = node->AddComponent<Equipment>();
        piece->healthPoint = health;
        piece->attack = attack;
        piece->defense = defense;
        piece->speed = speed;
        return piece;
    }
    CombatTestWorld world;
};

// Level and pieces form the bonus, and the factor multiplies that bonus but not the base. Attack
// has base 4 and bonus 3 x 0.5 + 2 + 1 = 4.5, so it is 8.5 at first and 4 + 9 = 13 with a factor
// of 2.
TEST_F(DerivedStats, LevelAndWornPiecesAddUpAndFactorsScaleOnlyTheBonus) {
    world.SetLevel(3);
    EntityDamageable* e = world.MakeFighter("e", 50, 4.0f, 2.0f, [](EntityDamageable& f) {
        f.stats.baseSpeed = 3.0f;
        f.addedMaxHealthPerLevel = 5;
        f.addedAttackPerLevel = 0.5f;
        f.addedDefensePerLevel = 1.0f;
        f.additionalSpeed = 0.5f;
    });
    EXPECT_EQ(e->maxHealthPoint(), 65);
    // A new fighter starts at its full maximum with the level counted in: 50 + 3 x 5 = 65.
    EXPECT_EQ(e->currentHealthPoint(), 65);
    e->Equip(Piece(10, 2, 1, 1), EquipmentType::Hand);
    e->Equip(Piece(5, 1, 3, 2), EquipmentType::Leg);
    // The level's 15 and the pieces' 10 + 5 together; the base 50 is left out.
    EXPECT_EQ(e->GetTotalAdditionalHealthPoint(), 30);
    EXPECT_EQ(e->maxHealthPoint(), 80);
    EXPECT_FLOAT_EQ(e->attackPower(), 4.0f + 1.5f + 3.0f);
    EXPECT_FLOAT_EQ(e->defense(), 2.0f + 3.0f + 4.0f);
    EXPECT_FLOAT_EQ(e->speed(), 3.0f + 3.0f + 0.5f);
    e->additionalAttackFactor = 2.0f;
    e->additionalDefenseFactor = 0.5f;
    EXPECT_FLOAT_EQ(e->attackPower(), 4.0f + 9.0f);
    EXPECT_FLOAT_EQ(e->defense(), 2.0f + 3.5f);
}

// Current health may stand above the maximum after a piece comes off. The clamp belongs to the
// write, so even Heal(0) brings 70 down to 50.
TEST_F(DerivedStats, UnequippingLowersTheMaximumButNotTheHealthUntilTheNextWrite) {
    EntityDamageable* e = world.MakeFighter("e", 50, 1.0f, 1.0f);
    e->Equip(Piece(20, 0, 0, 0), EquipmentType::Body);
    e->SetCurrentHealthPoint(70);
    ASSERT_EQ(e->currentHealthPoint(), 70);
    e->Unequip(EquipmentType::Body);
    EXPECT_EQ(e->maxHealthPoint(), 50);
    EXPECT_EQ(e->currentHealthPoint(), 70);
    e->Heal(0);
    EXPECT_EQ(e->currentHealthPoint(), 50);
}

// The ranges are 1 to 9999 for maximum health, 0 to 999 for attack, 1 to 999 for defense and 0 to
// 99 for speed. Defense can't reach 0 because the damage formula divides by it.
TEST_F(DerivedStats, StatsClampToTheirRanges) {
    EntityDamageable* low =
        world.MakeFighter("low", -20, -5.0f, -5.0f, [](EntityDamageable& f) { f.stats.baseSpeed = -3.0f; });
    EXPECT_EQ(low->maxHealthPoint(), 1);
    EXPECT_EQ(low->currentHealthPoint(), 1);
    EXPECT_FLOAT_EQ(low->attackPower(), 0.0f);
    EXPECT_FLOAT_EQ(low->defense(), 1.0f);
    EXPECT_FLOAT_EQ(low->speed(), 0.0f);
    EntityDamageable* high = world.MakeFighter("high", 20000, 5000.0f, 5000.0f,
                                               [](EntityDamageable& f) { f.stats.baseSpeed = 500.0f; });
    EXPECT_EQ(high->maxHealthPoint(), 9999);
    EXPECT_FLOAT_EQ(high->attackPower(), 999.0f);
    EXPECT_FLOAT_EQ(high->defense(), 999.0f);
    EXPECT_FLOAT_EQ(high->speed(), 99.0f);
    high->SetCurrentHealthPoint(-5);
    EXPECT_EQ(high->currentHealthPoint(), 0);
}

// A base health of 0 is raised to 1, the smallest maximum. With defense 1 the loss is the power
// squared, so power 1 takes exactly the last point.
TEST_F(DerivedStats, AnEntityWithMaximumOneDiesOfAnyLoss) {
    EntityDamageable* damager = world.MakeFighter("damager", 10, 1.0f, 1.0f);
    EntityDamageable* e = world.MakeFighter("e", 0, 0.0f, 1.0f);
    ASSERT_EQ(e->maxHealthPoint(), 1);
    ASSERT_EQ(e->currentHealthPoint(), 1);
    int deaths = 0;
    e->onDie.Subscribe([&] { ++deaths; });
    e->TakeDamage(0.6f, damager, false, 0.0f);  // 0.36 rounds to no loss
    EXPECT_EQ(e->currentHealthPoint(), 1);
    e->TakeDamage(1.0f, damager, false, 0.0f);
    EXPECT_EQ(e->currentHealthPoint(), 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(DerivedStats, EquipByTypeFillsOnlyThatField) {
    EntityDamageable* e = world.MakeFighter("e", 10, 1.0f, 1.0f);
    Equipment* piece = Piece(1, 1, 1, 1);
    e->Equip(piece, EquipmentType::Head);
    EXPECT_EQ(e->headEquipment.get(), piece);
    EXPECT_FALSE(e->handEquipment || e->bodyEquipment || e->legEquipment);
    // A value outside the enum must match no field, rather than fall through to one of them.
    e->Equip(piece, static_cast<EquipmentType>(7));
    EXPECT_FALSE(e->handEquipment || e->bodyEquipment || e->legEquipment);
    e->Unequip(EquipmentType::Head);
    EXPECT_FALSE(e->headEquipment);
}

}  // namespace
