/*
 * Keeps rewards that found no room on the board, in order of arrival, and stores them through the
 * data manager. Grant places a reward directly only when nothing waits and a cell is free;
 * otherwise it queues it and lets Deliver empty the queue from the front as far as the board
 * allows. Load replaces the list in memory, so it belongs before the first Grant.
 */
#include "game/Results/RewardWaitingList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/Data/DataManager.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Objects/MergeGridObject.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"

namespace Velquin {

namespace {
constexpr float kItemPopTime = 0.5f;
constexpr const char* kCaptionKey = "REWARDS_WAITING";
constexpr const char* kCountMark = "{0}";
}  // namespace

void RewardWaitingList::Load() {
    _items.Clear();
    DataManager* data = VQBehaviour::DATAMANAGER.get();
    std::string text;
    if (!data || !data->ReadString(REWARDS_WAITING, text)) return;
    // A failed parse may leave a partly filled list, so it is cleared again. The stored text is
    // not touched here; the next Save replaces it.
    if (!engine::FromJson(text, _items)) {
        _items.Clear();
        engine::Log::Error("RewardWaitingList : the entry " + data->GetKey(REWARDS_WAITING) +
                           " is not a list of rewards; it is kept as it is until a reward waits");
    }
}

void RewardWaitingList::Save() const {
    if (DataManager* data = VQBehaviour::DATAMANAGER.get()) data->SetObject(REWARDS_WAITING, _items);
}

// Returns null if the item cannot be made or the board refuses it; a refused item is destroyed
// here, as nothing else would hold it.
MergeGridObject* RewardWaitingList::PutOnBoard(engine::Engine& engine, MergeGrid& board, MergeFamily family,
                                               int tier) {
    MergeGridObject* item = SO_MergeDatas::CreateGridObject(engine, family, tier);
    if (!item) return nullptr;
    if (!board.Add(item)) {
        engine.Destroy(item->gameObject());
        return nullptr;
    }
    engine::Tweens::Scale(*item->transform(), 1.0f, kItemPopTime).SetEase(engine::Ease::OutBack);
    return item;
}

MergeGridObject* RewardWaitingList::Grant(engine::Engine& engine, MergeGrid& board, MergeFamily family,
                                          int tier) {
    // Earlier rewards go first: a reward never jumps the queue into a cell that came free.
    if (_items.Count() == 0 && board.HasFreeSpace()) return PutOnBoard(engine, board, family, tier);
    // Saved before delivery, so the reward is on record even if the game stops in between. The
    // result is null even when Deliver places this reward straight away.
    _items.Add(MergeObjectSave{tier, family});
    Save();
    Deliver(engine, board);
    return nullptr;
}

int RewardWaitingList::Deliver(engine::Engine& engine, MergeGrid& board) {
    int placed = 0;
    bool changed = false;
    // With three waiting and two free cells, the first two are placed, the third stays and the
    // result is 2.
    while (_items.Count() > 0 && board.HasFreeSpace()) {
        const MergeObjectSave next = _items[0];
        // Removed before placing, so an entry that cannot be made is dropped instead of blocking
        // the queue forever.
        _items.listCells.erase(_items.listCells.begin());
        changed = true;
        // A reward whose family or tier left the catalogue cannot be made; the catalogue logs it.
        if (PutOnBoard(engine, board, next.famillyType, next.tier)) ++placed;
    }
    if (!changed) return placed;
    // The board first: a stop between the two writes may keep a reward twice, never lose it.
    if (placed > 0) board.Save();
    // Also needed when nothing was placed but entries were dropped, or they would return on the
    // next Load.
    Save();
    return placed;
}

std::string RewardWaitingList::Caption() const {
    GameUtils::VQManager* hub = VQBehaviour::VQMANAGER.get();
    GameUtils::I18nManager* i18n = hub ? hub->i18nManager().get() : nullptr;
    std::string text = i18n ? i18n->GetString(kCaptionKey) : std::string(kCaptionKey);
    const std::string count = std::to_string(_items.Count());
    // A text without the mark gets the count at its end: with no translations and two rewards
    // waiting, it reads "REWARDS_WAITING 2".
    const size_t mark = text.find(kCountMark);
    if (mark != std::string::npos)
        text.replace(mark, std::string(kCountMark).size(), count);
    else
        text += " " + count;
    return text;
}

}  // namespace Velquin
