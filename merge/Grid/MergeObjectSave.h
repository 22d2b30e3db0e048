#pragma once
// The saved form of one grid object: its tier and family.
#include <cstdint>

#include "engine/json/JsonRecord.h"
#include "merge/Data/MergeFamily.h"

namespace Velquin {

struct MergeObjectSave {
    int32_t tier = 0;
    MergeFamily famillyType = MergeFamily::None;
};

VQ_JSON_RECORD(MergeObjectSave, tier, famillyType)

}  // namespace Velquin
