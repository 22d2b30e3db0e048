#pragma once
// The component at the root of every map template: knows the map's enemy.
#include "engine/core/Ref.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class EnemyBehaviour;

class Map : public VQBehaviour {
public:
    engine::Ref<EnemyBehaviour> enemy;

protected:
    // The first enemy on the map's object or its active children.
    void Awake() override;
};

}  // namespace Velquin
