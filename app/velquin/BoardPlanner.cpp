#include "app/velquin/BoardPlanner.h"

#include <algorithm>

namespace velquin {
namespace {

bool Movable(const BoardCell& c) {
    return c.HasItem() && !c.bubble && !c.locked;
}

// The slot kinds in the order a player fills them: the hand's skill opens the fight, the head's
// gives the support skill.
constexpr Velquin::EquipmentType kWearOrder[] = {Velquin::EquipmentType::Hand, Velquin::EquipmentType::Head,
                                                 Velquin::EquipmentType::Body, Velquin::EquipmentType::Leg};

}  // namespace

std::optional<BoardMove> BoardPlanner::Next(const BoardView& view) const {
    // Twins merge before anything is worn, so the pieces worn are the strongest the board can make.
    for (auto step :
         {&BoardPlanner::TapBubble, &BoardPlanner::Unlock, &BoardPlanner::Merge, &BoardPlanner::Wear})
        if (std::optional<BoardMove> move = (this->*step)(view)) return move;
    return std::nullopt;
}

bool BoardPlanner::Allowed(const BoardMove& move) const {
    return std::find(_refused.begin(), _refused.end(), move) == _refused.end();
}

std::optional<BoardMove> BoardPlanner::TapBubble(const BoardView& view) const {
    if (!_tapsBubbles) return std::nullopt;
    for (int i = 0; i < static_cast<int>(view.cells.size()); ++i) {
        BoardMove tap{BoardMove::Kind::Tap, i, i, "tap a bubble"};
        if (view.cells[static_cast<size_t>(i)].bubble && Allowed(tap)) return tap;
    }
    return std::nullopt;
}

std::optional<BoardMove> BoardPlanner::Unlock(const BoardView& view) const {
    if (view.unlockTier < 0) return std::nullopt;
    const auto& cells = view.cells;
    const auto slot =
        std::find_if(cells.begin(), cells.end(), [](const BoardCell& c) { return c.unlockSlot; });
    if (slot == cells.end() || slot->HasItem()) return std::nullopt;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const BoardCell& c = cells[static_cast<size_t>(i)];
        if (!Movable(c) || c.wornAs >= 0 || c.unlockSlot || c.tier != view.unlockTier) continue;
        BoardMove move{BoardMove::Kind::Drag, i, static_cast<int>(slot - cells.begin()),
                       "unlock a dinosaur type"};
        if (Allowed(move)) return move;
    }
    return std::nullopt;
}

std::optional<BoardMove> BoardPlanner::Wear(const BoardView& view) const {
    const auto& cells = view.cells;
    for (Velquin::EquipmentType type : kWearOrder) {
        const auto kind = static_cast<size_t>(type);
        for (int s = 0; s < static_cast<int>(cells.size()); ++s) {
            const BoardCell& slot = cells[static_cast<size_t>(s)];
            if (slot.wornAs != static_cast<int>(type) || slot.locked) continue;
            // A worn piece stays unless something clearly better waits on the board; a hand
            // piece must give the skill that opens the fight.
            float best = slot.HasItem() ? slot.wearScore[kind] : -1.0f;
            bool bestGivesSkill = slot.HasItem() && slot.givesSkill[kind];
            int pick = -1;
            for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
                const BoardCell& c = cells[static_cast<size_t>(i)];
                // The hand may also take a piece worn elsewhere: its skill opens the fight, and a
                // strong attack piece first worn on a leg would otherwise never reach it.
                const bool fromElsewhere = type == Velquin::EquipmentType::Hand && c.wornAs >= 0 &&
                                           c.wornAs != static_cast<int>(type);
                if (!Movable(c) || c.unlockSlot || (c.wornAs >= 0 && !fromElsewhere)) continue;
                if (type == Velquin::EquipmentType::Hand && !c.givesSkill[kind]) continue;
                const bool better = c.wearScore[kind] > best || (c.givesSkill[kind] && !bestGivesSkill);
                if (!better || !Allowed({BoardMove::Kind::Drag, i, s, ""})) continue;
                best = c.wearScore[kind];
                bestGivesSkill = c.givesSkill[kind];
                pick = i;
            }
            if (pick < 0) continue;
            if (!slot.HasItem()) return BoardMove{BoardMove::Kind::Drag, pick, s, "wear the strongest piece"};
            // A drop on a worn piece only merges, so the weaker piece goes back to the board first.
            for (int e = 0; e < static_cast<int>(cells.size()); ++e) {
                const BoardCell& free = cells[static_cast<size_t>(e)];
                if (free.HasItem() || free.locked || free.wornAs >= 0 || free.unlockSlot) continue;
                BoardMove off{BoardMove::Kind::Drag, s, e, "take off a weaker piece"};
                if (Allowed(off)) return off;
            }
        }
    }
    return std::nullopt;
}

std::optional<BoardMove> BoardPlanner::Merge(const BoardView& view) const {
    const auto& cells = view.cells;
    // Higher tiers first: a worn piece that merges with its twin grows where it is worn.
    std::optional<BoardMove> best;
    int bestTier = -1;
    for (int a = 0; a < static_cast<int>(cells.size()); ++a) {
        const BoardCell& giver = cells[static_cast<size_t>(a)];
        // Worn pieces stay where they are: the twin comes to them.
        if (!Movable(giver) || giver.wornAs >= 0 || giver.unlockSlot) continue;
        for (int b = 0; b < static_cast<int>(cells.size()); ++b) {
            const BoardCell& target = cells[static_cast<size_t>(b)];
            if (a == b || !target.HasItem() || target.bubble || target.locked || target.unlockSlot) continue;
            if (target.tier <= bestTier || !_canMerge(giver, target)) continue;
            BoardMove move{BoardMove::Kind::Drag, a, b, "merge twins"};
            if (!Allowed(move)) continue;
            best = move;
            bestTier = target.tier;
        }
    }
    return best;
}

}  // namespace velquin
