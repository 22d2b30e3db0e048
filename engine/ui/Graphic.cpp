/*
 * Registers the colour and ray cast flag shared by widgets deriving from Graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/resources/Registration.h"

namespace engine {

Graphic::~Graphic() = default;

VQ_REGISTER_COMPONENT(Graphic, field(&Graphic::color, "color"),
                      field(&Graphic::raycastTarget, "raycastTarget"))

}  // namespace engine
