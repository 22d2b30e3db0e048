#pragma once
// A test scene with the service hub, its settings store and whichever managers a test adds, on the
// shipped content (sound clips, localisation tables), with the SDK stand-ins installed in the
// engine's host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "sdk/LocalSdks.h"
#include "sdk/SdkHost.h"
#include "tests/services/Hub/HubScene.h"
#include "tests/support/Frames.h"

namespace Velquin::GameUtils::test {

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
        : config(config) {
        engine.GetSystem<engine::AudioSystem>();
        HubSetup setup;
        setup.config = this->config;
        setup.content = ShippedContent();
        setup.seed = std::move(seed);
        setup.platform.application.version = "2.4.1";
        setup.platform.application.identifier = "com.velquin.test";
        setup.language = engine::SystemLanguage::English;
        setup.managers = [&](engine::Engine&, const HubObjects& made) {
            root = made.root;
            data = made.data;
            if (build) build(*this);
        };
        hub = BuildHub(engine, setup).hub;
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

    void Run(float seconds) { engine::test::StepFor(engine, seconds, kDt); }
    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    sdk::LocalSdks& sdks() { return sdk::LocalSdks::Install(engine); }
    engine::SilentAudioBackend& audio() { return *engine.GetSystem<engine::AudioSystem>().silentBackend(); }

    engine::Engine engine;
    std::shared_ptr<VQConfig> config;
    engine::GameObject* root = nullptr;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
};

}  // namespace Velquin::GameUtils::test
