#pragma once
// The enemy dinosaur of a map.
#include "combat/Entity/EntityDamageable.h"

namespace Velquin {

class EnemyBehaviour : public EntityDamageable {};

}  // namespace Velquin
