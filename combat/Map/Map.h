#pragma once
// The component at the root of every map template: knows the map's enemy.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Engine;
class GameObject;
class TemplateAsset;
}  // namespace engine

namespace Velquin {

class EnemyBehaviour;

class Map : public VQBehaviour {
public:
    engine::Ref<EnemyBehaviour> enemy;

    // The Map component of a map template's root, or null.
    static Map* Of(const engine::TemplateAsset* map);
    // The map of the registered game's fight, or null (no game, or none placed).
    static Map* Current();

    // A clone of `effect` at `position` with the template's own rotation, under the current fight's
    // map so that it goes with the map (at the scene's top level when there is none).
    static engine::GameObject* SpawnUnderCurrentMap(engine::Engine& engine,
                                                    const engine::TemplateAsset& effect,
                                                    const engine::Vector3& position);

protected:
    // The first enemy on the map's object or its active children.
    void Awake() override;
};

}  // namespace Velquin
