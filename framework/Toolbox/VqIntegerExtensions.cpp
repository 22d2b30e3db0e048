/*
 * Works on the decimal text of the number: the ordinal suffix follows from its last characters,
 * while grouping is left to VqNumberFormat.
 */
#include "framework/Toolbox/VqIntegerExtensions.h"

#include "framework/Toolbox/VqNumberFormat.h"

namespace Velquin {

std::string VqIntegerExtensions::ToStringWithSuffix(int num) {
    const std::string text = std::to_string(num);
    // Tested before the last digit, or 111 would become "111st". A minus sign does not matter to
    // the endings: -1 gives "-1st".
    if (text.ends_with("11") || text.ends_with("12") || text.ends_with("13")) return text + "th";
    switch (text.back()) {
        case '1':
            return text + "st";
        case '2':
            return text + "nd";
        case '3':
            return text + "rd";
        default:
            return text + "th";
    }
}

std::string VqIntegerExtensions::ToDisplay(int num) {
    return VqNumberFormat::Grouped(num);
}

}  // namespace Velquin
