/*
 * Covers the skills that hurt through objects placed in the world: damage zones, the beam and
 * stomp that spawn them, fireballs and orbiting balls. ZoneSkills supplies templates, a way to
 * spawn a zone under the map and the expected health after a number of hits. FireBalls and Balls
 * build on it with a ready skill each. The tests fire a skill, deliver its effect event and step
 * time, then judge the result by the enemy's health and by the clones left under the map or the
 * player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "combat/Player/Player.h"
#include "combat/Skills/BeamAttackSkill.h"
#include "combat/Skills/DamageZoneTrigger.h"
#include "combat/Skills/FireBall.h"
#include "combat/Skills/FireBallAttackSkill.h"
#include "combat/Skills/OffensiveBallsAttackSkill.h"
#include "combat/Skills/RodeoAttackSkill.h"
#include "combat/Skills/RotativeBall.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "tests/combat/Skills/SkillFight.h"

using namespace Velquin;
using Velquin::test::SkillFight;

namespace {

class ZoneSkills : public SkillFight {
protected:
    // The attack button's skill: what zones without a creator and fireballs hit with.
    SkillBase* ArmAttackButton(float power) {
        // Carries the Spark effect so that a test can tell, by counting clones, that a hit was
        // made with this skill.
        SkillBase* held =
            MakeSkill<SkillBase>("Held", power, [&](SkillBase& s) { s.hitVFX = EffectTemplate("Spark"); });
        world.menuGame->bAttackSkill->SetupSkill(held);
        return held;
    }
    std::shared_ptr<engine::TemplateAsset> ZoneTemplate(float radius, float delay, bool knockBack = false) {
        return SphereTemplate("Zone", radius, [&](engine::GameObject& root) {
            auto* zone = root.AddComponent<DamageZoneTrigger>();
            zone->delayBetweenTwoHits = delay;
            zone->knockBack = knockBack;
        });
    }
    DamageZoneTrigger* SpawnZone(const std::shared_ptr<engine::TemplateAsset>& tpl,
                                 const engine::Vector3& at) {
        // The clone is parented to the map, where CountChildren looks for zones.
        engine::GameObject* clone =
            world.engine.Instantiate(tpl->root(), at, engine::Quaternion::identity(), map->gameObject());
        return clone->GetComponent<DamageZoneTrigger>();
    }
    // Applies the hits one after another through AfterHit, so each one follows the same damage
    // rule as a single hit in the fight.
    int Hits(float power, int count) const {
        int h = kEnemyHealth;
        for (int i = 0; i < count; ++i) h = AfterHit(h, power);
        return h;
    }
};

TEST_F(ZoneSkills, AZoneHitsOnEntryThenEveryDelayAndStopsWhenTheEnemyLeaves) {
    auto* creator = MakeSkill<SkillBase>("Creator", 1.0f);
    PlaceEnemy({0.0f, 0.0f, 10.0f});
    DamageZoneTrigger* zone = SpawnZone(ZoneTemplate(1.0f, 0.5f), {0.0f, 0.0f, 10.0f});
    // The negative range keeps the template's radius of 1, and the 60 s life span outlasts the
    // test, so only the enemy's position can stop the hits.
    zone->SetupDamageZone(-1.0f, 60.0f, creator);
    world.Frames(2);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1)) << "the first hit comes on entry";
    // Stays just short of the 0.5 s delay. The next two waits pass the hits due at about 0.5 s and
    // 1.0 s.
    world.Seconds(0.45f);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1));
    world.Seconds(0.1f);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 2));
    world.Seconds(0.5f);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 3));
    PlaceEnemy({0.0f, 0.0f, 20.0f});
    world.Seconds(2.0f);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 3)) << "leaving stops the hits";
    // The enemy returns long after the last hit, and the entry hit must come within two frames.
    PlaceEnemy({0.0f, 0.0f, 10.0f});
    world.Frames(2);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 4)) << "a new entry hits at once";
}

TEST_F(ZoneSkills, AZoneIgnoresTriggersAndUntaggedBodiesAndDiesAfterItsLifeSpan) {
    // The zone below has no creator, so it needs a skill on the button; otherwise unchanged health
    // would say nothing about the filters.
    ArmAttackButton(1.0f);
    PlaceEnemy({0.0f, 0.0f, 10.0f});
    enemyCollider->SetIsTrigger(true);
    DamageZoneTrigger* zone = SpawnZone(ZoneTemplate(1.0f, 0.2f), {0.0f, 0.0f, 10.0f});
    // Becomes empty when the zone is destroyed, whereas the raw pointer could not be tested after
    // that.
    engine::Ref<DamageZoneTrigger> alive(zone);
    zone->SetupDamageZone(-1.0f, 1.0f, nullptr);
    world.Seconds(0.5f);
    EXPECT_EQ(enemy->currentHealthPoint(), kEnemyHealth) << "a trigger collider";
    // Makes the collider solid and removes the tag instead, so each phase has exactly one reason
    // for the zone to ignore the enemy.
    enemyCollider->SetIsTrigger(false);
    enemy->gameObject()->SetTag("Untagged");
    world.Seconds(0.4f);
    EXPECT_EQ(enemy->currentHealthPoint(), kEnemyHealth) << "not tagged Enemy";
    // Elapsed time goes from 0.9 s to 1.1 s, across the 1 s life span.
    world.Seconds(0.2f);
    EXPECT_FALSE(alive.get());
}

TEST_F(ZoneSkills, TheRangeSetsTheRadiusUnlessNegative) {
    struct Case {
        float range;
        float radius;
    };
    // Only a negative range keeps the template's 1.25. Zero counts as a real range and gives a
    // radius of 0, and 3 replaces the radius outright.
    for (const Case c : {Case{-1.0f, 1.25f}, Case{0.0f, 0.0f}, Case{3.0f, 3.0f}}) {
        DamageZoneTrigger* zone = SpawnZone(ZoneTemplate(1.25f, 1.0f), {0.0f, 0.0f, 50.0f});
        zone->SetupDamageZone(c.range, 1.0f, nullptr);
        EXPECT_FLOAT_EQ(zone->sphere()->radius(), c.radius) << c.range;
    }
}

TEST_F(ZoneSkills, AZoneWithoutCreatorHitsWithTheAttackButtonsSkill) {
    ArmAttackButton(2.0f);
    PlaceEnemy({0.0f, 0.0f, 10.0f});
    // SetupDamageZone is not called, so the zone works from its template values. The 5 s delay
    // leaves room for the entry hit only.
    DamageZoneTrigger* zone = SpawnZone(ZoneTemplate(1.0f, 5.0f), {0.0f, 0.0f, 10.0f});
    (void)zone;
    world.Frames(2);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(2.0f, 1));
}

TEST_F(ZoneSkills, TheBeamAndTheStompPlaceTheirZonesUnderTheMap) {
    // The 1 s delay is longer than either skill keeps its zone, so each zone can hit only once.
    // Both skills share this template.
    auto beamZone = ZoneTemplate(1.0f, 1.0f);
    auto* beam =
        MakeSkill<BeamAttackSkill>("Beam", 1.0f, [&](BeamAttackSkill& s) { s.damageZone = beamZone; });
    beam->UseSkill();
    EffectEvent();
    // No frame has run since the event, so the zone must be spawned by the event itself.
    ASSERT_EQ(CountChildren(map->gameObject(), "Zone"), 1);
    world.Frames(2);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1)) << "the beam reaches the enemy ahead";
    world.Seconds(0.5f);
    EXPECT_EQ(CountChildren(map->gameObject(), "Zone"), 0) << "gone after half a second";
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1)) << "one hit per entry";

    auto* rodeo = MakeSkill<RodeoAttackSkill>("Rodeo", 1.0f, [&](RodeoAttackSkill& s) {
        s.damageZoneTriggerPrefab = beamZone;
        s.range = 2.5f;
        s.hitVFX = EffectTemplate("Dust");
    });
    rodeo->UseSkill();
    EffectEvent();
    EXPECT_FLOAT_EQ(world.cam->vcamPlayer->noise()->amplitudeGain, 2.5f);
    EXPECT_EQ(CountChildren(map->gameObject(), "Dust"), 1);
    world.Frames(2);
    // The beam's hit is still counted in the enemy's health, so the stomp's hit makes it two.
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 2));
    world.Seconds(0.4f);
    EXPECT_EQ(CountChildren(map->gameObject(), "Zone"), 0);
}

class FireBalls : public ZoneSkills {
protected:
    void SetUp() override {
        ZoneSkills::SetUp();
        held = ArmAttackButton(1.0f);
        auto ballTemplate = SphereTemplate("FireBall", 0.3f, [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            root.AddComponent<FireBall>();
        });
        // The thrower has no hit effect of its own, so a Spark in a test must come from the skill
        // held by the attack button. Both have power 1, which means the damage alone could not
        // tell them apart.
        thrower = MakeSkill<FireBallAttackSkill>("Throw", 1.0f, [&](FireBallAttackSkill& s) {
            s.fireBallPrefab = ballTemplate;
            s.range = 8.0f;
            s.playerLookAt = false;
        });
    }
    SkillBase* held = nullptr;
    FireBallAttackSkill* thrower = nullptr;
};

TEST_F(FireBalls, OneThroughTheEnemyHurtsItOnceAndFliesOnToShrinkAway) {
    PlaceEnemy({0.0f, 0.0f, 4.0f});
    // Movement is blocked by hand so that the check after the event proves the throw gives it
    // back.
    world.player->canMove = false;
    thrower->UseSkill();
    EffectEvent();
    EXPECT_TRUE(world.player->canMove);
    ASSERT_EQ(CountChildren(map->gameObject(), "FireBall"), 1);
    // By now the ball has passed the enemy at z = 4 but still exists, so the hit did not destroy
    // it.
    world.Seconds(0.5f);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1));
    EXPECT_EQ(CountChildren(map->gameObject(), "Spark"), 1);
    EXPECT_EQ(CountChildren(map->gameObject(), "FireBall"), 1);
    world.Seconds(0.3f);
    EXPECT_EQ(CountChildren(map->gameObject(), "FireBall"), 0);
    EXPECT_EQ(enemy->currentHealthPoint(), Hits(1.0f, 1));
}

TEST_F(FireBalls, OneThatMissesShrinksAwayAtItsDestination) {
    // The enemy stands to the side, off the ball's path along z. With playerLookAt off, the throw
    // still goes straight ahead.
    PlaceEnemy({6.0f, 0.0f, 0.0f});
    thrower->UseSkill();
    EffectEvent();
    world.Seconds(0.5f);
    ASSERT_EQ(CountChildren(map->gameObject(), "FireBall"), 1);
    engine::Transform* ball = nullptr;
    // CountChildren returns only a number, so the ball's transform is searched for by its clone
    // name.
    for (int i = 0; i < map->transform()->childCount(); ++i)
        if (map->transform()->GetChild(i)->gameObject()->name() == "FireBall(Clone)")
            ball = map->transform()->GetChild(i);
    ASSERT_NE(ball, nullptr);
    // The skill's range of 8 is the distance flown, and the ball stays 1 above the ground.
    EXPECT_NEAR(ball->position().z, 8.0f, 0.05f);
    EXPECT_NEAR(ball->position().y, 1.0f, 0.05f);
    // The ball is destroyed during this wait, so its transform must not be used afterwards.
    world.Seconds(0.3f);
    EXPECT_EQ(CountChildren(map->gameObject(), "FireBall"), 0);
    EXPECT_EQ(enemy->currentHealthPoint(), kEnemyHealth);
}

class Balls : public ZoneSkills {
protected:
    void SetUp() override {
        ZoneSkills::SetUp();
        // This ball has no collider or damage trigger, so the tests below concern only its motion
        // and lifetime.
        auto ballTemplate = world.MakeTemplate("Ball", [](engine::GameObject& root) {
            root.AddComponent<RotativeBall>()->rotationSpeed = 3.0f;
        });
        skill = MakeSkill<OffensiveBallsAttackSkill>("Balls", 1.0f, [&](OffensiveBallsAttackSkill& s) {
            s.ballPrefab = ballTemplate;
            s.ballsNumber = 3;
            s.range = 2.0f;
            s.duration = 3.0f;
        });
    }
    OffensiveBallsAttackSkill* skill = nullptr;
};

TEST_F(Balls, ThreeBallsCircleEvenlySpacedAroundThePlayerAndExpire) {
    skill->UseSkill();
    EffectEvent();
    ASSERT_EQ(skill->balls().size(), 3u);
    // A third of a turn is about 2.094 rad, so the balls start at 0, 2.094 and 4.189.
    const float third = 2.0f * std::numbers::pi_v<float> / 3.0f;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(skill->balls()[i]->angle(), third * static_cast<float>(i), 1e-5f);
    world.Seconds(1.0f);
    for (size_t i = 0; i < 3; ++i) {
        RotativeBall* ball = skill->balls()[i].get();
        ASSERT_NE(ball, nullptr);
        const engine::Vector3 local = ball->transform()->localPosition();
        EXPECT_NEAR(std::hypot(local.x, local.z), 2.0f, 1e-4f);
        EXPECT_NEAR(local.y, 0.0f, 1e-5f);
        const float next = skill->balls()[(i + 1) % 3]->angle();
        // The last ball is compared with the first, whose angle is two thirds of a turn lower, so
        // a full turn is added: -4.189 + 6.283 = 2.094. This relies on angle() not being folded
        // back into a single turn.
        EXPECT_NEAR(next - ball->angle() + (i == 2 ? 3.0f * third : 0.0f), third, 1e-4f) << "spacing kept";
    }
    world.Seconds(2.1f);
    // After expiry the balls are checked through their references, which must read as empty.
    for (const auto& ball : skill->balls()) EXPECT_FALSE(ball.get());
}

TEST_F(Balls, TheReturnHomeRemovesThemAtOnce) {
    skill->UseSkill();
    EffectEvent();
    world.Seconds(0.5f);
    ASSERT_EQ(CountChildren(world.player->gameObject(), "Ball"), 3);
    world.game->SetState(GameStates::Home);
    // Unlike expiry, going home must clear the list itself, before a frame has run; the objects
    // are counted a frame later.
    EXPECT_TRUE(skill->balls().empty());
    world.Frames(1);
    EXPECT_EQ(CountChildren(world.player->gameObject(), "Ball"), 0);
}

}  // namespace
