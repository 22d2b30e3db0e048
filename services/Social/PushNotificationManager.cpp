/*
 * Registers the PushNotificationManager component; its methods are defined in the header.
 */
#include "services/Social/PushNotificationManager.h"

#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(PushNotificationManager)

}  // namespace Velquin::GameUtils
