#pragma once
// The player's dinosaur, registered as PLAYER: switches between the three dinosaur types with their
// stats and colours, starts the attack animation of the skills it fires, deals contact damage while
// charging, and dies into the lose state.
#include <memory>
#include <vector>

#include "combat/Entity/EntityDamageable.h"
#include "combat/Entity/EntityStats.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Data/PlayerDinosaurType.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Material;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Velquin {

class SkillAnimatorEvent;
class SkillBase;

class Player : public EntityDamageable, public engine::ContactReceiver {
public:
    static const int ATTACK;
    static const int ATTACK_TYPE;
    static const int JUMP;
    static constexpr int kTypeCount = 3;

    engine::Ref<engine::Animator> animator;
    bool canHitByContact = false;
    // Share of the enemy patterns' damage that is cancelled (0..1; the shield skill sets it).
    float damageReducer = 0.0f;
    bool canMove = false;
    PlayerDinosaurType currentType = PlayerDinosaurType::Average;
    std::vector<EntityStats> statsType;
    std::vector<std::shared_ptr<engine::Material>> typeMaterial;
    bool hasShield = false;

    // The skills held by the fight menu's buttons, or null.
    SkillBase* currentAttackSkill() const;
    SkillBase* currentSupportSkill() const;

    // The next type (or the previous one), applied with the leap out and back.
    void SwitchType(bool addType);
    // Hands the skill to the animation events and starts the attack animation. A skill whose
    // "AttackType" no animation of the controller takes logs an error and sets no trigger, which
    // would otherwise wait for ever and start a later skill's animation.
    void Attack(SkillBase* skill);
    // Whether a skill may be fired now: not by a dead dinosaur, nor while the animation of a skill
    // (or the charge's run) is under way, so that every effect event goes to the skill whose
    // animation raised it.
    bool CanStartSkill() const;
    // The end event of a skill's animation: movement back, and the next skill may start.
    void EndSkillAnimation();
    // Home position, full health, no movement.
    void ResetPlayer();
    // Centres the joystick and stops the body.
    void FreezePlayer();
    void Die() override;

    engine::Vector3 initialPosition() const { return _initialPosition; }
    SkillAnimatorEvent* skillAnimatorEvent() const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(Player)

    void SetupType(bool withAnimation);
    // While charging: the enemy takes the charge's hit and the charge stops; a tree only stops it.
    void HitByContact(const engine::Collision& collision, bool entering);
    void ApplyType(bool withAnimation);
    // Whether some transition of the controller takes the trigger "Attack" with this "AttackType".
    bool HasAttackAnimation(int attackType) const;
    // Whether the animation of the skill fired last still waits for its end event: its trigger not
    // yet taken, or a state with an end event playing or blended to (a death or a jump cuts it short).
    bool IsSkillAnimationRunning() const;

    engine::Vector3 _initialPosition;
    engine::Quaternion _initialRotation;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    engine::Ref<SkillAnimatorEvent> _skillAnimatorEvent;
    // From Attack to the end event of that skill's animation.
    bool _skillAnimationStarted = false;
};

}  // namespace Velquin
