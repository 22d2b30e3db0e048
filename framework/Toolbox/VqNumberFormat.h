#pragma once
// Number texts in the en-us form whatever the machine's locale: the shortest general form
// of a float, fixed decimals ("F1") and grouped integers ("N0"). The toolbox's formatters share it.
#include <cstdint>
#include <string>

namespace Velquin {

class VqNumberFormat {
public:
    // Shortest text that reads back to the same float; exponent form ("1E+09") once the point falls
    // outside nine significant places or below 0.0001; "-0" keeps the sign of negative zero.
    static std::string General(float value);
    // Exactly `decimals` decimals of the value's exact binary value, halves to even.
    static std::string Fixed(float value, int decimals);
    // Comma thousands separators, no decimals.
    static std::string Grouped(int64_t value);
};

}  // namespace Velquin
