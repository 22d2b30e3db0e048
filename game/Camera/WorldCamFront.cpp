/*
 * Awake passes the rig's camera to the canvas and turns the object at once; after that FaceCamera
 * runs from Update and from the camera brain's placement event. FaceCamera reads the camera from
 * the canvas each time, so the canvas holds the only link.
 */
#include "game/Camera/WorldCamFront.h"
#include "engine/resources/Registration.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/Camera/Cam.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(WorldCamFront)

void WorldCamFront::Awake() {
    VQBehaviour::Awake();
    engine::Canvas* canvas = gameObject()->GetComponent<engine::Canvas>();
    const Cam* rig = CAM.get();
    if (!canvas || !rig) {
        DebugLogError("WorldCamFront : needs a canvas on its object and the Cam registered first", this);
        return;
    }
    canvas->worldCamera = rig->vqCamera;
    FaceCamera();
    engine::Camera* camera = canvas->worldCamera.get();
    if (!camera) return;
    // Without a brain the label still turns, by Update alone.
    if (engine::CameraBrain* brain = camera->gameObject()->GetComponent<engine::CameraBrain>())
        brain->onCameraPlaced.Subscribe(*this, [this] {
            // The subscription does not follow the enabled state, so a disabled label has to be
            // filtered out here.
            if (isActiveAndEnabled()) FaceCamera();
        });
}

void WorldCamFront::Update() {
    FaceCamera();
}

void WorldCamFront::FaceCamera() {
    const engine::Canvas* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    // Taking over the rotation keeps the canvas parallel to the view plane, instead of aiming it
    // at the camera's position.
    if (const engine::Camera* camera = canvas->worldCamera.get())
        transform()->SetRotation(camera->transform()->rotation());
}

}  // namespace Velquin
