/*
 * Gives each merge answer its name as text; a value outside the enumerators, such as 7, becomes
 * "7".
 */
#include "merge/Data/ResultCanMergeWith.h"

std::string ToString(ResultCanMergeWith result) {
    switch (result) {
        case ResultCanMergeWith::No:
            return "No";
        case ResultCanMergeWith::Yes:
            return "Yes";
        case ResultCanMergeWith::No_ButYourTargetCan:
            return "No_ButYourTargetCan";
    }
    return std::to_string(static_cast<int32_t>(result));
}
