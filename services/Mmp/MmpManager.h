#pragma once
// The attribution hub: starts the enabled attribution managers, announces it with OnMmpsInit, and
// forwards attribution events and consent to them.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"
#include "services/Mmp/MmpBaseManager.h"

namespace Velquin::GameUtils {

class AdjustManager;
class TenjinManager;

class MmpManager : public BaseManager {
public:
    // Raised once the enabled attribution managers have been initialised.
    engine::Event<> OnMmpsInit;
    // Assigned in the scene; their objects stay inactive until Init.
    engine::Ref<AdjustManager> adjustManager;
    engine::Ref<TenjinManager> tenjinManager;

    // Activates and initialises each enabled attribution manager in order, then raises OnMmpsInit.
    void Init();
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);

protected:
    // Enables the attribution managers the configuration switches on.
    void Awake() override;

    // The enabled attribution managers.
    std::vector<engine::Ref<MmpBaseManager>> _mmps;
};

}  // namespace Velquin::GameUtils
