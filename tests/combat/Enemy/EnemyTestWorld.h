#pragma once
// The fight world with a map and its enemy: the enemy stands 5 units ahead of the player, facing it,
// with a kinematic body, a capsule, an animated model and the patterns a test gives it.
#include <functional>
#include <string>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Map/Map.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "tests/combat/CombatTestWorld.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Velquin::test {

// When a pattern started its attack (onStartPattern) or ended (onEndPattern), in game seconds.
struct PatternMark {
    int pattern = 0;
    bool end = false;
    double time = 0.0;
};

class EnemyTestWorld : public CombatTestWorld {
public:
    using Build = std::function<void(engine::GameObject& enemy)>;

    EnemyTestWorld();

    // A map under the game with its enemy at `position`; `build` adds the patterns (AddPattern) and
    // anything else before the creation steps run. One frame is run, so the enemy has subscribed.
    EnemyBehaviour* MakeEnemy(const Build& build, engine::Vector3 position = {0.0f, 0.0f, 5.0f});
    // A pattern of type P on its own child of `enemy`, set up by `configure`.
    template <class P>
    P* AddPattern(engine::GameObject& enemy, const std::function<void(P&)>& configure = {}) {
        engine::GameObject* node =
            engine.CreateGameObject("Pattern" + std::to_string(_patternCount++), &enemy);
        P* pattern = node->AddComponent<P>();
        if (configure) configure(*pattern);
        return pattern;
    }
    // Records every start and end of the enemy's patterns into `marks`.
    void Journal();
    // The fight starts (the game enters Playing).
    void StartFight();
    double Now() { return engine.time().time(); }
    engine::Animator& EnemyAnimator() const;
    // Objects named `name` + "(Clone)" under the map: the hit effects spawned so far.
    int EffectsUnderMap(const std::string& name) const;
    // A template whose clones are plain objects called `name` + "(Clone)".
    std::shared_ptr<engine::TemplateAsset> Effect(const std::string& name);

    Map* map = nullptr;
    EnemyBehaviour* enemy = nullptr;
    engine::Rigidbody* enemyBody = nullptr;
    std::vector<PatternMark> marks;

private:
    int _patternCount = 0;
};

}  // namespace Velquin::test
