#pragma once
// Runs the game in a desktop window, stepped on the wall clock (or by --dt for screenshots).
#include "app/velquin/Options.h"

namespace velquin {

// Returns the process exit code: 2 when no window can be opened (with a hint to --headless).
int RunDesktop(const Options& options);

// True when the environment names a display to open a window on.
bool HasDisplay();

}  // namespace velquin
