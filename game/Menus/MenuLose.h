#pragma once
// The lose banner, shown by the game when a fight is lost.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class MenuLose : public VQBehaviour {
public:
    MenuLose() = default;
    MenuLose(const MenuLose&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~MenuLose() override;
};

}  // namespace Velquin
