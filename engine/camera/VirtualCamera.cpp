#include "engine/camera/VirtualCamera.h"
#include "engine/resources/Registration.h"

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Engine.h"

namespace engine {

VQ_REGISTER_COMPONENT(VirtualCamera, field(&VirtualCamera::_priority, "priority"),
                      field(&VirtualCamera::follow, "follow"), field(&VirtualCamera::lookAt, "lookAt"),
                      field(&VirtualCamera::fieldOfView, "fieldOfView"))

VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      follow(other.follow),
      lookAt(other.lookAt),
      fieldOfView(other.fieldOfView),
      _priority(other._priority) {}

VirtualCamera::~VirtualCamera() = default;

void VirtualCamera::SetPriority(int priority) {
    if (priority == _priority) return;
    _priority = priority;
    // Without an engine the order is left alone; OnEnable hands out a new one when the camera goes
    // live.
    if (Engine* e = engine()) _activationOrder = VirtualCameraSystem::Of(*e).NextActivationOrder();
}

FollowBody* VirtualCamera::body() const {
    return gameObject()->GetComponent<FollowBody>();
}

CameraNoise* VirtualCamera::noise() const {
    return gameObject()->GetComponent<CameraNoise>();
}

void VirtualCamera::OnEnable() {
    VirtualCameraSystem& rig = VirtualCameraSystem::Of(*engine());
    _activationOrder = rig.NextActivationOrder();
    // Back from inactivity the camera is placed at once, not damped in from where it was left.
    _placed = false;
    rig.Add(*this);
    // Until its first update the camera stands where its transform is.
    const Transform* t = transform();
    _placement = _state = {t->position(), t->rotation(), fieldOfView};
}

void VirtualCamera::OnDisable() {
    // With no system there is no list to leave.
    if (VirtualCameraSystem* rig = engine()->FindSystem<VirtualCameraSystem>()) rig->Remove(*this);
}

void VirtualCamera::UpdatePlacement(float dt) {
    Transform* t = transform();
    const FollowBody* followBody = body();
    if (const Transform* target = follow.get(); target && followBody && followBody->isActiveAndEnabled()) {
        const Vector3 desired = target->position() + followBody->offset;
        // The damping axes come from the rotation before this update's aim, since the look-at step
        // below has not run yet.
        t->SetPosition(_placed ? followBody->Damp(t->position(), desired, t->rotation(), dt) : desired);
        _placed = true;
    }
    // Aiming comes after the move, so the direction starts from the new position.
    if (const Transform* target = lookAt.get()) {
        const Vector3 direction = target->position() - t->position();
        // A target on the camera itself gives no direction; the camera keeps its rotation.
        if (direction.sqrMagnitude() > 1e-10f) t->SetRotation(Quaternion::LookRotation(direction));
    }
    _placement = {t->position(), t->rotation(), fieldOfView};
}

void VirtualCamera::UpdateNoise(float dt) {
    _state = _placement;
    CameraNoise* shake = noise();
    if (!shake || !shake->isActiveAndEnabled()) return;
    shake->Advance(dt);
    // Muted (the gain between shakes): the offsets are zero, and working them out costs six noises.
    if (shake->amplitudeGain == 0.0f) return;
    _state.position = _placement.position + _placement.rotation * shake->PositionOffset();
    _state.rotation = _placement.rotation * Quaternion::Euler(shake->RotationOffset());
}

}  // namespace engine
