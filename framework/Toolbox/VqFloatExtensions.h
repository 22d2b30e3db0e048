#pragma once
// Float texts for display: a duration as minutes and seconds.
#include <string>

namespace Velquin {

class VqFloatExtensions {
public:
    // Whole seconds as "mm:ss" (75.9 -> "01:15"); a negative or unreadable duration shows "00:00".
    static std::string ToStringTime(float seconds);
};

}  // namespace Velquin
