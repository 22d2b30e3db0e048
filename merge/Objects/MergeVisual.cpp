/*
 * Registers a tier's look, its sprite and size, as a component.
 */
#include "merge/Objects/MergeVisual.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeVisual, field(&MergeVisual::sprite, "sprite"), field(&MergeVisual::size, "size"))

}  // namespace Velquin
