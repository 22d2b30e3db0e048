/*
 * Runs the bite, headbutt, jump and charge skills against one enemy in a SkillFight. Bite,
 * headbutt and jump start with UseSkill and do their work when the test sends the effect event
 * and, where it matters, the end event by hand. Charges instead move the player over simulated
 * time and end by range or by contact. Expected health comes from AfterHit, fed with the health
 * before the hit and the skill's power.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Player/Player.h"
#include "combat/Skills/BiteAttackSkill.h"
#include "combat/Skills/ChargeAttackSkill.h"
#include "combat/Skills/HeadbuttAttackSkill.h"
#include "combat/Skills/JumpAttack.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "tests/combat/Skills/SkillFight.h"

using namespace Velquin;
using Velquin::test::SkillFight;

namespace {

// Hashed once from the parameter's name; the charge tests use it to see whether the running
// animation is on.
const int kIsRunning = engine::Animator::StringToHash("IsRunning");

class MeleeSkills : public SkillFight {
protected:
    engine::Animator& PlayerAnimator() { return *world.player->animator.get(); }
    // Reads the noise on the player's virtual camera, where the shake of a charge's impact shows.
    float ShakeGain() { return world.cam->vcamPlayer->noise()->amplitudeGain; }
};

TEST_F(MeleeSkills, AComboBiteHitsTwicePerUseAndClearsItsFollowUp) {
    auto* bite = MakeSkill<BiteAttackSkill>("Bite", 1.0f, [](BiteAttackSkill& s) {
        s.hasCombo = true;
        s.attackAnimationType = 1;
    });
    int health = kEnemyHealth;
    // The second round shows that the follow-up state was really cleared: the combo must start
    // again from its first bite.
    for (int use = 0; use < 2; ++use) {
        bite->UseSkill();
        EXPECT_EQ(PlayerAnimator().GetInteger(Player::ATTACK_TYPE), 1);
        EffectEvent();
        // Each expected value starts from the previous one, so a missing or doubled hit shows at
        // the step where it happens.
        health = AfterHit(health, 1.0f);
        EXPECT_EQ(enemy->currentHealthPoint(), health);
        EXPECT_TRUE(bite->comboDone());
        EXPECT_FALSE(world.player->canMove);
        // The follow-up bite's animation.
        EXPECT_EQ(PlayerAnimator().GetInteger(Player::ATTACK_TYPE), BiteAttackSkill::kComboAttackType);
        // The same event arrives again, but comboDone is now set, so it hits and clears the flag
        // instead of preparing another bite.
        EffectEvent();
        health = AfterHit(health, 1.0f);
        EXPECT_EQ(enemy->currentHealthPoint(), health);
        EXPECT_FALSE(bite->comboDone()) << "the second bite sets no further follow-up";
        world.Frames(30);
    }
}

TEST_F(MeleeSkills, ABiteWithoutComboHitsOncePerEffectAndNeverKnocksBack) {
    auto* bite =
        MakeSkill<BiteAttackSkill>("Bite", 1.0f, [](BiteAttackSkill& s) { s.attackAnimationType = 1; });
    bite->UseSkill();
    EffectEvent();
    EXPECT_FALSE(bite->comboDone());
    EXPECT_EQ(PlayerAnimator().GetInteger(Player::ATTACK_TYPE), 1);
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.0f));
    // The same wait in which a headbutt or jump pushes the enemy 2 units, so an unchanged z of 1.5
    // rules out a knock-back.
    world.Seconds(0.6f);
    EXPECT_NEAR(enemy->transform()->position().z, 1.5f, 1e-3f);
}

struct ReachCase {
    const char* name;
    engine::Vector3 enemyAt;
    bool lookAt;
    bool hits;
};

TEST_F(MeleeSkills, HitsNeedRangeAndConeAndLookingAtTheEnemyTurnsToIt) {
    // The player stands at the origin facing +z. Both limits are inclusive: a distance of 2.0 hits
    // while 2.1 misses, and an enemy exactly 90 degrees to the side is still in the cone. The last
    // case repeats the enemy behind with lookAt on, so only the turning makes the difference.
    const ReachCase cases[] = {
        {"in front", {0.0f, 0.0f, 1.5f}, false, true},
        {"at the edge of the range", {0.0f, 0.0f, 2.0f}, false, true},
        {"out of range", {0.0f, 0.0f, 2.1f}, false, false},
        {"behind, not turning", {0.0f, 0.0f, -1.5f}, false, false},
        {"beside, on the cone's edge", {1.5f, 0.0f, 0.0f}, false, true},
        {"behind, turning to it", {0.0f, 0.0f, -1.5f}, true, true},
    };
    auto effect = EffectTemplate("Spark");
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back each time, because a case that turns the player would otherwise change what "in
        // front" means for the next one.
        world.player->transform()->SetPosition(engine::Vector3::zero());
        world.player->transform()->SetRotation(engine::Quaternion::identity());
        PlaceEnemy(c.enemyAt);
        enemy->SetCurrentHealthPoint(kEnemyHealth);
        auto* bite = MakeSkill<BiteAttackSkill>("Bite", 1.0f, [&](BiteAttackSkill& s) {
            s.playerLookAt = c.lookAt;
            s.hitVFX = effect;
        });
        // Effects from earlier cases may still be under the map, so the check below uses the
        // difference and not the total.
        const int sparks = CountChildren(map->gameObject(), "Spark");
        bite->UseSkill();
        world.Frames(1);  // a look-at lands on the next frame
        EffectEvent();
        EXPECT_EQ(enemy->currentHealthPoint() < kEnemyHealth, c.hits);
        EXPECT_EQ(CountChildren(map->gameObject(), "Spark") - sparks, c.hits ? 1 : 0)
            << "no effect without a hit";
        world.engine.Destroy(bite->gameObject());
        world.Frames(30);
    }
}

TEST_F(MeleeSkills, HeadbuttAndJumpKnockTheEnemyBack) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "headbutt" : "jump");
        PlaceEnemy({0.0f, 0.0f, 1.5f});
        enemy->SetCurrentHealthPoint(kEnemyHealth);
        // The cast gives both branches of the conditional a common type, as the two skill classes
        // are otherwise unrelated pointers.
        SkillBase* skill = kind == 0
                               ? static_cast<SkillBase*>(MakeSkill<HeadbuttAttackSkill>("Headbutt", 1.5f))
                               : MakeSkill<JumpAttack>("Jump", 1.5f);
        skill->UseSkill();
        EffectEvent();
        EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.5f));
        world.Seconds(0.6f);
        // From z = 1.5 to 3.5: both skills push the enemy 2 units away.
        EXPECT_NEAR(enemy->transform()->position().z, 3.5f, 1e-2f);
    }
}

TEST_F(MeleeSkills, WithoutPlayerCanMoveTheStickWaitsForTheEndEvent) {
    auto* bite = MakeSkill<HeadbuttAttackSkill>("Headbutt", 1.0f,
                                                [](HeadbuttAttackSkill& s) { s.playerCanMove = false; });
    bite->UseSkill();
    EXPECT_FALSE(world.player->canMove);
    EffectEvent();
    // Dealing the hit does not give the stick back; only the end event does, so movement stays
    // locked for the rest of the animation.
    EXPECT_FALSE(world.player->canMove);
    EndEvent();
    EXPECT_TRUE(world.player->canMove);
    auto* free =
        MakeSkill<HeadbuttAttackSkill>("Free", 1.0f, [](HeadbuttAttackSkill& s) { s.playerCanMove = true; });
    free->UseSkill();
    EXPECT_TRUE(world.player->canMove);
}

TEST_F(MeleeSkills, AChargeThatMeetsNothingRunsItsRangeAndGivesControlBack) {
    // Far beyond the range of 6, so the charge has to end by distance and not by contact.
    PlaceEnemy({0.0f, 0.0f, 30.0f});
    auto* charge = MakeSkill<ChargeAttackSkill>("Charge", 1.0f, [](ChargeAttackSkill& s) { s.range = 6.0f; });
    charge->UseSkill();
    EXPECT_TRUE(world.player->canHitByContact);
    EXPECT_FLOAT_EQ(PlayerAnimator().speed, 2.0f);
    EXPECT_TRUE(PlayerAnimator().GetBool(kIsRunning));
    EXPECT_FALSE(world.player->canMove);
    // Halfway through the 0.8 s waited in total, the run is still on and the player must not have
    // control yet.
    world.Seconds(0.4f);
    EXPECT_FALSE(world.player->canMove);
    world.Seconds(0.4f);
    EXPECT_NEAR(world.player->transform()->position().z, 6.0f, 0.05f);
    EXPECT_TRUE(world.player->canMove);
    EXPECT_FALSE(world.player->canHitByContact);
    EXPECT_FLOAT_EQ(PlayerAnimator().speed, 1.0f);
    EXPECT_FALSE(PlayerAnimator().GetBool(kIsRunning));
    EXPECT_EQ(enemy->currentHealthPoint(), kEnemyHealth);
}

TEST_F(MeleeSkills, AChargeRunsAtTheEnemyItTurnsTo) {
    // Straight to the side and out of reach: the 4 units must be covered along x with z unchanged,
    // which shows that the charge turns before it runs.
    PlaceEnemy({20.0f, 0.0f, 0.0f});
    auto* charge = MakeSkill<ChargeAttackSkill>("Charge", 1.0f, [](ChargeAttackSkill& s) { s.range = 4.0f; });
    charge->UseSkill();
    world.Seconds(0.8f);
    EXPECT_NEAR(world.player->transform()->position().x, 4.0f, 0.05f);
    EXPECT_NEAR(world.player->transform()->position().z, 0.0f, 0.05f);
}

TEST_F(MeleeSkills, AChargeIntoATreeEndsAtOnceWithTheImpact) {
    PlaceEnemy({0.0f, 0.0f, 40.0f});
    engine::GameObject* tree = nullptr;
    world.engine.CreateInBatch([&] {
        tree = world.engine.CreateGameObject("Tree", map->gameObject());
        tree->SetTag("Tree");
        tree->AddComponent<engine::BoxCollider>();
    });
    tree->transform()->SetPosition({0.0f, 0.0f, 3.0f});
    auto* charge = MakeSkill<ChargeAttackSkill>("Charge", 1.0f, [&](ChargeAttackSkill& s) {
        s.range = 10.0f;
        s.hitVFX = EffectTemplate("Impact");
    });
    // Both tests in which a charge strikes something put it on the attack button before using it;
    // the two charges without contact do not.
    world.menuGame->bAttackSkill->SetupSkill(charge);
    charge->UseSkill();
    float stoppedZ = -1.0f;
    // Stops at the first frame in which the charge flag is off and keeps the z reached there. The
    // starting -1 stays if that does not happen within 40 frames, and the ASSERT below reports it.
    for (int frame = 0; frame < 40 && stoppedZ < 0.0f; ++frame) {
        world.Frames(1);
        if (!world.player->canHitByContact) stoppedZ = world.player->transform()->position().z;
    }
    ASSERT_GT(stoppedZ, 0.0f) << "the tree never stopped the charge";
    EXPECT_LT(stoppedZ, 3.0f);
    EXPECT_TRUE(world.player->canMove);
    EXPECT_FLOAT_EQ(PlayerAnimator().speed, 1.0f);
    EXPECT_FALSE(PlayerAnimator().GetBool(kIsRunning));
    EXPECT_FLOAT_EQ(ShakeGain(), 2.5f);
    EXPECT_EQ(CountChildren(map->gameObject(), "Impact"), 1);
    world.Seconds(1.0f);
    // The range of 10 was not used up, so a run that had only lost its flag would carry the player
    // well beyond this tolerance within the second.
    EXPECT_NEAR(world.player->transform()->position().z, stoppedZ, 0.3f) << "the run does not go on";
    EXPECT_EQ(enemy->currentHealthPoint(), kEnemyHealth);
}

TEST_F(MeleeSkills, AChargeIntoTheEnemyHurtsItOnceWithKnockBackAndStops) {
    PlaceEnemy({0.0f, 0.0f, 3.0f});
    auto* charge =
        MakeSkill<ChargeAttackSkill>("Charge", 1.0f, [](ChargeAttackSkill& s) { s.range = 10.0f; });
    world.menuGame->bAttackSkill->SetupSkill(charge);
    charge->UseSkill();
    for (int frame = 0; frame < 40 && world.player->canHitByContact; ++frame) world.Frames(1);
    EXPECT_FALSE(world.player->canHitByContact);
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.0f));
    EXPECT_LT(world.player->transform()->position().z, 3.0f);
    world.Seconds(0.6f);
    // The enemy started at z = 3, so passing 4 takes a real push. Checking its health again after
    // the wait catches a second hit from lasting contact.
    EXPECT_GT(enemy->transform()->position().z, 4.0f) << "knocked back";
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.0f)) << "one hit only";
}

TEST_F(MeleeSkills, TheSkillButtonFiresItsSkill) {
    auto* bite =
        MakeSkill<BiteAttackSkill>("Bite", 1.0f, [](BiteAttackSkill& s) { s.attackAnimationType = 2; });
    SkillButton* button = world.menuGame->bAttackSkill.get();
    button->SetupSkill(bite);
    // The click must lead to the same state as UseSkill: the skill recorded for the events and its
    // attack type set in the animator, so that the effect event then hits with this bite.
    button->OnClick();
    EXPECT_EQ(world.player->skillAnimatorEvent()->currentSkillUsed.get(), bite);
    EXPECT_EQ(PlayerAnimator().GetInteger(Player::ATTACK_TYPE), 2);
    EffectEvent();
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.0f));
}

}  // namespace
