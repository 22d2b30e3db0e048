#pragma once
// Push notifications, which this platform does not offer: an empty status and nothing to delete.
#include <string>

#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class PushNotificationManager : public BaseManager {
public:
    std::string GetStatus() const { return ""; }
    void DeleteNotification(const std::string& key) { (void)key; }
};

}  // namespace Velquin::GameUtils
