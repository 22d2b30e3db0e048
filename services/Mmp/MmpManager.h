#pragma once
// The attribution hub: starts the enabled attribution managers, announces it with OnMmpsInit, and
// forwards attribution events to them.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"
#include "services/Mmp/MmpBaseManager.h"

namespace Velquin::GameUtils {

class MmpManager : public BaseManager {
public:
    // Raised once the enabled attribution managers have been initialised.
    engine::Event<> OnMmpsInit;

    // Activates and initialises each enabled attribution manager in order, then raises OnMmpsInit.
    void Init();
    void SendEvent(const std::string& eventName);

protected:
    // The enabled attribution managers.
    std::vector<engine::Ref<MmpBaseManager>> _mmps;
};

}  // namespace Velquin::GameUtils
