#pragma once
// Base of the attribution managers: each starts one attribution SDK and forwards events and consent
// to it. The base does nothing.
#include <string>

#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& eventName) { (void)eventName; }
    virtual void SetConsent(bool consent) { (void)consent; }
};

}  // namespace Velquin::GameUtils
