/*
 * Checks the attack patterns one at a time: who a hit reaches and what it causes, when hits and
 * ends come, how the aim and its marker behave, and how a charge moves through the physics.
 * PatternTest makes an enemy with one pattern and records the times of hits and ends; the preview
 * and charge fixtures build on it with their own setup. Tests either call TryDamagePlayer for a
 * bare hit, Attack to skip the aim, or PlayPattern to go through it. Times are measured from the
 * call and compared within a small tolerance, because the world advances in frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Enemy/BitePattern.h"
#include "combat/Enemy/ChargePattern.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/HeadbuttAttackPattern.h"
#include "combat/Enemy/JumpPattern.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/Enemy/EnemyTestWorld.h"

using namespace Velquin;
using Velquin::test::EnemyTestWorld;

namespace {

// The enemy stands at (0, 0, 5) facing the player at the origin; its patterns hit with power 10,
// which takes 18 of the test player's 110 health (attack 1 against defense 5.5).
constexpr int kFullHealth = 110;
constexpr int kOneHit = 92;

class PatternTest : public ::testing::Test {
protected:
    // Makes the enemy with a single pattern of type P. The common values are set first and
    // configure runs last, so a test can override them, as the charge does when it raises the
    // range from 3 to 8. The pointer is filled in by the callback while MakeEnemy runs, and the
    // recorders are attached only afterwards.
    template <class P>
    P* MakeWith(const std::function<void(P&)>& configure = {}) {
        P* made = nullptr;
        world.MakeEnemy([&](engine::GameObject& node) {
            made = world.AddPattern<P>(node, [&](P& p) {
                p.attackPower = 10.0f;
                p.attackRange = 3.0f;
                p.attackVFX = world.Effect("Spark");
                if (configure) configure(p);
            });
        });
        // Counts health notifications, not lost health: a hit reduced to zero damage is recorded
        // too.
        world.player->onHealthChange.Subscribe([this] { hits.push_back(world.Now()); });
        made->onEndPattern.Subscribe([this] { ends.push_back(world.Now()); });
        return made;
    }
    void PlaceThePlayer(engine::Vector3 position) { world.player->transform()->SetPosition(position); }
    // The camera's current noise strength; above zero means a hit has set it shaking.
    float Shake() const {
        return world.cam->vcamPlayer->gameObject()->GetComponent<engine::CameraNoise>()->amplitudeGain;
    }

    EnemyTestWorld world;
    std::vector<double> hits;
    std::vector<double> ends;
};

// One placement of the player and the expected outcome of a single hit. The health column also
// decides whether the camera should shake, while effects and pushed are stated separately because
// a shielded hit still shows its effect.
struct HitRow {
    const char* name;
    engine::Vector3 player;
    float fovAngle;
    bool shield;
    bool knockback;
    int health;  // after the hit
    int effects;
    bool pushed;
};

TEST(PatternHitTest, AHitNeedsRangeAndConeAndAShieldStopsOnlyTheDamage) {
    const HitRow rows[] = {
        {"in front, in range", {0.0f, 0.0f, 2.5f}, 90.0f, false, false, kOneHit, 1, false},
        {"in range, with knock-back", {0.0f, 0.0f, 2.5f}, 90.0f, false, true, kOneHit, 1, true},
        {"just outside the range", {0.0f, 0.0f, 1.99f}, 90.0f, false, true, kFullHealth, 0, false},
        {"beside, on the cone's edge", {2.5f, 0.0f, 5.0f}, 90.0f, false, false, kOneHit, 1, false},
        {"behind the enemy", {0.0f, 0.0f, 7.0f}, 90.0f, false, true, kFullHealth, 0, false},
        {"behind, any direction", {0.0f, 0.0f, 7.0f}, 360.0f, false, false, kOneHit, 1, false},
        {"shielded", {0.0f, 0.0f, 2.5f}, 90.0f, true, true, kFullHealth, 1, false},
    };
    for (const HitRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row keeps lost health, camera shake, effects and pushes from
        // leaking into the next one.
        EnemyTestWorld fresh;
        HeadbuttAttackPattern* pattern = nullptr;
        fresh.MakeEnemy([&](engine::GameObject& node) {
            pattern = fresh.AddPattern<HeadbuttAttackPattern>(node, [&](HeadbuttAttackPattern& p) {
                p.attackPower = 10.0f;
                p.attackRange = 3.0f;
                p.attackVFX = fresh.Effect("Spark");
            });
        });
        fresh.player->transform()->SetPosition(row.player);
        fresh.player->hasShield = row.shield;
        // Taken before the hit, so that the distance gained afterwards shows the push alone.
        const float before = engine::Vector3::Distance(row.player, fresh.enemy->transform()->position());
        pattern->TryDamagePlayer(row.knockback, row.fovAngle);
        // A shielded hit leaves the health full, so it is expected not to shake the camera either.
        const bool damaged = row.health != kFullHealth;
        EXPECT_EQ(fresh.player->currentHealthPoint(), row.health);
        EXPECT_EQ(
            fresh.cam->vcamPlayer->gameObject()->GetComponent<engine::CameraNoise>()->amplitudeGain > 0.0f,
            damaged);
        EXPECT_EQ(fresh.EffectsUnderMap("Spark"), row.effects);
        // Gives the knock-back time to finish; a pushed player then stands 4.5 units from the
        // enemy instead of 2.5.
        fresh.Seconds(0.4f);
        const float after = engine::Vector3::Distance(fresh.player->transform()->position(),
                                                      fresh.enemy->transform()->position());
        EXPECT_NEAR(after - before, row.pushed ? 2.0f : 0.0f, 1e-3f);
        if (row.effects == 1) {
            // On the player, one unit up.
            const auto& children = fresh.map->gameObject()->children();
            // Relies on the effect being the newest child of the map. It is compared with the
            // row's position, not the player's present one, because a pushed player has moved on
            // while the effect stays where the hit landed.
            const engine::GameObject* spark = children.back().get();
            EXPECT_NEAR(
                engine::Vector3::Distance(spark->transform()->position(), row.player + engine::Vector3::up()),
                0.0f, 1e-4f);
        }
    }
}

// Unlike a shield, a reducer of 1 lets the hit through with zero damage: the shake, the push and
// the health notification all still happen. The push carries the player from z = 2.5 to 0.5, away
// from the enemy at z = 5.
TEST_F(PatternTest, AFullDamageReducerKeepsTheHealthButStillShakesAndPushes) {
    auto* pattern = MakeWith<HeadbuttAttackPattern>();
    PlaceThePlayer({0.0f, 0.0f, 2.5f});
    world.player->damageReducer = 1.0f;
    pattern->TryDamagePlayer(true, 90.0f);
    EXPECT_EQ(world.player->currentHealthPoint(), kFullHealth);
    EXPECT_GT(Shake(), 0.0f);
    EXPECT_EQ(hits.size(), 1u);
    world.Seconds(0.4f);
    EXPECT_NEAR(world.player->transform()->position().z, 0.5f, 1e-3f);
}

// Expected timing of one bite; the length of hits is also the expected number of hits.
struct BiteRow {
    bool hasCombo;
    std::vector<double> hits;  // seconds after the attack starts
    double end;
};

// The first hit lands at 0.6 s, a combo adds another 1 s later, and the end follows 1 s after
// whichever hit was last: 1.6 s for a single bite, 2.6 s with the combo.
TEST(BitePatternTest, ABiteHitsOnceOrTwiceWithItsComboAndEndsASecondAfterTheLast) {
    const BiteRow rows[] = {{false, {0.6}, 1.6}, {true, {0.6, 1.6}, 2.6}};
    for (const BiteRow& row : rows) {
        SCOPED_TRACE(row.hasCombo ? "combo" : "single");
        std::vector<double> hits;
        std::vector<double> ends;
        EnemyTestWorld fresh;
        BitePattern* bite = nullptr;
        fresh.MakeEnemy([&](engine::GameObject& node) {
            bite = fresh.AddPattern<BitePattern>(node, [&](BitePattern& p) {
                p.attackPower = 10.0f;
                p.attackRange = 3.0f;
                p.animationType = 0;
                p.hasCombo = row.hasCombo;
            });
        });
        fresh.player->transform()->SetPosition({0.0f, 0.0f, 2.5f});
        fresh.player->onHealthChange.Subscribe([&] { hits.push_back(fresh.Now()); });
        bite->onEndPattern.Subscribe([&] { ends.push_back(fresh.Now()); });
        const double start = fresh.Now();
        bite->Attack();
        // Between the first hit at 0.6 s and the second at 1.6 s, when the animator must already
        // have moved from type 0 to the combo's type.
        fresh.Seconds(0.7f);
        if (row.hasCombo) {
            EXPECT_EQ(fresh.EnemyAnimator().GetInteger("AttackType"), BitePattern::COMBO_ANIMATION_TYPE);
            EXPECT_TRUE(fresh.EnemyAnimator().GetBool("Attack"));
        }
        // Runs well past the latest end at 2.6 s, so a surplus hit or a second end would show up
        // in the counts.
        fresh.Seconds(4.0f);
        ASSERT_EQ(hits.size(), row.hits.size());
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - start, row.hits[i], 0.03);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0] - start, row.end, 0.03);
        // Bites never push.
        EXPECT_NEAR(fresh.player->transform()->position().z, 2.5f, 1e-4f);
    }
}

// Both kinds keep the same timing and push, so one body serves them; only the class and the
// animation type differ, 1 for the headbutt and 2 for the jump.
TEST(HitPatternTest, HeadbuttAndJumpHitWithKnockBackAndEndASecondLater) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "headbutt" : "jump");
        std::vector<double> hits;
        std::vector<double> ends;
        EnemyTestWorld fresh;
        EnemyPattern* pattern = nullptr;
        fresh.MakeEnemy([&](engine::GameObject& node) {
            // Takes the base class, so the same setup fits either pattern.
            auto setup = [&](EnemyPattern& p) {
                p.attackPower = 10.0f;
                p.attackRange = 3.0f;
                p.animationType = 1 + kind;
            };
            if (kind == 0)
                pattern = fresh.AddPattern<HeadbuttAttackPattern>(node, setup);
            else
                pattern = fresh.AddPattern<JumpPattern>(node, setup);
        });
        fresh.player->transform()->SetPosition({0.0f, 0.0f, 2.5f});
        fresh.player->onHealthChange.Subscribe([&] { hits.push_back(fresh.Now()); });
        pattern->onEndPattern.Subscribe([&] { ends.push_back(fresh.Now()); });
        int started = 0;
        pattern->onStartPattern.Subscribe([&] { ++started; });
        const double start = fresh.Now();
        pattern->Attack();
        // No time has passed since Attack, so the start event and the animator values must be set
        // within the call itself.
        EXPECT_EQ(started, 1);
        EXPECT_EQ(fresh.EnemyAnimator().GetInteger("AttackType"), 1 + kind);
        EXPECT_TRUE(fresh.EnemyAnimator().GetBool("Attack"));
        fresh.Seconds(3.0f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0] - start, 0.65, 0.03);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0] - start, 1.65, 0.03);
        EXPECT_NEAR(fresh.player->transform()->position().z, 0.5f, 1e-3f) << "pushed 2 units away";
    }
}

// Attack must give up before it raises onStartPattern. Code that waits for onEndPattern gets no
// signal in this case and has to notice the death by other means.
TEST_F(PatternTest, AnAttackOfADeadEnemyDoesNothingAndNeverEnds) {
    auto* pattern = MakeWith<HeadbuttAttackPattern>();
    PlaceThePlayer({0.0f, 0.0f, 2.5f});
    int started = 0;
    pattern->onStartPattern.Subscribe([&] { ++started; });
    world.enemy->TakeDamage(1.0f, world.MakeFighter("Killer", 10, 500.0f, 1.0f), false, 0.0f);
    pattern->Attack();
    // Longer than the 1.65 s a living enemy's headbutt takes from start to end.
    world.Seconds(3.0f);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(ends.empty());
}

// A marker on the ground under the pattern, as the maps author them.
class PreviewTest : public PatternTest {
protected:
    // Makes a headbutt with a 0.8 s aim and a marker 1.5 units ahead of it. The marker is a child
    // of the pattern's object, so it swings round as the pattern turns. It is assigned during
    // setup because it must already be hidden once the enemy exists.
    HeadbuttAttackPattern* MakePreviewed(bool targetPlayer, bool bossCanMove) {
        return MakeWith<HeadbuttAttackPattern>([&](HeadbuttAttackPattern& p) {
            engine::GameObject* marker = world.engine.CreateGameObject("Marker", p.gameObject());
            marker->transform()->SetLocalPosition({0.0f, 0.02f, 1.5f});
            p.attackPreview = marker->transform();
            p.targetPlayer = targetPlayer;
            p.bossCanMoveWhileAiming = bossCanMove;
            p.waitBeforeAttacking = 0.8f;
        });
    }
    // Reads the marker's own active flag; the pattern must have a marker, since the pointer is
    // followed unchecked.
    bool MarkerShown(const EnemyPattern& p) const { return p.attackPreview->gameObject()->activeSelf(); }
};

TEST_F(PreviewTest, TheMarkerShowsOnlyWhileAimingAndThePatternTurnsToThePlayer) {
    auto* pattern = MakePreviewed(false, false);
    EXPECT_FALSE(MarkerShown(*pattern)) << "hidden at creation";
    PlaceThePlayer({2.0f, 0.0f, 3.0f});
    int started = 0;
    pattern->onStartPattern.Subscribe([&] { ++started; });
    pattern->PlayPattern();
    EXPECT_TRUE(MarkerShown(*pattern));
    EXPECT_FALSE(world.enemy->canLookAtTarget) << "this boss stands still while aiming";
    // The turn is made by the frame updates, not by PlayPattern itself, so a couple of frames pass
    // before the heading is checked.
    world.Frames(2);
    const engine::Vector3 toPlayer = world.player->transform()->position() - pattern->transform()->position();
    EXPECT_LT(engine::Vector3::Angle(pattern->transform()->forward(), toPlayer), 0.5f);
    EXPECT_NEAR(pattern->transform()->forward().y, 0.0f, 1e-5f) << "only the heading turns";
    // With the two frames before it this makes about 0.74 s, just short of the 0.8 s aim; the next
    // 0.1 s goes past it.
    world.Seconds(0.7f);
    EXPECT_TRUE(MarkerShown(*pattern));
    EXPECT_EQ(started, 0);
    world.Seconds(0.1f);
    EXPECT_FALSE(MarkerShown(*pattern));
    EXPECT_EQ(started, 1);
}

TEST_F(PreviewTest, AMarkerThatTargetsThePlayerIsPutOnIt) {
    auto* pattern = MakePreviewed(true, true);
    PlaceThePlayer({-3.0f, 0.0f, 1.0f});
    pattern->PlayPattern();
    EXPECT_TRUE(world.enemy->canLookAtTarget) << "this boss keeps turning while aiming";
    // Holds right after PlayPattern, before any frame. The authored offset is dropped altogether,
    // including the 0.02 of height.
    EXPECT_NEAR(engine::Vector3::Distance(pattern->attackPreview->position(), {-3.0f, 0.0f, 1.0f}), 0.0f,
                1e-5f);
}

// The marker must vanish within the TakeDamage call, with no frame in between. The 2 s that follow
// go past the end of the 0.8 s aim, so the interrupted aim must not bring it back.
TEST_F(PreviewTest, TheEnemysDeathHidesTheMarker) {
    auto* pattern = MakePreviewed(false, false);
    pattern->PlayPattern();
    ASSERT_TRUE(MarkerShown(*pattern));
    world.enemy->TakeDamage(1.0f, world.MakeFighter("Killer", 10, 500.0f, 1.0f), false, 0.0f);
    EXPECT_FALSE(MarkerShown(*pattern));
    world.Seconds(2.0f);
    EXPECT_FALSE(MarkerShown(*pattern));
    EXPECT_TRUE(ends.empty());
}

TEST_F(PreviewTest, WithoutAMarkerTheEnemyStandsStillAndAttacksAfterItsAim) {
    auto* pattern =
        MakeWith<HeadbuttAttackPattern>([](HeadbuttAttackPattern& p) { p.waitBeforeAttacking = 0.5f; });
    // Set by hand so that the false read after PlayPattern can only come from that call.
    world.enemy->canLookAtTarget = true;
    int started = 0;
    pattern->onStartPattern.Subscribe([&] { ++started; });
    const double start = world.Now();
    double at = 0.0;
    pattern->onStartPattern.Subscribe([&] { at = world.Now(); });
    pattern->PlayPattern();
    EXPECT_FALSE(world.enemy->canLookAtTarget);
    world.Seconds(1.0f);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(at - start, 0.5, 0.03);
}

// The charge runs on the physics: the enemy's kinematic body carries the pattern's trigger sphere.
class ChargeTest : public PatternTest {
protected:
    // The sphere is the charge's hit area: radius 1 and centred one unit up, so it just reaches
    // down to the enemy's feet. It starts disabled and is switched on by Attack. For a charge
    // attackRange is also the length of the run, here 8 units from z = 5 to z = -3. The height is
    // applied after creation, for a run that begins above the ground.
    ChargePattern* MakeCharge(float height = 0.0f) {
        ChargePattern* charge = MakeWith<ChargePattern>([&](ChargePattern& p) {
            p.attackRange = 8.0f;
            p.animationType = 4;
            auto* sphere = p.gameObject()->AddComponent<engine::SphereCollider>();
            sphere->SetIsTrigger(true);
            sphere->SetRadius(1.0f);
            sphere->SetCenter({0.0f, 1.0f, 0.0f});
            sphere->SetEnabled(false);
            p.coll = sphere;
        });
        world.enemy->transform()->SetPosition({0.0f, height, 5.0f});
        return charge;
    }
    // Places a trunk one unit wide, so its near face lies half a unit in front of the given
    // position. The tag is set along with the collider because the charge has to tell a tree from
    // other things it touches.
    void Tree(engine::Vector3 at) {
        world.engine.CreateInBatch([&] {
            engine::GameObject* tree = world.engine.CreateGameObject("Tree");
            tree->SetTag("Tree");
            tree->transform()->SetPosition(at);
            tree->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 4.0f, 1.0f});
        });
    }
    // The sphere is enabled only during the run, so the tests use this to see whether the charge
    // is still moving.
    bool CollOn(const ChargePattern& c) const { return c.coll->enabled(); }
};

TEST_F(ChargeTest, AChargeRunsItsRangeInASecondAndEndsASecondLater) {
    auto* charge = MakeCharge();
    // Six units to the side of the run's line, far outside the sphere, so nothing interrupts the
    // charge.
    PlaceThePlayer({6.0f, 0.0f, 0.0f});
    const double start = world.Now();
    charge->Attack();
    EXPECT_TRUE(CollOn(*charge));
    EXPECT_FALSE(world.EnemyAnimator().GetBool("Attack")) << "the run is no attack animation";
    // Halfway through the 1 s run, while the animator plays the walk at full SpeedX and triple
    // speed; both values must be back to normal after the run.
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().GetFloat("SpeedX"), 1.0f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().speed, 3.0f);
    world.Seconds(0.6f);
    EXPECT_NEAR(world.enemy->transform()->position().z, -3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().GetFloat("SpeedX"), 0.0f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().speed, 1.0f);
    EXPECT_FALSE(CollOn(*charge));
    world.Seconds(1.5f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0] - start, 2.0, 0.03);
    EXPECT_TRUE(hits.empty());
}

TEST_F(ChargeTest, AChargeIntoATreeStopsAtOnceAndEndsASecondLater) {
    auto* charge = MakeCharge();
    PlaceThePlayer({6.0f, 0.0f, 0.0f});
    Tree({0.0f, 0.0f, 1.0f});
    charge->Attack();
    double stopped = 0.0;
    // Steps frame by frame to catch the moment the sphere goes off; zero stands for not stopped
    // yet. Sixty frames are 1.2 s, more than a free run needs, so the position check below is what
    // proves that the tree ended it.
    for (int frame = 0; frame < 60 && stopped == 0.0; ++frame) {
        world.Frames(1);
        if (!CollOn(*charge)) stopped = world.Now();
    }
    ASSERT_GT(stopped, 0.0);
    const float z = world.enemy->transform()->position().z;
    // The sphere (radius 1) met the trunk's face at z = 1.5 within a frame's run of 0.16.
    EXPECT_NEAR(z, 2.5f, 0.2f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().GetFloat("SpeedX"), 0.0f);
    EXPECT_FLOAT_EQ(world.EnemyAnimator().speed, 1.0f);
    // Covers the time at which the full run would have finished and ended, so a leftover of it
    // would move the enemy or add a second end.
    world.Seconds(3.0f);
    EXPECT_FLOAT_EQ(world.enemy->transform()->position().z, z) << "the run does not go on";
    ASSERT_EQ(ends.size(), 1u) << "one end only: the run's own completion never comes";
    EXPECT_NEAR(ends[0] - stopped, 1.0, 0.03);
}

// Touching the player, unlike a tree, does not cut the run short: it still covers all 8 units.
// Starting 0.5 above the ground shows that the run also brings the enemy down to y = 0.
TEST_F(ChargeTest, AChargeHitsThePlayerOnceAndRunsOnToItsEndOnTheGround) {
    auto* charge = MakeCharge(0.5f);
    // Beside the run's line, so the enemy's own capsule passes it by: only the trigger sphere touches.
    PlaceThePlayer({1.2f, 0.0f, 1.0f});
    world.body->SetIsKinematic(true);
    charge->Attack();
    world.Seconds(1.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(world.player->currentHealthPoint(), kOneHit);
    EXPECT_EQ(world.EffectsUnderMap("Spark"), 1);
    EXPECT_NEAR(world.enemy->transform()->position().z, -3.0f, 1e-3f);
    EXPECT_NEAR(world.enemy->transform()->position().y, 0.0f, 1e-4f) << "the run ends on the ground";
    // Passes the end at about 2 s and confirms that no late second hit follows the run.
    world.Seconds(1.5f);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
