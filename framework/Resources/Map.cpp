/*
 * Finds the map's enemy at creation and places effects under the map of the current game.
 */
#include "framework/Resources/Map.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"
#include "game/Game.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Map, field(&Map::enemy, "enemy"))

void Map::Awake() {
    VQBehaviour::Awake();
    // The search result replaces any value the registered field held before.
    enemy = gameObject()->GetComponentInChildren<EnemyBehaviour>();
}

engine::GameObject* Map::SpawnUnderCurrentMap(engine::Engine& engine, const engine::TemplateAsset& effect,
                                              const engine::Vector3& position) {
    const Game* g = GAME.get();
    // A missing game and a game without a map both lead to a null parent.
    const Map* current = g ? g->map() : nullptr;
    const engine::GameObject& root = effect.root();
    return engine.Instantiate(root, position, root.transform()->rotation(), current ? current->gameObject() : nullptr);
}

}  // namespace Velquin
