#pragma once
// A marker on an interface object that other tools find by type; it does nothing by itself.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class Shortcut : public VQBehaviour {
public:
    Shortcut() = default;
    Shortcut(const Shortcut&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Shortcut() override;
};

}  // namespace Velquin
