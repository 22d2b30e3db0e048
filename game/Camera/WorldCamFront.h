#pragma once
// Keeps the world-space canvas on its object facing the rig's camera: at creation it gives the
// canvas CAM's camera, then copies that camera's world rotation every frame (and again each time
// the rig has placed the camera, so the label never lags a turning camera).
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Canvas;
}

namespace Velquin {

class WorldCamFront : public VQBehaviour {
protected:
    // CAM must be registered first.
    void Awake() override;
    void Update() override;

private:
    void FaceCamera();
};

}  // namespace Velquin
