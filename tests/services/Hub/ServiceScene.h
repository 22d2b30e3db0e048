#pragma once
// A test scene holding the service hub and its managers, on a store file that outlives the scene so
// that several scenes in a row play several launches.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PersistentStore.h"
#include "sdk/LocalSdks.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/RateManager.h"
#include "services/Sound/SoundManager.h"
#include "tests/services/Hub/HubScene.h"
#include "tests/support/Frames.h"

namespace Velquin::GameUtils::test {

// An attribution manager that records what it is asked.
struct RecordingMmp : MmpBaseManager {
    int inits = 0;
    std::vector<std::string> events;
    void Init() override { ++inits; }
    void SendEvent(const std::string& eventName) override { events.push_back(eventName); }
};

// The attribution hub with one recording attribution manager enabled.
struct TestMmpManager : MmpManager {
    engine::Ref<RecordingMmp> recorder;

protected:
    void Awake() override {
        MmpManager::Awake();
        _mmps.push_back(recorder);
    }
};

struct RecordingSound : SoundManager {
    int pauses = 0;
    int resumes = 0;
    bool paused() const { return pauses > resumes; }
    void PauseMusic() override { ++pauses; }
    void UnPauseMusic() override { ++resumes; }
};

struct TestRate : RateManager {
    bool onScreen = false;
    bool IsShow() override { return onScreen; }
};

struct TestGdpr : GdprManager {
    bool open() const { return static_cast<bool>(_action); }
    void Close() {
        auto action = std::exchange(_action, nullptr);
        if (action) action();
    }
};
}  // namespace Velquin::GameUtils::test

namespace Velquin::GameUtils::test {

// A configuration with the three ad formats of the local ad network.
inline std::shared_ptr<VQConfig> AdsConfig() {
    auto config = std::make_shared<VQConfig>();
    config->AndroidInterstitial = "test-interstitial";
    config->AndroidRewarded = "test-rewarded";
    config->AndroidBanner = "test-banner";
    config->AdsSdkKey = "test-sdk-key";
    config->DataPrivacyUrl = "https://privacy.test/policy";
    return config;
}

inline sdk::LocalAdSettings FastAds() {
    sdk::LocalAdSettings s;
    s.initDelay = 0.1;
    s.loadDelay = 0.1;
    s.interstitialRunTime = 1.0;
    s.rewardedRunTime = 2.0;
    s.bannerRefreshInterval = 1000.0;
    return s;
}

struct SceneSetup {
    std::filesystem::path storeFile;  // empty: an in-memory store
    std::shared_ptr<VQConfig> config = AdsConfig();
    sdk::LocalAdSettings ads = FastAds();
    // Runs on the store before the scene is made (what earlier launches left).
    std::function<void(engine::KeyValueStore&)> seed;
    bool applyExecutionOrder = true;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    engine::BuildKind buildKind = engine::BuildKind::Developer;
    // Field values authored on the ads manager in the scene, before anything starts.
    std::function<void(AdsManager&)> authorAds;
    // Adds more managers under the hub's object before the hub's own component is made.
    std::function<void(engine::Engine&, engine::GameObject* hubRoot)> addManagers;
};

class ServiceScene {
public:
    explicit ServiceScene(SceneSetup setup = {}) {
        HubSetup hubSetup;
        hubSetup.config = setup.config;
        hubSetup.storeFile = setup.storeFile;
        hubSetup.seed = setup.seed;
        hubSetup.platform.application.buildKind = setup.buildKind;
        hubSetup.language = setup.language;
        hubSetup.browserCalls = &browserCalls;
        hubSetup.executionOrder = setup.applyExecutionOrder;
        hubSetup.dataFirst = false;
        hubSetup.beforeHub = [&](engine::Engine& e) {
            // The table goes by exact type: the test's attribution hub takes the real one's place.
            if (setup.applyExecutionOrder) e.executionOrder().Set<TestMmpManager>(-980);
            mediation = &sdk::LocalSdks::Install(e).localAdMediation();
            mediation->SetSettings(setup.ads);
        };
        hubSetup.managers = [&](engine::Engine&, const HubObjects& made) {
            root = made.root;
            Build(setup.addManagers);
            if (setup.authorAds) setup.authorAds(*ads);
        };
        hub = BuildHub(engine, hubSetup).hub;
    }

    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    void Run(float seconds) { engine::test::StepFor(engine, seconds, kDt); }
    // Runs until the ad network has started and the first ads have loaded.
    void StartAds() { Run(0.5f); }

    engine::Engine engine;
    // The ad network stand-in installed in the engine's host.
    sdk::LocalAdMediation* mediation = nullptr;
    // What the browser was asked to open.
    std::vector<std::vector<std::string>> browserCalls;
    engine::GameObject* root = nullptr;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
    TestMmpManager* mmp = nullptr;
    RecordingMmp* attribution = nullptr;
    RecordingSound* sound = nullptr;
    TestRate* rate = nullptr;
    TestGdpr* gdpr = nullptr;
    AnalyticsManager* analytics = nullptr;
    AdsManager* ads = nullptr;
    engine::Image* cover = nullptr;
    engine::Image* bannerArea = nullptr;

private:
    // Managers are made before the hub's own component, so only the execution order puts the hub first.
    void Build(const std::function<void(engine::Engine&, engine::GameObject*)>& addManagers) {
        auto child = [&](const char* name) { return engine.CreateGameObject(name, root); };
        ads = child("Ads")->AddComponent<AdsManager>();
        cover = child("Cover")->AddComponent<engine::Image>();
        bannerArea = child("BannerArea")->AddComponent<engine::Image>();
        ads->iInterstitial = cover;
        ads->iBanner = bannerArea;
        data = child("Data")->AddComponent<VQDataManager>();
        engine::GameObject* mmpObject = child("Mmp");
        mmp = mmpObject->AddComponent<TestMmpManager>();
        engine::GameObject* recorderObject = engine.CreateGameObject("Tenjin", mmpObject);
        recorderObject->SetActive(false);
        attribution = recorderObject->AddComponent<RecordingMmp>();
        mmp->recorder = attribution;
        sound = child("Sound")->AddComponent<RecordingSound>();
        rate = child("Rate")->AddComponent<TestRate>();
        gdpr = child("Gdpr")->AddComponent<TestGdpr>();
        analytics = child("Analytics")->AddComponent<AnalyticsManager>();
        if (addManagers) addManagers(engine, root);
    }
};

}  // namespace Velquin::GameUtils::test
