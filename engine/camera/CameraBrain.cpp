/*
 * Drives the real camera from the virtual camera it is handed each time. ManageRig advances the
 * running blend, lets SwitchTo replace it when the choice differs from the active camera, then has
 * Place write the result to the transform and the Camera. The last placed state is kept, because a
 * new blend may have to start from it.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/resources/Registration.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Engine.h"

namespace engine {

VQ_REGISTER_ENUM(RigUpdateMethod, {RigUpdateMethod::LateUpdate, "LateUpdate"},
                 {RigUpdateMethod::FixedUpdate, "FixedUpdate"})
VQ_REGISTER_COMPONENT(CameraBrain, field(&CameraBrain::defaultBlend, "defaultBlend"),
                      field(&CameraBrain::ignoreTimeScale, "ignoreTimeScale"),
                      field(&CameraBrain::updateMethod, "updateMethod"))

CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other),
      defaultBlend(other.defaultBlend),
      ignoreTimeScale(other.ignoreTimeScale),
      updateMethod(other.updateMethod) {}

CameraBrain::~CameraBrain() = default;

Camera* CameraBrain::outputCamera() const {
    return gameObject()->GetComponent<Camera>();
}

void CameraBrain::OnEnable() {
    VirtualCameraSystem::Of(*engine()).Add(*this);
}

void CameraBrain::OnDisable() {
    // Looks the system up without requiring it, since it may already be gone when the brain is
    // disabled.
    if (VirtualCameraSystem* rig = engine()->FindSystem<VirtualCameraSystem>()) rig->Remove(*this);
}

void CameraBrain::ManageRig(VirtualCamera* chosen, float gameDelta, float unscaledDelta) {
    // Advancing comes before switching, so a blend started below is first shown at its starting
    // point.
    if (_blend) {
        _blend->Advance(ignoreTimeScale ? unscaledDelta : gameDelta);
        if (_blend->isComplete()) _blend.reset();
    }
    if (chosen != _active.get()) SwitchTo(chosen);
    if (_blend)
        Place(_blend->State());
    else if (VirtualCamera* active = _active.get())
        Place(active->state());
}

void CameraBrain::SwitchTo(VirtualCamera* chosen) {
    VirtualCamera* previous = _active.get();
    _active = chosen;
    // Nothing live: the camera stays where it is, and a later choice blends in from there.
    if (!chosen) {
        _blend.reset();
        return;
    }
    // Before the first placement there is no output to blend from, so the first choice cuts.
    if (!_placed || defaultBlend.isCut()) {
        _blend.reset();
        return;
    }
    // Going back 0.5 s into a 2 s blend starts the reverse at 1.5 s, leaving 0.5 s to run.
    if (_blend && _blend->fromCamera() == chosen && !_blend->fromIsBlend()) {
        _blend = _blend->Reversed(defaultBlend);
        return;
    }
    if (_blend) {
        _blend = std::make_unique<CameraBlend>(std::move(_blend), chosen, defaultBlend);
        return;
    }
    // Without a previous camera the blend starts from the last output as a fixed state.
    _blend = std::make_unique<CameraBlend>(previous, _output, chosen, defaultBlend);
}

void CameraBrain::Place(const CameraState& state) {
    _output = state;
    _placed = true;
    Transform* t = transform();
    t->SetPosition(state.position);
    t->SetRotation(state.rotation);
    if (Camera* camera = outputCamera()) camera->fieldOfView = state.fieldOfView;
    // Raised last, so handlers see the final position, rotation and field of view.
    onCameraPlaced.Raise();
}

}  // namespace engine
