#pragma once
// The enemy dinosaur of a map: scales its stats to the level at creation, and once the fight starts
// runs its attack cycle (pause, choose a pattern, walk up to the player if the pattern needs it,
// play it, pause again) until one of the fighters is dead. Its death wins the fight a second later.
#include <memory>
#include <vector>

#include "combat/Entity/EntityDamageable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/tween/Tween.h"
#include "framework/Core/GameStateEvents.h"

namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

namespace Velquin {

class EnemyPattern;

class EnemyBehaviour : public EntityDamageable {
public:
    // Animator parameter ids: float "SpeedX", integer "AttackType", trigger "Attack".
    static const int SPEED_X;
    static const int ATTACK_TYPE;
    static const int ATTACK;

    // While set, the enemy turns towards the player every frame.
    bool canLookAtTarget = false;
    // Pause between the end of a pattern and the choice of the next (seconds).
    float delayBetweenTwoPatterns = 1.0f;
    bool nextPatternIsRandom = false;
    // Skins: one is picked at random at creation for `renderer`.
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Ref<engine::Renderer> renderer;
    // First animator among the children, taken at creation.
    engine::Ref<engine::Animator> animator;

    // Base stats from the current level.
    void AutoSetupStats();
    // Ends the current pattern's turn; schedules the next choice unless a fighter is dead.
    void StartAttackAction();
    // Picks the next pattern (in order or at random) and starts it, after an approach if it needs one.
    void SelectNextPattern();
    // One frame of the walk towards the player; starts the pattern once within its range.
    void GetCloserToTarget();
    // Starts the cycle when the fight starts.
    void OnStartFight(GameStates gameState);
    // Trigger "Attack", then "AttackType" = n.
    void SetAttackAnimation(int n);
    void Die() override;

    const std::vector<engine::Ref<EnemyPattern>>& patterns() const { return _patterns; }
    int currentPatternIndex() const { return _currentPatternIndex; }
    bool isGettingCloser() const { return _getCloser; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    VQ_REGISTRATION_ACCESS(EnemyBehaviour)

    EnemyPattern* currentPattern() const;
    // Turns towards the player over 0.1 s. The turn started last replaces the one before, which
    // would only be overwritten by it: at time scale 0 none of them ends, and they would pile up.
    void LookAtPlayer();

    std::vector<engine::Ref<EnemyPattern>> _patterns;
    int _currentPatternIndex = -1;
    bool _getCloser = false;
    engine::Tween _lookAt;
    engine::ScopedConnection _onStateChange;
    engine::ScopedConnection _onEndPattern;
};

}  // namespace Velquin
