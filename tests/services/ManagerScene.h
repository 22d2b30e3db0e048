#pragma once
// A test scene with the service hub, its settings store and whichever managers a test adds, on the
// shipped content (sound clips, localisation tables), with the SDK stand-ins installed in the engine's host.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PersistentStore.h"
#include "game/ExecutionOrderTable.h"
#include "sdk/LocalSdks.h"
#include "sdk/SdkHost.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace managertest {

using namespace Velquin::GameUtils;

inline constexpr float kDt = 0.02f;

// Every feature offered, no ad unit (so no ad network and no attribution start-up by itself).
inline std::shared_ptr<VQConfig> OfferedConfig() {
    auto config = std::make_shared<VQConfig>();
    config->SoundEffect = true;
    config->SoundMusic = true;
    config->Vibration = true;
    return config;
}

class ManagerScene {
public:
    using Build = std::function<void(ManagerScene&)>;

    // `build` adds managers under the hub (see Add) before the creation steps run.
    explicit ManagerScene(Build build = {}, std::shared_ptr<VQConfig> config = OfferedConfig(),
                          std::function<void(engine::KeyValueStore&)> seed = {})
        : config(std::move(config)) {
        sdk::LocalSdks::Install(engine);
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(std::filesystem::path(VQ_SOURCE_DIR) /
                                                                 "content" / "Resources");
        engine.GetSystem<engine::AudioSystem>();
        if (seed) seed(store());
        auto& platform = engine.GetSystem<engine::Platform>();
        engine::PlatformSettings settings;
        settings.application.version = "2.4.1";
        settings.application.identifier = "com.velquin.test";
        platform.Configure(settings);
        platform.SetSystemLanguage(engine::SystemLanguage::English);
        Velquin::ApplyExecutionOrder(engine.executionOrder());
        engine.CreateInBatch([&] {
            root = engine.CreateGameObject("VQManager");
            data = Add<VQDataManager>("Data");
            if (build) build(*this);
            hub = root->AddComponent<VQManager>();
            hub->vqConfig = this->config;
        });
        // A second live scene's hub would destroy itself with every manager under it.
        if (VQManager::instance.get() != hub) ADD_FAILURE() << "another scene's hub is still alive";
    }

    // A manager on a new child object of `parent` (the hub by default).
    template <class T>
    T* Add(const char* name, bool active = true, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine.CreateGameObject(name, parent ? parent : root);
        object->SetActive(active);
        return object->AddComponent<T>();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) engine.Step(kDt);
    }
    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    sdk::LocalSdks& sdks() { return sdk::LocalSdks::Install(engine); }
    engine::SilentAudioBackend& audio() { return *engine.GetSystem<engine::AudioSystem>().silentBackend(); }

    engine::Engine engine;
    std::shared_ptr<VQConfig> config;
    engine::GameObject* root = nullptr;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
};

}  // namespace managertest
