/*
 * Streams JSON text into one growing string, without building a document first. Keys, values and
 * opening brackets pass through BeforeValue, which decides on the comma from shared state: a stack
 * with one flag per open container, and a mark that a key was just written. The output is well
 * formed only if callers pair each Begin with its End and follow each Key with one value. Strings
 * and names share one escaping loop, and Value replays a parsed document through the same calls.
 */
#include "engine/json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json/JsonNumberFormat.h"

namespace engine {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when it is not well formed.
size_t SequenceLength(std::string_view text, size_t i) {
    // Compared as unsigned, since plain char may be signed and lead bytes would then be negative.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    const size_t left = text.size() - i;
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. The length
    // test precedes at(i + 1), so a sequence cut off by the end of the text gives 0 without
    // reading past it.
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && IsContinuation(at(i + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !IsContinuation(at(i + 1)) || !IsContinuation(at(i + 2))) return 0;
        if (lead == 0xE0 && at(i + 1) < 0xA0) return 0;   // overlong
        if (lead == 0xED && at(i + 1) >= 0xA0) return 0;  // surrogate halves
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !IsContinuation(at(i + 1)) || !IsContinuation(at(i + 2)) ||
            !IsContinuation(at(i + 3)))
            return 0;
        if (lead == 0xF0 && at(i + 1) < 0x90) return 0;   // overlong
        if (lead == 0xF4 && at(i + 1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    // Reached by stray continuation bytes, C0, C1 and F5 to FF.
    return 0;
}

void AppendUnicodeEscape(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    // Four digits, highest first: 0x2028 gives 2028 and 0x85 gives 0085. Codes above 0xFFFF would
    // lose their upper bits.
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

// Short escapes where JSON has them; other control characters as \u00xx.
void AppendAscii(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        AppendUnicodeEscape(out, static_cast<unsigned char>(c));
        return;
    }
    out.push_back(c);
}

// Next line, line separator and paragraph separator break JavaScript string literals: escape them.
bool AppendSeparatorEscape(std::string& out, std::string_view sequence) {
    unsigned code = 0;
    if (sequence == "\xC2\x85") {
        code = 0x85;
    } else if (sequence == "\xE2\x80\xA8") {
        code = 0x2028;
    } else if (sequence == "\xE2\x80\xA9") {
        code = 0x2029;
    } else {
        return false;
    }
    AppendUnicodeEscape(out, code);
    return true;
}

template <typename T>
void AppendInteger(std::string& out, T value) {
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters, so
    // the conversion cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <typename T>
bool AppendNonFinite(std::string& out, T value) {
    // JSON has no literals for NaN and the infinities, so they become quoted strings that
    // JsonRecord::ReadFloatingPoint turns back into numbers. False leaves a finite value to the
    // caller.
    if (std::isfinite(value)) return false;
    out += std::isnan(value) ? "\"NaN\"" : value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return true;
}

}  // namespace

// For {"a":1,"b":2}, key a finds the flag false and sets it, 1 only clears _afterKey, and key b
// finds the flag true and writes the comma.
void JsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // The root value has no container around it, hence no separator.
    if (_hasElement.empty()) return;
    if (_hasElement.back()) _text.push_back(',');
    _hasElement.back() = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _text.push_back('{');
    _hasElement.push_back(false);
}

void JsonWriter::EndObject() {
    _text.push_back('}');
    // Uncovers the parent's flag, which the matching Begin already set, so the parent's next
    // element gets a comma.
    if (!_hasElement.empty()) _hasElement.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _text.push_back('[');
    _hasElement.push_back(false);
}

void JsonWriter::EndArray() {
    _text.push_back(']');
    if (!_hasElement.empty()) _hasElement.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(name);
    _text.push_back(':');
    _afterKey = true;
}

void JsonWriter::Null() {
    BeforeValue();
    _text += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    AppendInteger(_text, value);
}

void JsonWriter::UInt(uint64_t value) {
    BeforeValue();
    AppendInteger(_text, value);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    if (!AppendNonFinite(_text, value)) JsonNumberFormat::AppendFloat(_text, value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (!AppendNonFinite(_text, value)) JsonNumberFormat::AppendDouble(_text, value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(value);
}

// Recurses once per nesting level, so stack use grows with the depth of the document.
void JsonWriter::Value(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::object:
            BeginObject();
            for (const auto& [name, member] : value.items()) {
                Key(name);
                Value(member);
            }
            EndObject();
            return;
        case JsonValue::value_t::array:
            BeginArray();
            for (const auto& element : value) Value(element);
            EndArray();
            return;
        case JsonValue::value_t::string:
            String(value.get_ref<const std::string&>());
            return;
        case JsonValue::value_t::boolean:
            Bool(value.get<bool>());
            return;
        case JsonValue::value_t::number_integer:
            Int(value.get<int64_t>());
            return;
        case JsonValue::value_t::number_unsigned:
            UInt(value.get<uint64_t>());
            return;
        case JsonValue::value_t::number_float:
            Double(value.get<double>());
            return;
        // Takes null itself and the library's kinds without a JSON text form, such as binary.
        default:
            Null();
            return;
    }
}

// Text that is not well-formed UTF-8 gets U+FFFD per bad byte, so what we write can always be read.
void JsonWriter::AppendEscaped(std::string_view value) {
    _text.push_back('"');
    for (size_t i = 0; i < value.size();) {
        const size_t length = SequenceLength(value, i);
        if (length == 0) {
            _text += kReplacementCharacter;
            // Steps over one byte, not the length the lead byte promised, so valid text after a
            // broken sequence is kept: E2 followed by ( gives U+FFFD, then (.
            ++i;
            continue;
        }
        if (length == 1) {
            AppendAscii(_text, value[i]);
        } else if (!AppendSeparatorEscape(_text, value.substr(i, length))) {
            _text.append(value.substr(i, length));
        }
        i += length;
    }
    _text.push_back('"');
}

}  // namespace engine
