#pragma once
// The bot's choices on the home screen, from a plain picture of the boards: tap a bubble, unlock a
// dinosaur type, merge twins, wear the strongest pieces (hand first, so the fight can start); or
// nothing left to do. Kept apart from the scene so its choices can be checked on small boards.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "combat/Equipment/EquipmentType.h"
#include "merge/Data/MergeFamily.h"

namespace velquin {

// One slot of a board as the bot sees it.
struct BoardCell {
    // An item in the slot; family None when the slot is empty.
    MergeFamily family = MergeFamily::None;
    int tier = 0;
    bool bubble = false;
    bool locked = false;
    // The slot wears its item on the dinosaur (equipment board); else -1.
    int wornAs = -1;
    // The slot that unlocks a dinosaur type, shown while the current type is locked.
    bool unlockSlot = false;
    // How much the item would add to the dinosaur in each kind of slot, and whether it gives a skill
    // there (the hand's skill is what makes the fight possible).
    std::array<float, Velquin::kEquipmentTypeCount> wearScore{};
    std::array<bool, Velquin::kEquipmentTypeCount> givesSkill{};

    bool HasItem() const { return family != MergeFamily::None; }
};

struct BoardView {
    std::vector<BoardCell> cells;
    // The tier the unlock slot asks for; -1 when it is not shown.
    int unlockTier = -1;
};

struct BoardMove {
    enum class Kind { Tap, Drag };
    Kind kind = Kind::Drag;
    // Indices into BoardView::cells.
    int from = 0;
    int to = 0;
    // What the move is for, in the bot's log and report.
    const char* why = "";
    // The same move whatever it was chosen for.
    bool operator==(const BoardMove& o) const { return kind == o.kind && from == o.from && to == o.to; }
};

class BoardPlanner {
public:
    // Whether the item in `giver` dropped onto the one in `target` merges (either way round).
    using MergeRule = std::function<bool(const BoardCell& giver, const BoardCell& target)>;

    explicit BoardPlanner(MergeRule canMerge) : _canMerge(std::move(canMerge)) {}

    // Bubbles are tapped only when the bot watches the rewarded ads that pop them.
    void SetTapsBubbles(bool taps) { _tapsBubbles = taps; }
    // A move the scene refused (nothing changed) is not tried again until the boards change.
    void Refuse(const BoardMove& move) { _refused.push_back(move); }
    void ForgetRefusals() { _refused.clear(); }

    // The next move, or none when the home screen has nothing more worth doing.
    std::optional<BoardMove> Next(const BoardView& view) const;

private:
    std::optional<BoardMove> TapBubble(const BoardView& view) const;
    std::optional<BoardMove> Unlock(const BoardView& view) const;
    std::optional<BoardMove> Wear(const BoardView& view) const;
    std::optional<BoardMove> Merge(const BoardView& view) const;
    bool Allowed(const BoardMove& move) const;

    MergeRule _canMerge;
    bool _tapsBubbles = true;
    std::vector<BoardMove> _refused;
};

}  // namespace velquin
