#pragma once
// What the game asks of the first attribution SDK: start it once with its configuration, and report
// in-app events by token.
#include <string>

#include "sdk/attribution/AdjustConfig.h"
#include "sdk/common/Sdk.h"

namespace sdk {

class AdjustSdk : public Sdk {
public:
    virtual void Start(const AdjustConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace sdk
