#include "engine/json/JsonNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// Shortest round-trip digits of a value, as d1 d2 ... dn x 10^(scale - n).
struct Digits {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; "0" for zero
    int scale = 0;       // position of the decimal point relative to the first digit
};

template <typename T>
Digits ShortestDigits(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    Digits d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    d.scale = d.digits == "0" ? 0 : exponent + 1;
    return d;
}

void AppendExponent(std::string& out, int exponent) {
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

// General format: fixed notation while the point falls inside the significant width, otherwise one
// digit, a point, the rest and an exponent. With markIntegral, integral fixed results get ".0" so they
// read as floats.
void AppendGeneral(std::string& out, const Digits& d, int fixedDigits, bool markIntegral = true) {
    if (d.negative) out.push_back('-');
    const int width = std::max(static_cast<int>(d.digits.size()), fixedDigits);
    const bool scientific = d.scale > width || d.scale < -3;
    const int point = scientific ? 1 : d.scale;
    const int count = static_cast<int>(d.digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += d.digits;
    } else {
        for (int i = 0; i < point; ++i) out.push_back(i < count ? d.digits[static_cast<size_t>(i)] : '0');
        if (point < count) {
            out.push_back('.');
            out.append(d.digits, static_cast<size_t>(point));
        } else if (!scientific && markIntegral) {
            out += ".0";
        }
    }
    if (scientific) AppendExponent(out, d.scale - 1);
}

}  // namespace

void JsonNumberFormat::AppendFloat(std::string& out, float value) {
    AppendGeneral(out, ShortestDigits(value), kFloatFixedDigits);
}

void JsonNumberFormat::AppendDouble(std::string& out, double value) {
    AppendGeneral(out, ShortestDigits(value), kDoubleFixedDigits);
}

std::string JsonNumberFormat::GeneralFloat(float value) {
    std::string out;
    AppendGeneral(out, ShortestDigits(value), kFloatFixedDigits, false);
    return out;
}

std::string JsonNumberFormat::Float(float value) {
    std::string out;
    AppendFloat(out, value);
    return out;
}

std::string JsonNumberFormat::Double(double value) {
    std::string out;
    AppendDouble(out, value);
    return out;
}

}  // namespace engine
