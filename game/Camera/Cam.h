#pragma once
// The camera rig of the game, registered as CAM: the rendering camera, the virtual camera framing
// the merge boards and the one following the player. It zeroes the player camera's follow damping
// at home and restores the authored damping for a fight, and runs short shakes through the player
// camera's noise.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/CameraRig.h"
#include "framework/Core/GameStateEvents.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class Cam : public VQBehaviour, public CameraRig {
public:
    // The rendering camera; world-space canvases use it.
    engine::Ref<engine::Camera> vqCamera;
    // Frames the merge boards; its priority is authored.
    engine::Ref<engine::VirtualCamera> vcamMergeGrid;
    // Follows the player; the game sets its priority (20 in a fight, 5 otherwise).
    engine::Ref<engine::VirtualCamera> vcamPlayer;

    engine::Camera* RenderingCamera() const override { return vqCamera.get(); }
    // Shakes the player camera at `intensity` for `time` seconds, then stops at once. A new shake
    // restarts the timer with its own values.
    void CamShake(float intensity, float time) override;
    // The player camera's follow damping per axis; nothing without a follow body.
    void SetDamping(engine::Vector3 damping);
    // Playing restores the authored damping, Home zeroes it; other states change nothing.
    void OnStateChange(GameStates state);

    engine::Vector3 baseDamping() const { return _baseDamping; }
    float shakeTimer() const { return _shakeTimer; }
    float shakeTimerTotal() const { return _shakeTimerTotal; }
    float startingIntensity() const { return _startingIntensity; }

protected:
    // Registers as CAM and follows the game's state; GAME must be registered first.
    void Awake() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(Cam)

    engine::Vector3 _baseDamping;
    engine::Ref<engine::FollowBody> _framingTransposer;
    float _shakeTimer = 0.0f;
    float _shakeTimerTotal = 0.0f;
    float _startingIntensity = 0.0f;
    engine::Ref<engine::CameraNoise> _vcamNoise;
    // Every hit shakes: a missing noise component is reported once, not on every hit.
    bool _reportedNoNoise = false;
};

}  // namespace Velquin
