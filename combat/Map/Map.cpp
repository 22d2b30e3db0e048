#include "combat/Map/Map.h"

#include <string>
#include <typeinfo>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Fight/FightHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/DocumentDef.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"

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
    enemy = gameObject()->GetComponentInChildren<EnemyBehaviour>();
}

Map* Map::Of(const engine::TemplateAsset* map) {
    return map ? map->GetComponent<Map>() : nullptr;
}

Map* Map::Current() {
    FightHost* g = FightHost::OfRegisteredGame();
    return g ? g->map() : nullptr;
}

engine::GameObject* Map::SpawnUnderCurrentMap(engine::Engine& engine, const engine::TemplateAsset& effect,
                                              const engine::Vector3& position) {
    const Map* current = Current();
    const engine::GameObject& root = effect.root();
    return engine.Instantiate(root, position, root.transform()->rotation(),
                              current ? current->gameObject() : nullptr);
}

}  // namespace Velquin
