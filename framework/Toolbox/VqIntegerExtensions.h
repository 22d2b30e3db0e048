#pragma once
// Integer texts for display: English ordinals and thousands separators.
#include <string>

namespace Velquin {

class VqIntegerExtensions {
public:
    // 1 -> "1st", 12 -> "12th", 23 -> "23rd", 111 -> "111th".
    static std::string ToStringWithSuffix(int num);
    // 1234567 -> "1,234,567".
    static std::string ToDisplay(int num);
};

}  // namespace Velquin
