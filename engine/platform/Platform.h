#pragma once
// The platform as one engine service: device and application information, the device's unique
// identifier, the system language, network reachability, the browser and the advertising identifier.
// The application configures it once at start-up with its data directory and its own description.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/net/Reachability.h"
#include "engine/platform/AdvertisingIdentifier.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

struct PlatformSettings {
    std::filesystem::path dataDirectory;  // empty: identifiers last for the run only
    ApplicationInfo application;
};

class Platform : public EngineSystem {
public:
    void Configure(PlatformSettings settings);

    // Read from the operating system on first use.
    const DeviceInfo& deviceInfo();
    // Made once and kept in the data directory.
    const std::string& deviceUniqueIdentifier();
    const ApplicationInfo& application() const { return _settings.application; }
    BuildKind buildKind() const { return _settings.application.buildKind; }
    // How the engine's HTTP clients hand over their answers (see HttpPacing): on frames for a run
    // stepped by fixed frames, as they come (the default) for a person's. Set before the clients
    // are made; the probe's follows at once.
    void SetHttpPacing(const HttpPacing& pacing);
    const HttpPacing& httpPacing() const { return _httpPacing; }
    // From the locale of the environment, read on first use; tests may set it.
    SystemLanguage systemLanguage();
    void SetSystemLanguage(SystemLanguage language) { _language = language; }

    Reachability& reachability() { return _reachability; }
    BrowserOpener& browser() { return _browser; }
    AdvertisingIdentifier& advertisingIdentifier() { return _advertising; }

    int order() const override { return SystemOrder::kPlatform; }
    void OnInput() override;

private:
    PlatformSettings _settings;
    HttpPacing _httpPacing;
    std::optional<DeviceInfo> _device;
    std::string _deviceId;
    std::optional<SystemLanguage> _language;
    Reachability _reachability;
    BrowserOpener _browser;
    AdvertisingIdentifier _advertising;
};

}  // namespace engine
