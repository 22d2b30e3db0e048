#pragma once
// Base of every skill the player fires from a skill button: the button calls UseSkill, the player
// starts its attack animation and turns to the enemy, and the skill's effect runs when the
// animation reaches its effect event. Subclasses override one or two of the three virtual steps.
#include <functional>
#include <memory>

#include "engine/resources/RegistrationAccess.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Core/GameStateEvents.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class EnemyBehaviour;

class SkillBase : public VQBehaviour {
public:
    // Power factor handed to TakeDamage; a support skill's strength.
    float skillPower = 0.0f;
    // Reach of the hit test, distance of a charge, flight distance of a projectile (world units).
    float range = 2.0f;
    // Half-angle in degrees of the hit cone around the player's forward direction.
    float attackAngle = 90.0f;
    // Run by the skill button after each use.
    float cooldown = 3.0f;
    // The player's animator integer "AttackType" for this skill.
    int attackAnimationType = 0;
    bool playerCanMove = false;
    bool playerLookAt = true;
    std::shared_ptr<engine::TemplateAsset> hitVFX;
    std::shared_ptr<engine::Sprite> skillIcon;

    void UseSkill();
    // Whether the button may fire this skill now: not while the player is dead or still in the
    // animation of a skill, so that a tap then is refused and costs no cooldown.
    bool CanUseSkill() const;
    // At once when fired: "AttackType", the turn to the enemy and the player's canMove.
    virtual void StartSkillAnimation();
    // When the attack animation reaches its effect event; nothing here.
    virtual void StartSkillEffect() {}
    // Interrupts the skill; here it gives the player its movement back.
    virtual void ForceStopSkill();

protected:
    // The current map's enemy, or null.
    static EnemyBehaviour* CurrentEnemy();
    // One hit attempt on the enemy: within `range` and within `fovAngle` of the player's heading.
    void TryDamageTarget(bool knockBack, float fovAngle);
    // A clone of the hit effect at `position` under the current map (the scene's top level without one).
    void SpawnHitEffect(const engine::Vector3& position) const;
    // A clone of the hit effect at `position` with its own rotation under `parent`; null without one.
    engine::GameObject* SpawnEffect(const engine::Vector3& position, engine::GameObject* parent) const;
    // The current map's object, or null.
    static engine::GameObject* MapObject();
    // Subscribes `listener` to the registered game's phase changes (nothing without a game).
    static engine::Connection ListenToGameState(std::function<void(GameStates)> listener);
    // Runs `step` on this skill after `delay` seconds, on a delayed callback of the player so that it
    // comes even while the skill's own object is idle; never once the skill is gone.
    void AfterOnPlayer(float delay, std::function<void()> step);
    // A timed buff on `holder`: its effect replaces one still running, and `end` comes after
    // `duration` or at the return home, whichever is first.
    void StartBuff(engine::GameObject* holder, float duration, std::function<void()> end);
    // Removes the buff's effect and stops waiting for the return home; the caller restores its value.
    void StopBuff();

private:
    VQ_REGISTRATION_ACCESS(SkillBase)

    engine::Ref<engine::GameObject> _buffVFXClone;
    engine::ScopedConnection _buffStateListener;
};

}  // namespace Velquin
