#pragma once
// The desktop front end lives in a module beside the executable (libvelquin_desktop.so), loaded only
// when a window is asked for, so a headless run never pays for SDL2, the mixer, OpenGL or FreeType.
#include <string>

#include "app/velquin/Options.h"

// The module's one exported function: int VQ_DESKTOP_ENTRY(const velquin::Options&).
#define VQ_DESKTOP_ENTRY VelquinRunDesktop

namespace velquin {

inline constexpr const char* kDesktopModuleName = "libvelquin_desktop.so";

// The module's path: beside the running executable (never the current folder or the environment).
// Empty when the executable's own path cannot be read.
std::string DesktopModulePath();

// Loads the module and runs the game in a window. Returns the process exit code: 2 when the module
// is missing or broken, or no window can be opened, each with a hint to --headless.
int RunDesktopModule(const Options& options);

}  // namespace velquin
