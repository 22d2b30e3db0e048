#pragma once
// A relaunch of the game on what a run had saved: the store's entries are copied into a fresh
// engine, the main scene starts on them, and what the game then shows is read back. The running
// game's engine must be gone by then: the game's class-wide registries name one game at a time.
#include <optional>
#include <string>

#include "app/velquin/GameSnapshot.h"
#include "app/velquin/Options.h"

namespace engine {
class Engine;
}

namespace velquin {

class Relaunch {
public:
    // Every entry of the engine's store, as its store describes them.
    static std::string CaptureStore(engine::Engine& engine);
    // Starts the scene of `options` on a fresh in-memory store holding `entries`, plays a few
    // frames and reads the game; empty when the game does not start. Only its errors are logged.
    static std::optional<GameSnapshot> Reload(const std::string& entries, const Options& options);
};

}  // namespace velquin
