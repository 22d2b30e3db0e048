#include "framework/Toolbox/VqNumberFormat.h"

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

// Shortest round-trip digits d1..dn of |value| and the place of the point after the first `scale` digits.
struct Digits {
    std::string digits;
    int scale = 0;
};

Digits ShortestDigits(float magnitude) {
    char buffer[48];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    Digits d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    d.scale = d.digits == "0" ? 0 : exponent + 1;
    return d;
}

void AppendExponent(std::string& out, int exponent) {
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

}  // namespace

std::string VqNumberFormat::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0.0f) return out + "0";
    const Digits d = ShortestDigits(std::fabs(value));
    const int count = static_cast<int>(d.digits.size());
    // Short values keep nine places in fixed form, so 100000000 is not written 1E+08.
    const int width = std::max(count, 9);
    const bool scientific = d.scale > width || d.scale < -3;
    const int point = scientific ? 1 : d.scale;
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += d.digits;
    } else {
        for (int i = 0; i < point; ++i) out.push_back(i < count ? d.digits[static_cast<size_t>(i)] : '0');
        if (point < count) out += "." + d.digits.substr(static_cast<size_t>(point));
    }
    if (scientific) AppendExponent(out, d.scale - 1);
    return out;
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
