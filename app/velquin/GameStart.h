#pragma once
// Start-up shared by every front end: the seed, the creation order, the platform and the saved
// game, the content folders and the scene; and the --script file a run plays.
#include <cstdint>

#include "app/velquin/Options.h"

namespace engine {
class Engine;
class InputScript;
}  // namespace engine

namespace velquin {

// Seeds the engine's generator with --seed, else from the system's entropy (every install draws
// its own numbers), and logs the seed so the run can be replayed. Returns the seed used.
uint64_t SeedRandom(engine::Engine& engine, const Options& options);

// False, with the reason logged, when the game cannot start. The --script file is not played here:
// the frame loop's input plays it (LoadRunScript), so that the SDK screens take their presses.
bool StartGame(engine::Engine& engine, const Options& options);

// Reads options.scriptFile into `script` and takes the seed, frame time, kind of save and, with
// `takeLength`, the length from its header where the command line left them open. False, logged,
// when the script cannot be replayed: unreadable, too long, without a single event, or with a
// header line refused (it would not be the recorded run).
bool LoadRunScript(Options& options, engine::InputScript& script, bool takeLength = true);

}  // namespace velquin
