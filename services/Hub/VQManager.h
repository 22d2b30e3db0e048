#pragma once
// The service hub: root of the publisher's service layer. The first hub created wins and survives
// scene reloads; a later one destroys itself with its managers.
#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class VQManager : public BaseManager {
public:
    static engine::Ref<VQManager> instance;

protected:
    void Awake() override;
};

}  // namespace Velquin::GameUtils
