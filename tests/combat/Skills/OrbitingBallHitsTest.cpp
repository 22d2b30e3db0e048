#include <gtest/gtest.h>

#include "combat/Skills/DamageZoneTrigger.h"
#include "combat/Skills/OffensiveBallsAttackSkill.h"
#include "combat/Skills/RotativeBall.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "tests/combat/Skills/SkillFight.h"

using namespace Velquin;
using Velquin::test::SkillFight;

namespace {

using OrbitingBallHits = SkillFight;

// The ball template's own zone has no creator: it hits with the attack button's skill, which is
// the balls' skill itself during a fight.
TEST_F(OrbitingBallHits, ABallPassingThroughTheEnemyHitsItWithTheAttackSkillsPower) {
    auto ballTemplate = SphereTemplate("Ball", 0.5f, [](engine::GameObject& root) {
        root.AddComponent<DamageZoneTrigger>()->delayBetweenTwoHits = 5.0f;
        root.AddComponent<RotativeBall>()->rotationSpeed = 3.0f;
    });
    auto* skill = MakeSkill<OffensiveBallsAttackSkill>("Balls", 1.2f, [&](OffensiveBallsAttackSkill& s) {
        s.ballPrefab = ballTemplate;
        s.ballsNumber = 1;
        s.range = 2.0f;
        s.duration = 2.5f;
        s.playerLookAt = false;
    });
    world.menuGame->bAttackSkill->SetupSkill(skill);
    PlaceEnemy({0.0f, 0.0f, 2.0f});
    skill->UseSkill();
    EffectEvent();
    // One turn takes 2 pi / 3 s, about 2.1 s: the ball meets the enemy once per turn.
    world.Seconds(2.0f);
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.2f));
    world.Seconds(1.0f);
    EXPECT_FALSE(skill->balls().front().get()) << "gone after its duration";
    const int health = enemy->currentHealthPoint();
    world.Seconds(2.0f);
    EXPECT_EQ(enemy->currentHealthPoint(), health);
}

}  // namespace
