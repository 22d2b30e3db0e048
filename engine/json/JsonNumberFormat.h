#pragma once
// Writes floating-point numbers in one form for every JSON text the game writes: the shortest text
// that reads back to the same value, ".0" added to integral values, "E+XX" exponents for very large
// or small ones.
#include <string>

namespace engine {

class JsonNumberFormat {
public:
    // Digits written in fixed notation before switching to an exponent: the longest round-trip form.
    static constexpr int kFloatFixedDigits = 9;
    static constexpr int kDoubleFixedDigits = 17;

    // Finite values only; non-finite ones are written by the caller (see JsonWriter).
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);

    static std::string Float(float value);
    // The same shortest general form without the ".0" on integral values (the platform's plain
    // float-to-text form). Finite values only.
    static std::string GeneralFloat(float value);
    static std::string Double(double value);
};

}  // namespace engine
