#pragma once
// A virtual camera: a place the real camera can be driven from. Each frame it works out its state
// from its own transform, its follow body (FollowBody on the same object) and look-at target, then
// adds its noise (CameraNoise on the same object). A brain (CameraBrain) on the real camera picks
// the live virtual camera with the highest priority, the most recently activated or re-prioritised
// one among equals, and blends between them. Live means active and enabled.
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/RegistrationAccess.h"

namespace engine {

class CameraNoise;
class FollowBody;

class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    // A clone starts without a computed state and gets its own activation order.
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    // What the follow body tracks; empty: the camera stays where its transform is.
    Ref<Transform> follow;
    // What the camera turns to face; empty: the camera keeps its transform's rotation.
    Ref<Transform> lookAt;
    // Vertical field of view in degrees, handed to the real camera.
    float fieldOfView = 60.0f;

    int priority() const { return _priority; }
    // A change of priority counts as a fresh activation among cameras of equal priority.
    void SetPriority(int priority);
    bool isLive() const { return isActiveAndEnabled(); }
    // Larger for the camera activated or re-prioritised later.
    uint64_t activationOrder() const { return _activationOrder; }

    // The state of the last update, noise included.
    const CameraState& state() const { return _state; }
    FollowBody* body() const;
    CameraNoise* noise() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VQ_REGISTRATION_ACCESS(VirtualCamera)
    friend class VirtualCameraSystem;
    // Body and aim: moves the camera's own transform.
    void UpdatePlacement(float dt);
    // Noise on top of the placement, into the state.
    void UpdateNoise(float dt);

    int _priority = 10;
    uint64_t _activationOrder = 0;
    CameraState _placement;
    CameraState _state;
    // The follow body has placed the camera since it was enabled (later placements are damped).
    bool _placed = false;
};

}  // namespace engine
