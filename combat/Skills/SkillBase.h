#pragma once
// Base of every skill the player fires from a skill button: the button calls UseSkill, the player
// starts its attack animation and turns to the enemy, and the skill's effect runs when the
// animation reaches its effect event. Subclasses override one or two of the three virtual steps.
#include <memory>

#include "engine/resources/Registration.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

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
    // At once when fired: "AttackType", the turn to the enemy and the player's canMove.
    virtual void StartSkillAnimation();
    // When the attack animation reaches its effect event; nothing here.
    virtual void StartSkillEffect() {}
    // Interrupts the skill; here it gives the player its movement back.
    virtual void ForceStopSkill();

protected:
    // One hit attempt on the enemy: within `range` and within `fovAngle` of the player's heading.
    void TryDamageTarget(bool knockBack, float fovAngle);
    // A clone of the hit effect at `position` under the current map (the scene's top level without one).
    void SpawnHitEffect(const engine::Vector3& position) const;

private:
    VQ_REGISTRATION_ACCESS(SkillBase)
};

}  // namespace Velquin
