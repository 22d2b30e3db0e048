#include "app/velquin/HeadlessRunner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PersistentStore.h"

namespace velquin {

int RunHeadless(const Options& options) {
    engine::Engine engine;
    if (options.seedGiven) engine.random().Seed(options.seed);
    const auto dataDir = engine::DataDirectory::Resolve(options.dataDir);
    if (engine::DataDirectory::Prepare(dataDir))
        engine.GetSystem<engine::PersistentStore>().Open(engine::DataDirectory::StoreFile(dataDir));
    engine.LoadScene([](engine::Engine&) {});
    engine.RunFrames(options.frames, options.dt);
    engine.Quit();
    engine::Log::Info("velquin: ran " + std::to_string(options.frames) + " frames headless");
    return 0;
}

}  // namespace velquin
