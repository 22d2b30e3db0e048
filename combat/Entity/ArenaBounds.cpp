/*
 * Measures a position against a round arena: a horizontal distance test with a lower height limit
 * but no upper one, and a way to pull a stray point back in. Both are relative to this object's
 * own transform, so moving it moves the arena.
 */
#include "combat/Entity/ArenaBounds.h"

#include <algorithm>

#include "combat/Map/Map.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ArenaBounds, field(&ArenaBounds::radius, "radius"),
                      field(&ArenaBounds::fallDepth, "fallDepth"))

float ArenaBounds::floorHeight() const {
    return transform()->position().y;
}

bool ArenaBounds::Contains(const engine::Vector3& position) const {
    engine::Vector3 offset = position - transform()->position();
    offset.y = 0.0f;
    return offset.magnitude() <= radius && position.y >= floorHeight() - fallDepth;
}

engine::Vector3 ArenaBounds::ClosestInside(const engine::Vector3& position, float margin) const {
    const engine::Vector3 centre = transform()->position();
    engine::Vector3 offset = position - centre;
    offset.y = 0.0f;
    // With radius 12 and margin 5, a point 20 out lands 7 out; a margin above the radius gives the
    // centre.
    const float reach = std::max(0.0f, radius - margin);
    if (offset.magnitude() > reach) offset = offset.normalized() * reach;
    return centre + offset;
}

ArenaBounds* ArenaBounds::OfCurrentMap() {
    const Map* map = Map::Current();
    return map ? map->gameObject()->GetComponentInChildren<ArenaBounds>() : nullptr;
}

}  // namespace Velquin
