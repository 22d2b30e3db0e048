#pragma once
// Runs the game without a window: a fixed frame time and a seed, so a run is repeatable.
#include "app/velquin/GameStart.h"
#include "app/velquin/Options.h"

namespace velquin {

// Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace velquin
