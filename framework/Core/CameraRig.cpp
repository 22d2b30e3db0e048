/*
 * Looks up the CAM entry and casts it to CameraRig.
 */
#include "framework/Core/CameraRig.h"

#include "framework/Core/VQBehaviour.h"

namespace Velquin {

CameraRig* CameraRig::OfRegisteredCam() {
    return VQBehaviour::EntryAs<CameraRig>(VQBehaviour::CAM);
}

}  // namespace Velquin
