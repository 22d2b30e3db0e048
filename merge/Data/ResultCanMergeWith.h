#pragma once
// Answer of the merge question asked by a dropped object about the object under it.
#include <cstdint>
#include <string>

enum class ResultCanMergeWith : int32_t {
    No = 0,
    Yes = 1,
    // The dropped object may not merge into the target, but the target may merge into it.
    No_ButYourTargetCan = 2,
};

std::string ToString(ResultCanMergeWith result);
