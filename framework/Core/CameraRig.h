#pragma once
// What the camera rig offers the rooms below the game: the camera that renders the scene (screen
// points become rays through it) and short shakes. The rig implements it, so the boards and the
// fighters reach it through the registry entry CAM without the rig's own header.

namespace engine {
class Camera;
}

namespace Velquin {

class CameraRig {
public:
    virtual ~CameraRig() = default;

    // Null while the rig has no rendering camera.
    virtual engine::Camera* RenderingCamera() const = 0;
    // Shakes the view at `intensity` for `time` seconds.
    virtual void CamShake(float intensity, float time) = 0;

    // The rig registered as CAM, or null when there is none.
    static CameraRig* OfRegisteredCam();
};

}  // namespace Velquin
