#pragma once
// The saved form of one slot of a board.
#include "engine/json/JsonRecord.h"
#include "merge/Grid/MergeObjectSave.h"

namespace Velquin {

struct MergeSlotSave {
    bool isEmpty = true;
    MergeObjectSave objectSave;
};

VQ_JSON_RECORD(MergeSlotSave, isEmpty, objectSave)

}  // namespace Velquin
