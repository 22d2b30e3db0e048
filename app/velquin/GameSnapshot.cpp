/*
 * Turns the state of the running game into plain text and values, so two moments can be compared
 * without holding on to game objects. Read fills a snapshot from the registered game and data
 * manager, writing each board cell by cell. Differences sets two snapshots side by side and words
 * each mismatch, with its own values as what was left and the argument's as what was found.
 */
#include "app/velquin/GameSnapshot.h"

#include "engine/core/GameObject.h"
#include "framework/Data/DataManager.h"
#include "framework/Data/PlayerDinosaurType.h"
#include "game/Game.h"
#include "merge/Data/MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"

namespace velquin {
namespace {

using Velquin::VQBehaviour;

std::string Word(const Velquin::MergeGridSlot* slot) {
    const Velquin::MergeGridObject* item = slot ? slot->gridObject() : nullptr;
    if (!item || item->gameObject()->IsDestroying() || dynamic_cast<const Velquin::BaseBubble*>(item))
        return "-";
    return ToString(item->family()) + std::to_string(item->tier());
}

std::string Board(Velquin::MergeGrid* board) {
    // A missing board reads as "none", so it differs from a board whose cells are all empty.
    if (!board) return "none";
    std::string out;
    const engine::Vector2Int size = board->gridSize();
    for (int y = 0; y < size.y; ++y) {
        if (y > 0) out += " / ";
        // A 2 by 2 board with one item in its first cell reads "Attack2 - / - -".
        for (int x = 0; x < size.x; ++x) out += (x > 0 ? " " : "") + Word(board->GetSlot(x, y, true));
    }
    return out;
}

void Compare(std::string& out, const char* what, const std::string& left, const std::string& found) {
    if (left == found) return;
    // The separator goes in only after an earlier mismatch, as in "level left [3], found [4]; main
    // board left ...".
    out += std::string(out.empty() ? "" : "; ") + what + " left [" + left + "], found [" + found + "]";
}

}  // namespace

GameSnapshot GameSnapshot::Read() {
    GameSnapshot s;
    Velquin::Game* game = VQBehaviour::GAME.get();
    Velquin::DataManager* data = VQBehaviour::DATAMANAGER.get();
    if (!game || !data) return s;
    s.mainBoard = Board(game->mainMergeGrid.get());
    s.equipmentBoard = Board(game->equipmentMergeGrid.get());
    Velquin::UnlockTypeMergeSlot* unlock = game->unlockTypeMergeSlot.get();
    s.unlockSlot = Word(unlock ? unlock->gameObject()->GetComponent<Velquin::MergeGridSlot>() : nullptr);
    s.level = data->GetLevel();
    // The index is cast to the enum, so values 0 to 2 must keep the order in which Differences
    // names the types.
    for (size_t t = 0; t < s.unlockedTypes.size(); ++t)
        s.unlockedTypes[t] = data->GetDinosaurTypeUnlocked(static_cast<Velquin::PlayerDinosaurType>(t));
    return s;
}

std::string GameSnapshot::Differences(const GameSnapshot& found) const {
    std::string out;
    Compare(out, "level", std::to_string(level), std::to_string(found.level));
    Compare(out, "main board", mainBoard, found.mainBoard);
    Compare(out, "equipment board", equipmentBoard, found.equipmentBoard);
    Compare(out, "unlock slot", unlockSlot, found.unlockSlot);
    auto types = [](const std::array<bool, 3>& u) {
        return std::string(u[0] ? "Average " : "") + (u[1] ? "Attack " : "") + (u[2] ? "Defense" : "");
    };
    Compare(out, "unlocked types", types(unlockedTypes), types(found.unlockedTypes));
    return out;
}

}  // namespace velquin
