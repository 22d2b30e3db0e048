/*
 * Registers itself as the shared camera in Awake, then drives two effects on the player camera:
 * follow damping switched by game state, and a timed noise shake. Awake caches the follow body and
 * its authored damping, which a later Playing state puts back. CamShake raises the noise gain and
 * starts a countdown that Update ends by zeroing the gain.
 */
#include "game/Camera/Cam.h"
#include "engine/resources/Registration.h"

#include "engine/core/Engine.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Cam, field(&Cam::vqCamera, "vqCamera"), field(&Cam::vcamMergeGrid, "vcamMergeGrid"),
                      field(&Cam::vcamPlayer, "vcamPlayer"))

Cam* VQBehaviour::cam() const {
    return CAM.get();
}
void VQBehaviour::SetCam(Cam* c) {
    CAM = c;
}

void Cam::Awake() {
    VQBehaviour::Awake();
    SetCam(this);
    if (GameStateEvents* game = GameStateEvents::OfRegisteredGame())
        game->onStateChange.Subscribe(*this, [this](GameStates state) { OnStateChange(state); });
    else
        DebugLogWarning("Cam : no game registered, the follow damping stays as authored", this);
    if (engine::VirtualCamera* player = vcamPlayer.get()) _framingTransposer = player->body();
    if (const engine::FollowBody* body = _framingTransposer.get()) _baseDamping = body->damping;
}

void Cam::Update() {
    if (_shakeTimer <= 0.0f) return;
    _shakeTimer -= engine()->time().deltaTime();
    // Only the frame that takes the timer to zero or below passes, so the gain is cleared once:
    // 0.02 left minus a 0.03 frame gives -0.01.
    if (_shakeTimer > 0.0f) return;
    if (engine::CameraNoise* noise = _vcamNoise.get()) noise->amplitudeGain = 0.0f;
}

void Cam::CamShake(float intensity, float time) {
    // Looked up at the first shake and kept; while none is found, each shake looks again.
    if (!_vcamNoise) {
        if (engine::VirtualCamera* player = vcamPlayer.get()) _vcamNoise = player->noise();
    }
    if (engine::CameraNoise* noise = _vcamNoise.get()) {
        noise->amplitudeGain = intensity;
    } else if (!_reportedNoNoise) {
        _reportedNoNoise = true;
        DebugLogError("Cam : vcamPlayer has no noise component to shake", this);
    }
    _shakeTimerTotal = time;
    _startingIntensity = intensity;
    _shakeTimer = time;
}

void Cam::SetDamping(engine::Vector3 damping) {
    if (engine::FollowBody* body = _framingTransposer.get()) body->damping = damping;
}

void Cam::OnStateChange(GameStates state) {
    if (state == GameStates::Playing) SetDamping(_baseDamping);
    if (state == GameStates::Home) SetDamping(engine::Vector3::zero());
}

}  // namespace Velquin
