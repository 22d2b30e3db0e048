#pragma once
// A test scene with the service hub, its settings store and the localisation manager with its table
// loader, reading tables from a content root of the test's choice.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/Text.h"
#include "services/I18n/I18nElement.h"
#include "services/I18n/I18nManager.h"
#include "services/I18n/I18nResourcesManager.h"
#include "tests/services/Hub/HubScene.h"

namespace Velquin::GameUtils::test {

struct I18nSetup {
    std::filesystem::path content = ShippedContent();
    engine::SystemLanguage system = engine::SystemLanguage::English;
    // Runs on the store before the scene is made (what earlier launches left).
    std::function<void(engine::KeyValueStore&)> seed;
    // Makes objects of the same scene before the hub's (their creation steps may come first).
    std::function<void(engine::Engine&)> beforeHub;
};

class I18nScene {
public:
    explicit I18nScene(I18nSetup setup = {}) {
        HubSetup hubSetup;
        hubSetup.content = setup.content;
        hubSetup.seed = setup.seed;
        hubSetup.language = setup.system;
        hubSetup.localSdks = false;
        hubSetup.beforeHub = setup.beforeHub;
        hubSetup.managers = [this](engine::Engine&, const HubObjects& made) {
            data = made.data;
            engine::GameObject* i18nObject = engine.CreateGameObject("I18n", made.root);
            i18n = i18nObject->AddComponent<I18nManager>();
            loader =
                engine.CreateGameObject("I18nResources", i18nObject)->AddComponent<I18nResourcesManager>();
            i18n->i18NResourcesManager = loader;
            menu = engine.CreateGameObject("Menu");
        };
        hub = BuildHub(engine, hubSetup).hub;
    }

    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    // A label under the menu object authored with `text`, made during play.
    engine::Text* AddLabel(const std::string& text) {
        engine::GameObject* object = engine.CreateGameObject("Label", menu);
        auto* label = object->AddComponent<engine::Text>();
        label->text = text;
        object->AddComponent<I18nElement>();
        return label;
    }

    engine::Engine engine;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
    I18nManager* i18n = nullptr;
    I18nResourcesManager* loader = nullptr;
    engine::GameObject* menu = nullptr;
};

}  // namespace Velquin::GameUtils::test
