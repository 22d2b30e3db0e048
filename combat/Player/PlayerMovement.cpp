/*
 * Turns the joystick into motion of the player's rigidbody at each physics step while the
 * registered game is in the Playing state. Awake caches the body, the animator and the joystick
 * found under the GAME entry; FixedUpdate then reads the stick and writes velocity, rotation and
 * two animator floats. Pace and heading are separate: velocity follows the body's present forward,
 * while the rotation requested in the same step shapes the direction of later steps.
 */
#include "combat/Player/PlayerMovement.h"

#include "combat/Fight/FightHost.h"
#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Registration.h"
#include "engine/ui/Joystick.h"
#include "framework/Core/CameraRig.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(PlayerMovement)

const int PlayerMovement::SPEED_X = engine::Animator::StringToHash("SpeedX");
const int PlayerMovement::SPEED_Y = engine::Animator::StringToHash("SpeedY");

engine::Joystick* PlayerMovement::joystick() const {
    return _joystick.get();
}

void PlayerMovement::Awake() {
    VQBehaviour::Awake();
    _rbCharacter = gameObject()->GetComponent<engine::Rigidbody>();
    _animator = gameObject()->GetComponentInChildren<engine::Animator>();
    if (VQBehaviour* g = EntryAs<VQBehaviour>(GAME))
        _joystick = g->gameObject()->GetComponentInChildren<engine::Joystick>(true);
}

void PlayerMovement::FixedUpdate() {
    VQBehaviour::FixedUpdate();
    FightHost* g = FightHost::OfRegisteredGame();
    Player* p = PLAYER.get();
    engine::Rigidbody* body = _rbCharacter.get();
    // Returning here leaves the body's velocity and the animator's floats at their last values.
    if (!g || g->state() != GameStates::Playing || !p || !body) return;

    const engine::Joystick* stick = _joystick.get();
    _playerInputMovement =
        stick ? engine::Vector3(stick->Horizontal(), 0.0f, stick->Vertical()) : engine::Vector3::zero();

    // The stick is read in the camera's frame; without a camera rig, in the world's.
    engine::Vector3 direction = _playerInputMovement;
    const CameraRig* cam = CameraRig::OfRegisteredCam();
    if (engine::Camera* view = cam ? cam->RenderingCamera() : nullptr)
        direction = view->transform()->TransformDirection(_playerInputMovement);
    // A tilted camera gives the vector a vertical part, which is dropped to keep the body upright.
    // The shortening does no harm, because the pace comes from the raw stick.
    direction.y = 0.0f;

    const float s = p->speed();
    engine::Transform* self = p->transform();
    // With speed 4 and a stick at (0.3, 0, 0.4), the magnitude is 0.5 and v is 2 units per second
    // along forward.
    const engine::Vector3 v = self->forward() * (s * _playerInputMovement.magnitude());
    const engine::Vector3 current = body->velocity();
    const engine::Vector3 heading(direction.x * s, 0.0f, direction.z * s);
    if (p->canMove && v.magnitude() > kMinMoveSpeed) {
        // The vertical velocity is passed through so that falling goes on undisturbed.
        body->SetVelocity({v.x, current.y, v.z});
        if (heading.sqrMagnitude() > 0.0f)
            body->MoveRotation(engine::Quaternion::LookRotation(heading, engine::Vector3::up()));
    } else {
        body->SetVelocity({0.0f, current.y, 0.0f});
    }

    if (engine::Animator* a = _animator.get()) {
        const float dt = engine()->time().deltaTime();
        a->SetFloat(SPEED_X, engine::Vector3::Dot(v, self->right()), kAnimatorDamping, dt);
        a->SetFloat(SPEED_Y, engine::Vector3::Dot(v, self->forward()), kAnimatorDamping, dt);
    }
}

}  // namespace Velquin
