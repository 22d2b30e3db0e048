#pragma once
// What the game state machine offers the merge room: the home screen's boards, the unlock slot with
// its icon, and the home layout they belong to. The state machine implements it, so the bubbles, the
// unlock slot and the fighters reach it through the registry entry GAME without its own header.

namespace engine {
class Image;
}

namespace Velquin {

class MergeGrid;
class UnlockTypeMergeSlot;

class HomeBoards {
public:
    virtual ~HomeBoards() = default;

    // Receives bubbles, rewards and the first-launch item.
    virtual MergeGrid* MainBoard() const = 0;
    virtual MergeGrid* EquipmentBoard() const = 0;
    virtual UnlockTypeMergeSlot* UnlockSlot() const = 0;
    // The icon standing over the unlock slot.
    virtual engine::Image* UnlockSlotIcon() const = 0;
    // The home screen's unlocked layout (play button, equipment board) or the unlock slot instead.
    virtual void ShowUnlockedHomeUI(bool show) = 0;
    // The first-launch item and its hint, whenever the player owns nothing.
    virtual void GrantFirstItemIfNothingOwned() = 0;

    // The boards of the game registered as GAME, or null when there is none.
    static HomeBoards* OfRegisteredGame();
};

}  // namespace Velquin
