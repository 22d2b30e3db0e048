#include "engine/net/Reachability.h"

namespace engine {

// Desktop and headless runs have no cheap, non-blocking reachability source; a request that fails still
// reports its own error, so the default is the optimistic answer.
bool Reachability::IsReachable() const {
    return !_forcedOff;
}

}  // namespace engine
