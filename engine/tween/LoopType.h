#pragma once
// How a looping tween starts each new loop.
namespace engine {

enum class LoopType {
    Restart,      // from the start values again
    Yoyo,         // backwards on every second loop
    Incremental,  // each loop continues from where the last one ended
};

}  // namespace engine
