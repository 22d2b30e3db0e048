#pragma once
// The one way tests put the service hub in a scene: a set-up record says what the engine gets
// (content, store, platform, SDK stand-ins, creation order) and which managers go under the hub, and
// BuildHub makes them in one creation batch, the hub's own component last so that its managers exist
// when it gathers them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PersistentStore.h"
#include "game/ExecutionOrderTable.h"
#include "sdk/LocalSdks.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "tests/services/Analytics/ApiTestSupport.h"

namespace Velquin::GameUtils::test {

// The frame the service scenes step by.
inline constexpr float kDt = 0.02f;

struct HubObjects {
    engine::GameObject* root = nullptr;  // "VQManager"
    VQManager* hub = nullptr;            // made last
    VQDataManager* data = nullptr;       // null without `dataFirst`
};

struct HubSetup {
    std::shared_ptr<VQConfig> config = std::make_shared<VQConfig>();
    // The content root (empty: the store's own) and the overlays over it.
    std::filesystem::path content;
    std::vector<std::filesystem::path> overlays;
    std::filesystem::path storeFile;  // empty: a store in memory
    // Runs on the store before the scene is made (what earlier launches left).
    std::function<void(engine::KeyValueStore&)> seed;
    engine::PlatformSettings platform;
    std::optional<engine::SystemLanguage> language;  // none: the platform's own
    std::optional<uint64_t> randomSeed;
    // Records what the browser is asked to open instead of opening it.
    std::vector<std::vector<std::string>>* browserCalls = nullptr;
    bool localSdks = true;
    bool executionOrder = true;
    // A settings store "Data", made first under the hub.
    bool dataFirst = true;
    // Objects of the same scene made before the hub's (their creation steps may come first).
    std::function<void(engine::Engine&)> beforeHub;
    // Managers made under the hub's object, after the settings store and before the hub's component.
    std::function<void(engine::Engine&, const HubObjects&)> managers;
};

inline HubObjects BuildHub(engine::Engine& engine, const HubSetup& setup) {
    auto& resources = engine.GetSystem<engine::ResourceStore>();
    if (!setup.content.empty()) resources.SetContentRoot(setup.content);
    for (const auto& overlay : setup.overlays) resources.AddOverlay(overlay);
    auto& store = engine.GetSystem<engine::PersistentStore>();
    if (!setup.storeFile.empty()) store.Open(setup.storeFile);
    if (setup.seed) setup.seed(store.store());
    auto& platform = engine.GetSystem<engine::Platform>();
    platform.Configure(setup.platform);
    if (setup.language) platform.SetSystemLanguage(*setup.language);
    if (auto* calls = setup.browserCalls)
        platform.browser().SetLauncher([calls](const std::vector<std::string>& argv) {
            calls->push_back(argv);
            return true;
        });
    if (setup.randomSeed) engine.random().Seed(*setup.randomSeed);
    if (setup.localSdks) sdk::LocalSdks::Install(engine);
    if (setup.executionOrder) Velquin::ApplyExecutionOrder(engine.executionOrder());
    HubObjects made;
    engine.CreateInBatch([&] {
        if (setup.beforeHub) setup.beforeHub(engine);
        made.root = engine.CreateGameObject("VQManager");
        if (setup.dataFirst)
            made.data = engine.CreateGameObject("Data", made.root)->AddComponent<VQDataManager>();
        if (setup.managers) setup.managers(engine, made);
        made.hub = made.root->AddComponent<VQManager>();
        made.hub->vqConfig = setup.config;
    });
    return made;
}

}  // namespace Velquin::GameUtils::test
