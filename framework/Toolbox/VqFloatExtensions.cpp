#include "framework/Toolbox/VqFloatExtensions.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace Velquin {

std::string VqFloatExtensions::ToStringTime(float seconds) {
    // A countdown that overshoots must not show "00:-01"; NaN and huge values must not overflow.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const long long whole =
        seconds >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<long long>(seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", whole / 60, whole % 60);
    return buffer;
}

}  // namespace Velquin
