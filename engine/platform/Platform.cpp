/*
 * Answers questions about the device and system from values fetched on first use and then cached,
 * and moves the browser, reachability and advertising parts forward in each OnInput. Configure
 * sets the data directory that both identifiers depend on.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/DeviceInfoReader.h"
#include "engine/platform/SystemLocale.h"
#include "engine/storage/DataDirectory.h"

namespace engine {

void Platform::Configure(PlatformSettings settings) {
    _settings = std::move(settings);
    // Drops the identifier cached for the former directory, so the next request loads or makes one
    // for the new directory. A reference returned earlier points at this same string and turns
    // empty.
    _deviceId.clear();
    _advertising.SetDataDirectory(_settings.dataDirectory);
}

void Platform::SetHttpPacing(const HttpPacing& pacing) {
    _httpPacing = pacing;
    _reachability.SetPacing(pacing);
}

const DeviceInfo& Platform::deviceInfo() {
    if (!_device) _device = DeviceInfoReader::Read();
    return *_device;
}

const std::string& Platform::deviceUniqueIdentifier() {
    if (!_deviceId.empty()) return _deviceId;
    if (_settings.dataDirectory.empty()) {
        Log::Warning("[Platform] no data directory: the device identifier lasts for this run only");
        _deviceId = DeviceIdentifier::Generate();
        return _deviceId;
    }
    DataDirectory::Prepare(_settings.dataDirectory);
    _deviceId = DeviceIdentifier::LoadOrCreate(_settings.dataDirectory);
    return _deviceId;
}

SystemLanguage Platform::systemLanguage() {
    if (!_language) _language = SystemLocale::FromSystem();
    return *_language;
}

void Platform::OnInput() {
    _browser.ReapFinished();
    _reachability.Update(engine().time().unscaledDeltaTime());
    // The answer delay is counted in real seconds, hence the unscaled frame time.
    _advertising.Update(engine().time().unscaledDeltaTime());
}

}  // namespace engine
