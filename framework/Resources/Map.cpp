#include "framework/Resources/Map.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Map, field(&Map::enemy, "enemy"))

void Map::Awake() {
    VQBehaviour::Awake();
    enemy = gameObject()->GetComponentInChildren<EnemyBehaviour>();
}

}  // namespace Velquin
