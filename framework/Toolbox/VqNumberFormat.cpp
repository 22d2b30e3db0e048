#include "framework/Toolbox/VqNumberFormat.h"

#include "engine/json/JsonNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Velquin {
namespace {

// en-us symbols of the non-finite values.
std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-\u221E" : "\u221E";
}

}  // namespace

std::string VqNumberFormat::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    return engine::JsonNumberFormat::GeneralFloat(value);
}

std::string VqNumberFormat::Fixed(float value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = std::clamp(decimals, 0, 99);
    // A float's exact value fits in a double; printf rounds that exact value with halves to even.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

std::string VqNumberFormat::Grouped(int64_t value) {
    // Through the unsigned magnitude so the most negative value does not overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace Velquin
