#pragma once
// The enemy dinosaur of a map.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class EnemyBehaviour : public VQBehaviour {};

}  // namespace Velquin
