#include "framework/Resources/Map.h"

#include <string>
#include <typeinfo>

#include "combat/Enemy/EnemyBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/DocumentDef.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"
#include "game/Game.h"

namespace Velquin {

namespace {
// The enemy is found at creation among the active objects, so a map without one would open a fight
// nobody can win: such a map is refused when it is read.
std::string CheckMapHasEnemy(const engine::ObjectDef& map) {
    if (engine::CarriesInActiveTree(map, typeid(EnemyBehaviour))) return {};
    return "field enemy: no EnemyBehaviour on the map's object or its active children (a fight needs "
           "an enemy)";
}
}  // namespace

VQ_REGISTER_COMPONENT(Map, field(&Map::enemy, "enemy"), placement(&CheckMapHasEnemy))

void Map::Awake() {
    VQBehaviour::Awake();
    // The search result replaces any value the registered field held before.
    enemy = gameObject()->GetComponentInChildren<EnemyBehaviour>();
}

engine::GameObject* Map::SpawnUnderCurrentMap(engine::Engine& engine, const engine::TemplateAsset& effect,
                                              const engine::Vector3& position) {
    const Game* g = GAME.get();
    const Map* current = g ? g->map() : nullptr;
    const engine::GameObject& root = effect.root();
    return engine.Instantiate(root, position, root.transform()->rotation(),
                              current ? current->gameObject() : nullptr);
}

}  // namespace Velquin
