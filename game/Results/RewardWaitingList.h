#pragma once
// Rewards a full main board could not take: kept in the game's store and put onto the board, oldest
// first, as cells come free, so what a player earned is never lost.
#include <string>

#include "merge/Data/MergeFamily.h"
#include "merge/Grid/ListSerializable.h"
#include "merge/Grid/MergeObjectSave.h"

namespace engine {
class Engine;
}

namespace Velquin {

class MergeGrid;
class MergeGridObject;

class RewardWaitingList {
public:
    // The store entry of the list (the store adds its version: REWARDS_WAITING1).
    static constexpr const char* REWARDS_WAITING = "REWARDS_WAITING";

    // Reads the stored list; no entry is an empty list, a broken one is logged and left unwritten
    // until the list changes.
    void Load();
    int Count() const { return _items.Count(); }
    const ListSerializable<MergeObjectSave>& items() const { return _items; }

    // Puts a reward on the board's first free cell, popping in, or keeps it here when the board is
    // full; the item placed, or null when it waits.
    MergeGridObject* Grant(engine::Engine& engine, MergeGrid& board, MergeFamily family, int tier);
    // Moves waiting rewards onto the board's free cells, oldest first; the number placed.
    int Deliver(engine::Engine& engine, MergeGrid& board);

    // The caption the screens show while rewards wait: the translated text with the count in it.
    std::string Caption() const;

private:
    static MergeGridObject* PutOnBoard(engine::Engine& engine, MergeGrid& board, MergeFamily family,
                                       int tier);
    void Save() const;

    ListSerializable<MergeObjectSave> _items;
};

}  // namespace Velquin
