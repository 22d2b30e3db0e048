/*
 * Finds the other object's transform, or null when its reference yields no object.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Collision::transform() const {
    GameObject* g = gameObject.get();
    return g ? g->transform() : nullptr;
}

}  // namespace engine
