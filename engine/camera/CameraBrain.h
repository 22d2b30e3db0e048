#pragma once
// The brain on the real camera: after every frame's updates it picks the live virtual camera with
// the highest priority (among equals the most recently activated or re-prioritised one) and places
// the camera on it, blending over its default blend when the choice changes.
//
// The first choice cuts. A switch back to the camera a running blend comes from reverses that
// blend: it retraces the same path in the default time x the fraction already done. Any other
// switch starts a new blend from the current mixed state. With no live virtual camera the camera
// stays where it is. Blends run on game time unless ignoreTimeScale is set; the virtual cameras
// move on the fixed step with FixedUpdate (for targets moved by physics), else after the updates.
#include <memory>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class VirtualCamera;

enum class RigUpdateMethod { LateUpdate, FixedUpdate };

class CameraBrain : public Component {
public:
    CameraBrain() = default;
    // A clone starts without a choice or a blend.
    CameraBrain(const CameraBrain& other);
    ~CameraBrain() override;

    BlendDefinition defaultBlend;
    bool ignoreTimeScale = false;
    RigUpdateMethod updateMethod = RigUpdateMethod::LateUpdate;
    // Raised each time the brain has placed the camera (after every frame's updates), for what must
    // follow the camera within the same frame.
    Event<> onCameraPlaced;

    // The camera it drives: the Camera on its own object.
    Camera* outputCamera() const;
    // The camera chosen last, or null.
    VirtualCamera* activeVirtualCamera() const { return _active.get(); }
    bool isBlending() const { return _blend != nullptr; }
    // The running blend, or null.
    const CameraBlend* activeBlend() const { return _blend.get(); }
    // Where it placed the camera last.
    const CameraState& currentState() const { return _output; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraSystem;
    // One frame of the brain: advance the blend, choose, place the camera.
    void ManageRig(VirtualCamera* chosen, float gameDelta, float unscaledDelta);
    void SwitchTo(VirtualCamera* chosen);
    void Place(const CameraState& state);

    Ref<VirtualCamera> _active;
    std::unique_ptr<CameraBlend> _blend;
    CameraState _output;
    bool _placed = false;
};

}  // namespace engine
