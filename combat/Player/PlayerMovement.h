#pragma once
// Drives the player's body from the on-screen joystick during a fight: the stick picks the heading
// (in the camera's frame) and the pace; the body always runs along its current heading.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Animator;
class Joystick;
class Rigidbody;
}  // namespace engine

namespace Velquin {

class PlayerMovement : public VQBehaviour {
public:
    static const int SPEED_X;
    static const int SPEED_Y;
    // Below this speed the body stops (and keeps only its fall).
    static constexpr float kMinMoveSpeed = 0.1f;
    static constexpr float kAnimatorDamping = 0.1f;

    engine::Vector3 playerInputMovement() const { return _playerInputMovement; }
    engine::Joystick* joystick() const;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    VQ_REGISTRATION_ACCESS(PlayerMovement)

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Joystick> _joystick;
    engine::Vector3 _playerInputMovement;
    engine::Ref<engine::Rigidbody> _rbCharacter;
};

}  // namespace Velquin
