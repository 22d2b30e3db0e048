#pragma once
// One entry of a family's list of other families its objects may be dropped onto.
#include "merge/Data/MergeConditions.h"
#include "merge/Data/MergeFamily.h"

struct FamilyMergeCondition {
    MergeFamily family = MergeFamily::None;
    MergeConditions conditions = MergeConditions::Default;
};
