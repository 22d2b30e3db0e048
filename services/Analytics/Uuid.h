#pragma once
// Random (version 4) UUIDs in the 36-character lower-case form with hyphens. Drawn from the system's
// entropy source, not the engine's seeded generator: session keys must differ between devices that
// run with the same seed.
#include <string>

namespace Velquin::GameUtils {

class Uuid {
public:
    static std::string NewV4();
};

}  // namespace Velquin::GameUtils
