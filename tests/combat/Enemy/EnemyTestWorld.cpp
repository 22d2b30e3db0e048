/*
 * Builds the scene for enemy tests on top of the combat world: a map under the game, one enemy on
 * it and an animated model under the enemy. The constructor spends the game's first frame, then
 * MakeEnemy creates everything in one batch, hands the map to the game and runs a frame. Journal
 * reads the enemy's patterns and EffectsUnderMap the map's children, so both need MakeEnemy to
 * have run first.
 */
#include "tests/combat/Enemy/EnemyTestWorld.h"

#include "combat/Enemy/EnemyAnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ShapeRenderer.h"

namespace Velquin::test {

EnemyTestWorld::EnemyTestWorld() {
    // The game's own first frame comes before the map, so whatever it does on its way home does not
    // touch the map the test builds.
    Frames(1);
    // The player stands at the origin facing +z.
    player->transform()->SetPosition(engine::Vector3::zero());
}

EnemyBehaviour* EnemyTestWorld::MakeEnemy(const Build& build, engine::Vector3 position) {
    engine.CreateInBatch([&] {
        engine::GameObject* mapNode = engine.CreateGameObject("Map", game->gameObject());
        map = mapNode->AddComponent<Map>();
        engine::GameObject* node = engine.CreateGameObject("Enemy", mapNode);
        node->SetTag("Enemy");
        node->transform()->SetPosition(position);
        // Half a turn about y points the enemy along -z, from its default place at z 5 back
        // towards the player at the origin.
        node->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        enemyBody = node->AddComponent<engine::Rigidbody>();
        enemyBody->SetIsKinematic(true);
        auto* capsule = node->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        enemy = node->AddComponent<EnemyBehaviour>();
        engine::GameObject* model = engine.CreateGameObject("Model", node);
        model->AddComponent<engine::Animator>()->SetController(FighterController());
        model->AddComponent<EnemyAnimationEvent>();
        enemy->renderer = model->AddComponent<engine::ShapeRenderer>();
        // An empty std::function tests false, so a test that needs no patterns may pass {}.
        if (build) build(*node);
    });
    game->SetMap(map);
    Frames(1);
    return enemy;
}

void EnemyTestWorld::Journal() {
    const auto& patterns = enemy->patterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
        const int index = static_cast<int>(i);
        // The index is copied into each handler, because a reference to the loop's variable would
        // dangle by the time the pattern fires.
        patterns[i]->onStartPattern.Subscribe([this, index] { marks.push_back({index, false, Now()}); });
        patterns[i]->onEndPattern.Subscribe([this, index] { marks.push_back({index, true, Now()}); });
    }
}

void EnemyTestWorld::StartFight() {
    game->SetState(Game::States::Playing);
}

engine::Animator& EnemyTestWorld::EnemyAnimator() const {
    return *enemy->animator.get();
}

int EnemyTestWorld::EffectsUnderMap(const std::string& name) const {
    // Only direct children of the map are counted; a clone parented deeper is not seen.
    int count = 0;
    for (const auto& child : map->gameObject()->children())
        if (child->name() == name + "(Clone)") ++count;
    return count;
}

std::shared_ptr<engine::TemplateAsset> EnemyTestWorld::Effect(const std::string& name) {
    return MakeTemplate(name, {});
}

}  // namespace Velquin::test
