/*
 * Registers the light's three editable fields as a component and takes its direction from the
 * transform at each call, storing none.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Light, field(&Light::color, "color"), field(&Light::intensity, "intensity"),
                      field(&Light::ambient, "ambient"))

Light::~Light() = default;

Vector3 Light::direction() const {
    return transform()->forward();
}

}  // namespace engine
