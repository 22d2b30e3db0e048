#include "app/velquin/HeadlessRunner.h"

#include <string>

#include "app/velquin/GameStart.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace velquin {

int RunHeadless(const Options& options) {
    engine::Engine engine;
    if (!StartGame(engine, options)) return 1;
    engine.RunFrames(options.frames, options.dt);
    engine.Quit();
    engine::Log::Info("velquin: ran " + std::to_string(options.frames) + " frames headless");
    return 0;
}

}  // namespace velquin
