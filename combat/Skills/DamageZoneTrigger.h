#pragma once
// A short-lived sphere trigger that hits the enemy on entry and again every `delayBetweenTwoHits`
// seconds while it stays inside.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Velquin {

class SkillBase;

class DamageZoneTrigger : public VQBehaviour, public engine::ContactReceiver {
public:
    float delayBetweenTwoHits = 1.0f;
    bool knockBack = false;

    // A negative range keeps the template's radius; the zone goes away after `lifeSpan` seconds.
    void SetupDamageZone(float range, float lifeSpan, SkillBase* skillCreator);
    engine::SphereCollider* sphere() const { return _collider.get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(DamageZoneTrigger)

    engine::Routine HitLoop();
    void Hit() const;
    static bool IsEnemyBody(const engine::Collider& other);

    struct Inside {
        engine::Ref<engine::Collider> collider;
        engine::RoutineHandle loop;
    };

    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<SkillBase> _skillCreator;
    std::vector<Inside> _inside;
};

}  // namespace Velquin
