#pragma once
// On a map's arena: the round floor the fighters stand on, centred on this object at its height.
// A fighter that has left it anyway (past the wall, or fallen through the floor) is brought back
// by the fighter itself (EntityDamageable), so a fight can always end.
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class ArenaBounds : public VQBehaviour {
public:
    // How far from the centre a fighter's position may be: the inner face of the arena's wall and
    // the little a fighter pressed against it leans in.
    float radius = 12.0f;
    // How far below the floor a fighter counts as fallen.
    float fallDepth = 1.0f;

    bool Contains(const engine::Vector3& position) const;
    // `position` on the floor, pulled towards the centre to at most `radius` - `margin` from it.
    engine::Vector3 ClosestInside(const engine::Vector3& position, float margin) const;
    float floorHeight() const;

    // The arena of the current fight's map, or null.
    static ArenaBounds* OfCurrentMap();

private:
    VQ_REGISTRATION_ACCESS(ArenaBounds)
};

}  // namespace Velquin
