#pragma once
// The remote configuration and crash reporting service, which this platform does not use: a
// placeholder under the hub that does nothing.
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class FirebaseManager : public BaseManager {};

}  // namespace Velquin::GameUtils
