#include "engine/json/JsonWriter.h"

#include <algorithm>
#include <array>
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

// The bytes JSON takes as they are: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// The end of the run of plain bytes starting at text[i].
size_t PlainRunEnd(std::string_view text, size_t i) {
    while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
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
bool AppendNonFinite(std::string& out, T value) {
    // JSON has no literals for NaN and the infinities, so they become quoted strings that
    // JsonRecord::ReadFloatingPoint turns back into numbers. False leaves a finite value to the
    // caller.
    if (std::isfinite(value)) return false;
    out += std::isnan(value) ? "\"NaN\"" : value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return true;
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(name);
    Put(':');
    _afterKey = true;
}

void JsonWriter::Null() {
    BeforeValue();
    Put("null");
    AfterValue();
}

void JsonWriter::Float(float value) {
    BeforeValue();
    PutThrough([value](std::string& text) {
        if (!AppendNonFinite(text, value)) JsonNumberFormat::AppendFloat(text, value);
    });
    AfterValue();
}

void JsonWriter::Double(double value) {
    BeforeValue();
    PutThrough([value](std::string& text) {
        if (!AppendNonFinite(text, value)) JsonNumberFormat::AppendDouble(text, value);
    });
    AfterValue();
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(value);
    AfterValue();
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
// Runs of plain ASCII (member names, numbers as text: nearly everything a save holds) are copied in
// one append; only the bytes around them are looked at one sequence at a time.
void JsonWriter::AppendEscaped(std::string_view value) {
    Put('"');
    for (size_t i = 0; i < value.size();) {
        const size_t plainEnd = PlainRunEnd(value, i);
        if (plainEnd != i) {
            Put(value.substr(i, plainEnd - i));
            i = plainEnd;
            continue;
        }
        const size_t length = SequenceLength(value, i);
        if (length == 0) {
            Put(kReplacementCharacter);
            ++i;
            continue;
        }
        if (length == 1) {
            PutThrough([c = value[i]](std::string& text) { AppendAscii(text, c); });
        } else {
            const std::string_view sequence = value.substr(i, length);
            PutThrough([sequence](std::string& text) {
                if (!AppendSeparatorEscape(text, sequence)) text.append(sequence);
            });
        }
        i += length;
    }
    Put('"');
}

void JsonWriter::Grow(size_t room) {
    _text.resize(std::max(_text.size() * 2, _length + room + 256));
}

template <typename Append>
void JsonWriter::PutThrough(Append append) {
    Trim();
    append(_text);
    _length = _text.size();
}

}  // namespace engine
