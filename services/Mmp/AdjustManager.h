#pragma once
// Starts the first attribution SDK with the configured application token. Milestone events and
// consent are not forwarded to it.
#include "services/Mmp/MmpBaseManager.h"

namespace sdk {
class AdjustSdk;
}

namespace Velquin::GameUtils {

class AdjustManager : public MmpBaseManager {
public:
    void Init() override;

private:
    sdk::AdjustSdk* Sdk() const;
};

}  // namespace Velquin::GameUtils
