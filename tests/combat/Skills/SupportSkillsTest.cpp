/*
 * Runs the support skills in a live fight and checks what each one changes, when the change starts
 * and when it is undone. Bonuses for attack, defense and speed are expected as soon as the skill
 * is used, while the shield and the heals wait for the animation's effect event. Most tests set
 * simple stats, use the skill and then step world time to just before or just after a duration.
 * Regeneration extends the fixture to record the moment of each heal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/Player/Player.h"
#include "combat/Skills/AttackUpSupportSkill.h"
#include "combat/Skills/DefenseDownSupportSkill.h"
#include "combat/Skills/HealRegenSupportSkill.h"
#include "combat/Skills/HealSupportSkill.h"
#include "combat/Skills/ShieldSupportSkill.h"
#include "combat/Skills/SpeedSupportSkill.h"
#include "tests/combat/Skills/SkillFight.h"

using namespace Velquin;
using Velquin::test::SkillFight;

namespace {

class SupportSkills : public SkillFight {
protected:
    float Now() const { return world.engine.time().time(); }
};

TEST_F(SupportSkills, AttackUpMultipliesOnlyTheBonusForItsDuration) {
    world.player->stats.baseAttackPower = 5.0f;
    world.player->addedAttackPerLevel = 1.0f;
    // Level 4 adds 4 x 1 to the base of 5, which gives the 9 checked next.
    world.SetLevel(4);
    ASSERT_FLOAT_EQ(world.player->attackPower(), 9.0f);
    auto* up = MakeSkill<AttackUpSupportSkill>("AttackUp", 1.5f, [&](AttackUpSupportSkill& s) {
        s.bonusDuration = 2.0f;
        s.hitVFX = EffectTemplate("Aura");
    });
    up->UseSkill();
    // Only the level part is scaled: 5 + 4 x 1.5 = 11. Scaling the whole power would give 13.5.
    EXPECT_FLOAT_EQ(world.player->attackPower(), 11.0f);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Aura"), 1);
    // The two waits bracket the 2 s duration: 1.9 s is still inside it and 2.1 s is past it.
    world.Seconds(1.9f);
    EXPECT_FLOAT_EQ(world.player->attackPower(), 11.0f);
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(world.player->attackPower(), 9.0f);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Aura"), 0);
}

TEST_F(SupportSkills, ASecondAttackUpEndsWithTheFirstTimer) {
    world.player->stats.baseAttackPower = 5.0f;
    world.player->addedAttackPerLevel = 1.0f;
    world.SetLevel(4);
    auto* up = MakeSkill<AttackUpSupportSkill>("AttackUp", 2.0f, [&](AttackUpSupportSkill& s) {
        s.bonusDuration = 2.0f;
        s.hitVFX = EffectTemplate("Aura");
    });
    up->UseSkill();
    world.Seconds(1.0f);
    // The second use comes 1 s into the first, so its own timer would end at about 3 s.
    up->UseSkill();
    world.Frames(1);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Aura"), 1) << "the first effect is not left behind";
    // Time is now just past 2 s, when the first timer ends. The factor is already back to 1
    // although the second use has run for only about a second.
    world.Seconds(1.08f);
    EXPECT_FLOAT_EQ(world.player->additionalAttackFactor, 1.0f);
    // Passes the end of the second timer too, which must leave the restored factor alone.
    world.Seconds(1.0f);
    EXPECT_FLOAT_EQ(world.player->additionalAttackFactor, 1.0f);
}

TEST_F(SupportSkills, DefenseDownTurnsTheEnemysBonusIntoAMalus) {
    enemy->addedDefensePerLevel = 0.5f;
    world.SetLevel(4);
    const float base = enemy->stats.baseDefense;
    // The level bonus is 4 x 0.5 = 2 on a base of 4, so defense starts at 6.
    ASSERT_FLOAT_EQ(enemy->defense(), base + 2.0f);
    auto* down = MakeSkill<DefenseDownSupportSkill>("DefenseDown", 1.0f, [&](DefenseDownSupportSkill& s) {
        s.bonusDuration = 1.0f;
        s.hitVFX = EffectTemplate("Curse");
    });
    down->UseSkill();
    // Power 1 turns the bonus of 2 into a loss of 2, leaving 4 - 2 = 2.
    EXPECT_FLOAT_EQ(enemy->defense(), base - 2.0f);
    EXPECT_EQ(CountChildren(enemy->gameObject(), "Curse"), 1);
    // A power of 10 would push defense far below zero, which exercises the lower limit.
    down->skillPower = 10.0f;
    down->UseSkill();
    EXPECT_FLOAT_EQ(enemy->defense(), 1.0f) << "never below 1";
    // No time passed between the two uses, so both 1 s durations are over here and the original 6
    // must be back.
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(enemy->defense(), base + 2.0f);
    EXPECT_EQ(CountChildren(enemy->gameObject(), "Curse"), 0);
}

TEST_F(SupportSkills, SpeedAddsItsBonusAndDoublesTheAnimationPace) {
    const float before = world.player->speed();
    auto* fast = MakeSkill<SpeedSupportSkill>("Speed", 0.0f, [](SpeedSupportSkill& s) {
        s.bonusSpeed = 3.0f;
        s.bonusDuration = 1.0f;
    });
    fast->UseSkill();
    EXPECT_FLOAT_EQ(world.player->speed(), before + 3.0f);
    EXPECT_FLOAT_EQ(world.player->animator->speed, 2.0f);
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(world.player->speed(), before);
    EXPECT_FLOAT_EQ(world.player->animator->speed, 1.0f);
}

TEST_F(SupportSkills, TheShieldActsAtTheEffectEventAndCancelsItsShareForItsDuration) {
    auto* shield = MakeSkill<ShieldSupportSkill>("Shield", 0.5f, [&](ShieldSupportSkill& s) {
        s.shieldDuration = 2.0f;
        s.hitVFX = EffectTemplate("Bubble");
    });
    shield->UseSkill();
    // Using the skill must not protect the player yet; the reduction of 0.5 comes with the effect
    // event.
    EXPECT_FLOAT_EQ(world.player->damageReducer, 0.0f);
    EffectEvent();
    EXPECT_FLOAT_EQ(world.player->damageReducer, 0.5f);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Bubble"), 1);
    // Set by hand so that the check after the duration proves the shield's end clears it.
    world.player->hasShield = true;
    world.Seconds(2.1f);
    EXPECT_FLOAT_EQ(world.player->damageReducer, 0.0f);
    EXPECT_FALSE(world.player->hasShield);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Bubble"), 0);
}

TEST_F(SupportSkills, TheReturnHomeRestoresEveryModifierAndRemovesTheEffects) {
    auto* up = MakeSkill<AttackUpSupportSkill>("AttackUp", 3.0f, [&](AttackUpSupportSkill& s) {
        // Each skill here lasts 30 s, so within the first half second only the change of state can
        // undo the modifiers.
        s.bonusDuration = 30.0f;
        s.hitVFX = EffectTemplate("Aura");
    });
    auto* down = MakeSkill<DefenseDownSupportSkill>(
        "DefenseDown", 1.0f, [](DefenseDownSupportSkill& s) { s.bonusDuration = 30.0f; });
    auto* fast =
        MakeSkill<SpeedSupportSkill>("Speed", 0.0f, [](SpeedSupportSkill& s) { s.bonusDuration = 30.0f; });
    auto* shield = MakeSkill<ShieldSupportSkill>("Shield", 0.8f, [&](ShieldSupportSkill& s) {
        s.shieldDuration = 30.0f;
        s.hitVFX = EffectTemplate("Bubble");
    });
    up->UseSkill();
    down->UseSkill();
    fast->UseSkill();
    shield->UseSkill();
    // The shield was used last, so this event is delivered to it; the other three skills have
    // already acted.
    EffectEvent();
    world.Seconds(0.5f);
    world.game->SetState(GameStates::Lose);
    world.game->SetState(GameStates::Home);
    EXPECT_FLOAT_EQ(world.player->additionalAttackFactor, 1.0f);
    EXPECT_FLOAT_EQ(enemy->additionalDefenseFactor, 1.0f);
    EXPECT_FLOAT_EQ(world.player->additionalSpeed, 0.0f);
    EXPECT_FLOAT_EQ(world.player->animator->speed, 1.0f);
    EXPECT_FLOAT_EQ(world.player->damageReducer, 0.0f);
    // The modifiers are checked straight after the change of state, but the effect objects are
    // counted only after a frame.
    world.Frames(1);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Aura"), 0);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Bubble"), 0);
    // The timers that still come change nothing in the next fight.
    world.game->SetState(GameStates::Playing);
    world.player->additionalAttackFactor = 1.0f;
    // Runs past all the 30 s durations, so that a late timer from the previous fight would show up
    // as a changed factor.
    world.Seconds(31.0f);
    EXPECT_FLOAT_EQ(world.player->additionalAttackFactor, 1.0f);
}

TEST(HealAmount, RoundsHalvesToEven) {
    struct Case {
        float power;
        int max;
        int heal;
    };
    // The products 7.5, 10.5 and 11.5 must round to 8, 10 and 12. The middle one tells this rule
    // from rounding halves up, which would give 11.
    const Case cases[] = {{0.25f, 30, 8}, {0.5f, 21, 10}, {0.5f, 23, 12}, {0.0f, 100, 0}, {1.0f, 57, 57}};
    for (const Case& c : cases)
        EXPECT_EQ(HealSupportSkill::HealAmount(c.power, c.max), c.heal) << c.power << " x " << c.max;
}

TEST_F(SupportSkills, AHealActsAtTheEffectEventUnderTheMap) {
    world.player->stats.baseMaxHealthPoint = 30;
    world.player->addedMaxHealthPerLevel = 0;
    world.player->SetCurrentHealthPoint(10);
    auto* heal = MakeSkill<HealSupportSkill>("Heal", 0.25f,
                                             [&](HealSupportSkill& s) { s.hitVFX = EffectTemplate("Heal"); });
    heal->UseSkill();
    EXPECT_EQ(world.player->currentHealthPoint(), 10);
    EffectEvent();
    // A quarter of 30 is 7.5, rounded to 8, so health goes from 10 to 18.
    EXPECT_EQ(world.player->currentHealthPoint(), 18);
    EXPECT_EQ(CountChildren(map->gameObject(), "Heal"), 1);
    // Two more events would bring health to 26 and then 34, so the second one has to stop at 30.
    EffectEvent();
    EffectEvent();
    EXPECT_EQ(world.player->currentHealthPoint(), 30) << "never above the maximum";
}

// Gives the player 1000 maximum health and a skill that restores a tenth of it four times over 2
// s: 100 points every 0.5 s. The subscription to onHealthChange stores the time of each heal
// relative to firedAt.
class Regeneration : public SupportSkills {
protected:
    void SetUp() override {
        SupportSkills::SetUp();
        world.player->stats.baseMaxHealthPoint = 1000;
        world.player->addedMaxHealthPerLevel = 0;
        world.player->SetCurrentHealthPoint(100);
        world.player->onHealthChange.Subscribe([this] { healedAt.push_back(Now() - firedAt); });
        regen = MakeSkill<HealRegenSupportSkill>("Regen", 0.1f, [](HealRegenSupportSkill& s) {
            s.duration = 2.0f;
            s.regenTimes = 4;
        });
    }
    void Fire() {
        regen->UseSkill();
        // Must be set before the effect event, because the first heal is due at time zero and the
        // subscriber subtracts this value.
        firedAt = Now();
        EffectEvent();
    }
    std::vector<float> healedAt;
    float firedAt = 0.0f;
    HealRegenSupportSkill* regen = nullptr;
};

TEST_F(Regeneration, FourHealsOverTwoSecondsComeAtZeroAndEveryHalfSecond) {
    Fire();
    world.Seconds(3.0f);
    ASSERT_EQ(healedAt.size(), 4u);
    const float expected[] = {0.0f, 0.5f, 1.0f, 1.5f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(healedAt[i], expected[i], 0.021f) << "heal " << i;
    // Starting at 100, four heals of 100 give 500, well below the maximum, so no heal is cut
    // short.
    EXPECT_EQ(world.player->currentHealthPoint(), 500);
}

TEST_F(Regeneration, AnEndedFightStopsItAtOnce) {
    for (GameStates end : {GameStates::Lose, GameStates::Win}) {
        // The second pass starts from the ended fight of the first, so play has to resume before
        // the skill is fired again.
        world.game->SetState(GameStates::Playing);
        healedAt.clear();
        Fire();
        // Long enough for the heals at 0 and 0.5 s; the ones due at 1.0 and 1.5 s must never come.
        world.Seconds(0.6f);
        world.game->SetState(end);
        world.Seconds(2.0f);
        EXPECT_EQ(healedAt.size(), 2u) << static_cast<int>(end);
    }
}

TEST_F(Regeneration, ADeathStopsItAndNoHealsIsAnEmptyRun) {
    Fire();
    world.Seconds(0.3f);
    world.player->SetCurrentHealthPoint(0);
    world.Seconds(2.0f);
    // The single entry is the heal at time zero. The later ones must not revive the player.
    EXPECT_EQ(healedAt.size(), 1u);
    EXPECT_EQ(world.player->currentHealthPoint(), 0) << "a dead player stays dead";
    EXPECT_TRUE(world.player->canMove);

    world.player->SetCurrentHealthPoint(100);
    healedAt.clear();
    // With zero heals there is no interval to divide the duration into, so the run must end
    // without healing.
    regen->regenTimes = 0;
    Fire();
    world.Seconds(1.0f);
    EXPECT_TRUE(healedAt.empty());
}

}  // namespace
