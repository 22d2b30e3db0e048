/*
 * Registers the FirebaseManager component, which adds no behaviour to BaseManager.
 */
#include "services/Social/FirebaseManager.h"

#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(FirebaseManager)

}  // namespace Velquin::GameUtils
