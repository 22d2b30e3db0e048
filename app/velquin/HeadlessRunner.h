#pragma once
// Runs the game without a window: a fixed frame time and a seed, so a run is repeatable.
#include <cstdint>

#include "app/velquin/Options.h"

namespace engine {
class Engine;
}

namespace velquin {

// Seeds the engine's generator with --seed, else from the system's entropy (every install draws
// its own numbers), and logs the seed so the run can be replayed. Returns the seed used.
uint64_t SeedRandom(engine::Engine& engine, const Options& options);

// Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace velquin
