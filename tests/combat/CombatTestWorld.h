#pragma once
// A small fight world: an engine with the game's store, the camera rig, a game with its menus and
// skill buttons, and the player's dinosaur with its body, model and equipment containers.
#include <functional>
#include <memory>
#include <string>

#include "combat/Entity/EntityDamageable.h"
#include "combat/Player/Player.h"
#include "combat/Player/PlayerMovement.h"
#include "engine/core/Engine.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"

namespace engine {
class AnimatorController;
class Button;
class CapsuleCollider;
class Joystick;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Velquin::test {

// One frame of the fixed step, so every frame runs exactly one physics step.
constexpr float kCombatFrame = 0.02f;

class CombatTestWorld {
public:
    // `configurePlayer` runs on the player before its creation step.
    explicit CombatTestWorld(const std::function<void(Player&)>& configurePlayer = {});

    // A fighter with these base stats at full health, made and created in one batch.
    EntityDamageable* MakeFighter(const std::string& name, int health, float attack, float defense,
                                  const std::function<void(EntityDamageable&)>& configure = {});
    // A template whose root `build` fills.
    std::shared_ptr<engine::TemplateAsset> MakeTemplate(const std::string& name,
                                                        const std::function<void(engine::GameObject&)>& build);
    // Every parameter a fighter's animator offers, with one idle state.
    static std::shared_ptr<engine::AnimatorController> FighterController();
    void SetLevel(int level) { data->SetInt(DataManager::LEVEL, level); }
    void Frames(int count = 1);
    // Game seconds, in whole frames.
    void Seconds(float seconds);

    engine::Engine engine;
    DataManager* data = nullptr;
    Cam* cam = nullptr;
    Game* game = nullptr;
    MenuHome* menuHome = nullptr;
    MenuGame* menuGame = nullptr;
    engine::Button* bPlay = nullptr;
    engine::Joystick* joystick = nullptr;
    Player* player = nullptr;
    PlayerMovement* movement = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::GameObject* model = nullptr;
    engine::Transform* handContainerA = nullptr;
    engine::Transform* handContainerB = nullptr;
    engine::Transform* headContainer = nullptr;

private:
    SkillButton* MakeSkillButton(const std::string& name, engine::GameObject* parent, bool preview);
};

}  // namespace Velquin::test
