#pragma once
// The publisher's cross-promotion box.
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class Ads : public BaseManager {};

}  // namespace Velquin::GameUtils
