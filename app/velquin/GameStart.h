#pragma once
// Start-up shared by the headless runner and the desktop front end: the seed, the creation order,
// the platform and the saved game, the content folders, the scene and the scripted input.
#include <cstdint>

#include "app/velquin/Options.h"

namespace engine {
class Engine;
}

namespace velquin {

// Seeds the engine's generator with --seed, else from the system's entropy (every install draws
// its own numbers), and logs the seed so the run can be replayed. Returns the seed used.
uint64_t SeedRandom(engine::Engine& engine, const Options& options);

// False, with the reason logged, when the game cannot start.
bool StartGame(engine::Engine& engine, const Options& options);

}  // namespace velquin
