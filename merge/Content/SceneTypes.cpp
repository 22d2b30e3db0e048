// Document names for the engine and framework components the merge board's scenes place: the camera
// the cursor projects through and the game store the boards save into.
#include "engine/camera/Camera.h"
#include "engine/resources/Registration.h"
#include "framework/Data/DataManager.h"

namespace engine {

VQ_REGISTER_COMPONENT(Camera, field(&Camera::fieldOfView, "fieldOfView"),
                      field(&Camera::nearClipPlane, "nearClipPlane"),
                      field(&Camera::farClipPlane, "farClipPlane"),
                      field(&Camera::orthographic, "orthographic"),
                      field(&Camera::orthographicSize, "orthographicSize"), field(&Camera::depth, "depth"))

}  // namespace engine

namespace Velquin {

VQ_REGISTER_COMPONENT(DataManager)

}  // namespace Velquin
