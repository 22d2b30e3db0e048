#pragma once
// What tells two runs of one input apart, in every front end: the store after the run (less the
// entries that vary between runs of one input) and the log of the fights' events, each hashed.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace velquin {

// The engine's store, an entry a line, without the platform's advertising identifier and the
// first launch's wall-clock time and date, drawn anew for every install.
std::string ComparableStore(engine::Engine& engine);
// The line both front ends print at the end of a run: "velquin: store hash H, fight log hash H".
std::string HashLine(uint64_t storeHash, uint64_t fightHash);

}  // namespace velquin
