#pragma once
// What the game state machine offers the fight's room beside its phases: the current map, the count of
// fights and their ends, the play button, the skill buttons, the equipment slots and the joystick. The state
// machine implements it, so the fighters, their skills and their equipment reach it through the
// registry entry GAME without the state machine's own header.

#include "framework/Core/GameStateEvents.h"

namespace engine {
class GameObject;
class Joystick;
}  // namespace engine

namespace Velquin {

class EquipmentSlot;
class Map;
class SkillHolder;

class FightHost : public GameStateEvents {
public:
    // The map instance the fight is (or will be) on; null when there is none.
    virtual Map* map() const = 0;
    // The fights opened so far; a death's delayed end is tied to the fight it happened in.
    virtual int fightNumber() const = 0;
    // End fight `fight` while it is on; nothing once the game has left it.
    virtual void Win(int fight) = 0;
    virtual void Lose(int fight) = 0;
    // The home menu's play button.
    virtual void SetPlayInteractable(bool interactable) = 0;
    // The fight's button of the attack (offensive) or the support skill, and its preview at home.
    virtual SkillHolder* FightSkillButton(bool offensive) const = 0;
    virtual SkillHolder* PreviewSkillButton(bool offensive) const = 0;
    virtual EquipmentSlot* HandSlot() const = 0;
    virtual EquipmentSlot* HeadSlot() const = 0;
    // The on-screen joystick's object, and the stick on it.
    virtual engine::GameObject* JoystickObject() const = 0;
    virtual engine::Joystick* FightJoystick() const = 0;

    // The host of the game registered as GAME, or null when there is none.
    static FightHost* OfRegisteredGame();
};

}  // namespace Velquin
