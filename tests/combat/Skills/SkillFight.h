#pragma once
// A fight for the skills: the combat test world playing, with a map whose enemy stands in front of
// the player, and helpers to fire a skill and deliver its effect event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/CombatTestWorld.h"

namespace Velquin::test {

class SkillFight : public ::testing::Test {
protected:
    static constexpr int kEnemyHealth = 5000;

    void SetUp() override {
        world.Frames(1);  // the game opens at home
        world.engine.CreateInBatch([&] {
            engine::GameObject* mapNode = world.engine.CreateGameObject("Map", world.game->gameObject());
            map = mapNode->AddComponent<Map>();
            engine::GameObject* node = world.engine.CreateGameObject("Enemy", mapNode);
            node->SetTag("Enemy");
            engine::GameObject* model = world.engine.CreateGameObject("Model", node);
            model->AddComponent<engine::Animator>()->SetController(CombatTestWorld::FighterController());
            enemyBody = node->AddComponent<engine::Rigidbody>();
            enemyBody->SetIsKinematic(true);
            enemyCollider = node->AddComponent<engine::CapsuleCollider>();
            enemyCollider->SetCenter({0.0f, 1.0f, 0.0f});
            enemy = node->AddComponent<EnemyBehaviour>();
        });
        // The enemy scales its stats to the level at creation; the test's stats come after it.
        enemy->stats.baseMaxHealthPoint = kEnemyHealth;
        enemy->stats.baseAttackPower = 5.0f;
        enemy->stats.baseDefense = 4.0f;
        enemy->SetCurrentHealthPoint(enemy->maxHealthPoint());
        map->enemy = enemy;
        world.game->SetMap(map);
        PlaceEnemy({0.0f, 0.0f, 1.5f});
        world.game->SetState(GameStates::Playing);
        world.player->canMove = true;
    }

    void PlaceEnemy(const engine::Vector3& at) { enemy->transform()->SetPosition(at); }

    template <class S>
    S* MakeSkill(const std::string& name, float power, const std::function<void(S&)>& configure = {}) {
        S* skill = nullptr;
        world.engine.CreateInBatch([&] {
            skill = world.engine.CreateGameObject(name)->template AddComponent<S>();
            skill->skillPower = power;
            if (configure) configure(*skill);
        });
        return skill;
    }

    // A template with a sphere trigger of `radius` and `build`'s components.
    std::shared_ptr<engine::TemplateAsset> SphereTemplate(
        const std::string& name, float radius, const std::function<void(engine::GameObject&)>& build) {
        return world.MakeTemplate(name, [&](engine::GameObject& root) {
            auto* sphere = root.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(radius);
            sphere->SetIsTrigger(true);
            if (build) build(root);
        });
    }

    // An effect template to count clones of.
    std::shared_ptr<engine::TemplateAsset> EffectTemplate(const std::string& name) {
        return world.MakeTemplate(name, {});
    }

    // Clones of the template `name` directly under `parent`.
    static int CountChildren(engine::GameObject* parent, const std::string& name) {
        int n = 0;
        engine::Transform* t = parent->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == name + "(Clone)") ++n;
        return n;
    }

    // The animation's effect event for the skill in use.
    void EffectEvent() { world.player->skillAnimatorEvent()->StartSkillEffect(); }
    void EndEvent() { world.player->skillAnimatorEvent()->EndAnim(); }

    // Health left after one hit of `power` from the player.
    int AfterHit(int health, float power) const {
        return EntityDamageable::HealthAfterDamage(
            health, EntityDamageable::RawDamage(world.player->attackPower(), power, enemy->defense()), 0.0f);
    }

    CombatTestWorld world;
    Map* map = nullptr;
    EnemyBehaviour* enemy = nullptr;
    engine::Rigidbody* enemyBody = nullptr;
    engine::CapsuleCollider* enemyCollider = nullptr;
};

}  // namespace Velquin::test
