/*
 * Registers the label component and the names of its alignment values, beside the out-of-line
 * destructor that gets this registration linked.
 */
#include "engine/ui/Text.h"

#include "engine/resources/Registration.h"

namespace engine {

Text::~Text() = default;

// All nine anchors are paired with a name here, so a value added to TextAnchor needs its own pair.
VQ_REGISTER_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                 {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                 {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                 {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                 {TextAnchor::LowerRight, "LowerRight"})
VQ_REGISTER_COMPONENT(Text, base<Graphic>(), field(&Text::text, "text"), field(&Text::fontSize, "fontSize"),
                      field(&Text::alignment, "alignment"))

}  // namespace engine
