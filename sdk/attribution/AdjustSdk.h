#pragma once
// What the game asks of the first attribution SDK: start it once with its configuration, and report
// in-app events by token.
#include <string>

#include "sdk/attribution/AdjustConfig.h"

namespace sdk {

class AdjustSdk {
public:
    virtual ~AdjustSdk() = default;

    virtual void Start(const AdjustConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace sdk
