#pragma once
// A small fight world: an engine with the game's store, the camera rig, a game with its menus and
// skill buttons, and the player's dinosaur with its body, model and equipment containers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/Entity/EntityDamageable.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/EquipmentType.h"
#include "combat/Player/Player.h"
#include "combat/Player/PlayerMovement.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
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

namespace Velquin {
class MergeGridObject;
}

namespace Velquin::test {

struct PieceStats {
    int health = 0;
    int attack = 0;
    int defense = 0;
    int speed = 0;
};

// The joystick's background: centre and half-size in screen pixels.
inline const engine::Vector2 kStickCentre{200.0f, 200.0f};
constexpr float kStickHalfSize = 100.0f;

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
    std::shared_ptr<engine::TemplateAsset> MakeTemplate(
        const std::string& name, const std::function<void(engine::GameObject&)>& build);
    // Every parameter a fighter's animator offers, with one idle state.
    static std::shared_ptr<engine::AnimatorController> FighterController();
    // The player's: the same with one attack animation for every "AttackType", without events, so
    // that the tests deliver the effect and end events by hand.
    static std::shared_ptr<engine::AnimatorController> PlayerController();
    void SetLevel(int level) { data->SetInt(DataManager::LEVEL, level); }
    // Presses the joystick (if not yet held) and drags it to `input` (-1..1 per axis).
    void HoldStick(engine::Vector2 input);
    void ReleaseStick();

    // An equipment template; with `skillGiver`, it carries three skills (power 1, 2, 3 by type).
    std::shared_ptr<engine::TemplateAsset> Piece(const std::string& name, PieceStats stats, bool skillGiver,
                                                 bool offensive);
    // An item whose tier visual gives `hand` in a hand slot and `head` in a head slot.
    MergeGridObject* Item(const std::shared_ptr<engine::TemplateAsset>& hand,
                          const std::shared_ptr<engine::TemplateAsset>& head, bool withResource = true);
    EquipmentSlot* MakeSlot(const std::string& name, EquipmentType type,
                            std::vector<engine::Transform*> containers);
    // The game's hand slot (two containers) and head slot (one).
    void MakeHandAndHeadSlots();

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
    EquipmentSlot* handSlot = nullptr;
    EquipmentSlot* headSlot = nullptr;

private:
    SkillButton* MakeSkillButton(const std::string& name, engine::GameObject* parent, bool preview);
};

}  // namespace Velquin::test
