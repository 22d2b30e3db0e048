#pragma once
// A place of the menus that holds one skill: what the equipment and the player reach of the game's
// skill buttons. The buttons implement it, so the fight's room never includes the menus.

namespace Velquin {

class SkillBase;

class SkillHolder {
public:
    virtual ~SkillHolder() = default;

    // Null while the holder is empty.
    virtual SkillBase* HeldSkill() const = 0;
    // Holds `skill` and shows it (an empty skill empties the holder).
    virtual void SetupSkill(SkillBase* skill) = 0;
    virtual void RemoveSkill() = 0;
};

}  // namespace Velquin
