#pragma once
// A projectile thrown by the fireball skill: flies straight to its destination, hurting the enemy
// it passes through, then shrinks away.
#include "engine/math/Vector3.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class FireBall : public VQBehaviour, public engine::ContactReceiver {
public:
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kShrinkTime = 0.25f;

    void SetupFireBall(const engine::Vector3& destination);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    VQ_REGISTRATION_ACCESS(FireBall)
};

}  // namespace Velquin
