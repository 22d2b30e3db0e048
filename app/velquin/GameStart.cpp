#include "app/velquin/GameStart.h"

#include <filesystem>
#include <string>

#include "app/velquin/RecordHeader.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/EventSystem.h"
#include "game/Camera/FightFraming.h"
#include "game/ExecutionOrderTable.h"
#include "sdk/LocalSdks.h"

namespace velquin {
namespace {

void SetUpPlatformAndStore(engine::Engine& engine, const Options& options) {
    engine::PlatformSettings platform;
    platform.application.identifier = "com.velquin.game";
    platform.application.version = VQ_APP_VERSION;
    platform.application.productName = "Velquin";
    if (options.memoryStore) {
        // The engine's store starts in memory; no folder is made or read.
        engine.GetSystem<engine::Platform>().Configure(platform);
        return;
    }
    const auto dataDir = engine::DataDirectory::Resolve(options.dataDir);
    // Without a writable folder the store runs in memory and identifiers last for the run: the game
    // still starts.
    const bool writable = engine::DataDirectory::Prepare(dataDir);
    if (writable) engine.GetSystem<engine::PersistentStore>().Open(engine::DataDirectory::StoreFile(dataDir));
    if (writable) platform.dataDirectory = dataDir;
    engine.GetSystem<engine::Platform>().Configure(platform);
}

bool SetUpContent(engine::Engine& engine, const Options& options) {
    auto& store = engine.GetSystem<engine::ResourceStore>();
    std::filesystem::path root = options.contentDir.empty() ? engine::ResourceStore::FindDefaultContentRoot()
                                                            : std::filesystem::path(options.contentDir);
    if (root.empty() || !std::filesystem::is_directory(root)) {
        engine::Log::Error("velquin: no content folder found" +
                           (root.empty() ? std::string() : " at " + root.string()));
        return false;
    }
    store.SetContentRoot(root);
    for (const std::string& overlay : options.overlays) store.AddOverlay(overlay);
    store.ShareDocuments(options.documents);
    return true;
}

}  // namespace

bool LoadRunScript(Options& o, engine::InputScript& script, bool takeLength) {
    RecordHeader header;
    engine::InputScriptParseResult parsed = engine::InputScript::LoadFile(o.scriptFile, header.Reader());
    if (!parsed.failure.empty()) {
        engine::Log::Error("velquin: " + parsed.failure);
        return false;
    }
    for (const std::string& error : parsed.errors)
        engine::Log::Error("velquin: " + o.scriptFile + ": " + error);
    if (header.refused()) {
        engine::Log::Error("velquin: " + o.scriptFile +
                           ": the record's header is refused, so it is not replayed");
        return false;
    }
    if (!parsed.ok() && parsed.script.events().empty()) return false;
    script = std::move(parsed.script);
    if (header.seed && !o.seedGiven) {
        o.seed = *header.seed;
        o.seedGiven = true;
    }
    if (header.dt && !o.dtGiven) o.dt = *header.dt;
    if (takeLength && !o.framesGiven) {
        const int64_t last = script.events().empty() ? 1 : script.events().back().frame;
        o.frames = header.frames ? *header.frames : last;
    }
    if (header.freshSave && o.dataDir.empty()) o.memoryStore = true;
    return true;
}

uint64_t SeedRandom(engine::Engine& engine, const Options& options) {
    const uint64_t seed = options.seedGiven ? options.seed : engine::Random::EntropySeed();
    engine.random().Seed(seed);
    engine::Log::Info("velquin: random seed " + std::to_string(seed));
    return seed;
}

bool StartGame(engine::Engine& engine, const Options& options) {
    SeedRandom(engine, options);
    Velquin::ApplyExecutionOrder(engine.executionOrder());
    SetUpPlatformAndStore(engine, options);
    // A headless run is stepped by fixed frames: the answers of the games host, the probe and the
    // videos reach it on the frame after their request, so neither the machine's load nor the
    // network's speed can change what it plays.
    if (options.headless) {
        engine::HttpPacing onFrames;
        onFrames.frames = 1;
        engine.GetSystem<engine::Platform>().SetHttpPacing(onFrames);
    }
    if (!SetUpContent(engine, options)) return false;
    // The input system latches a frame before the interface's event system reads it.
    engine.GetSystem<engine::Input>();
    engine.GetSystem<engine::EventSystem>();
    // No real SDK runs here: the services talk to the local stand-ins.
    sdk::LocalSdks::Install(engine);

    auto scene = engine.GetSystem<engine::ResourceStore>().Load<engine::SceneAsset>(options.scene);
    if (!scene) {
        engine::Log::Error("velquin: the scene " + options.scene + " cannot be loaded");
        return false;
    }
    scene->Load(engine);
    // No picture is drawn of a headless run: the fight camera keeps its framing, which the stick
    // is read in, but the scenery in front of the fighters needs no fading.
    if (options.headless)
        for (Velquin::FightFraming* framing : engine.FindObjectsOfType<Velquin::FightFraming>(true))
            framing->fadeScenery = false;
    return true;
}

}  // namespace velquin
