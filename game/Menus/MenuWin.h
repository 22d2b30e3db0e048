#pragma once
// The win banner, shown by the game when a fight is won.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class MenuWin : public VQBehaviour {
public:
    MenuWin() = default;
    MenuWin(const MenuWin&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~MenuWin() override;
};

}  // namespace Velquin
