/*
 * Gives each family its name as text, for messages such as the one logged for a missing family.
 */
#include "merge/Data/MergeFamily.h"

std::string ToString(MergeFamily family) {
    switch (family) {
        case MergeFamily::None:
            return "None";
        case MergeFamily::CubeTest:
            return "CubeTest";
        case MergeFamily::Shield:
            return "Shield";
        case MergeFamily::Helmet:
            return "Helmet";
        case MergeFamily::Resource:
            return "Resource";
        case MergeFamily::Attack:
            return "Attack";
        case MergeFamily::Defense:
            return "Defense";
        case MergeFamily::Speed:
            return "Speed";
    }
    // Reached only by a value outside the enumerators: a cast 12 comes out as "12".
    return std::to_string(static_cast<int32_t>(family));
}
