#pragma once
// What the game asks of the social SDK: start it with an initialised callback and a visibility
// callback (whether the game is shown, false while the SDK covers it), report app activation, and
// log app events. Callbacks arrive on the main thread.
#include <functional>
#include <string>

#include "sdk/common/Sdk.h"

namespace sdk {

class SocialSdk : public Sdk {
public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool gameShown)>;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitialized, VisibilityCallback onVisibilityChanged) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& eventName) = 0;
};

}  // namespace sdk
