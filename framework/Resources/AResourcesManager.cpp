/*
 * The non-template half of the loader: it reaches the engine's store, carries out the deferred
 * release and filters the load log.
 */
#include "framework/Resources/AResourcesManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "framework/Resources/ResourceLoadLog.h"

namespace Velquin {

engine::ResourceStore& AResourcesManager::Store() const {
    return engine()->GetSystem<engine::ResourceStore>();
}

void AResourcesManager::Update() {
    if (!_needUnload) return;
    // Cleared before the unload, so a request raised while it runs is kept for a later Update.
    _needUnload = false;
    Store().UnloadUnused();
}

void AResourcesManager::DebugLog(const std::string& message) const {
    const ResourceLoadLog* hub = EntryAs<ResourceLoadLog>(VQMANAGER);
    if (!hub || !hub->LogsResourceLoads()) return;
    engine::Log::Info("[GameUtils - Ressource Loader] " + message);
}

std::string AResourcesManager::ShortName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // On failure the mangled name is used as it is; free accepts the null pointer.
    std::string full = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Velquin
