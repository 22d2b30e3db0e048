#pragma once
// The saved form of a whole board, kept as one JSON text in the key-value store.
#include "engine/json/JsonRecord.h"
#include "merge/Grid/Matrix2D.h"
#include "merge/Grid/MergeSlotSave.h"

namespace Velquin {

struct MergeGridSave {
    Matrix2D<MergeSlotSave> matrixSave;
};

VQ_JSON_RECORD(MergeGridSave, matrixSave)

}  // namespace Velquin
