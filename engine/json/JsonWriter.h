#pragma once
// Streams a compact JSON text: no spaces or line breaks, commas placed automatically, floats as
// JsonNumberFormat writes them (non-finite floats as the strings "NaN", "Infinity", "-Infinity").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Member name inside an object; the value written next belongs to it.
    void Key(std::string_view name);
    // A member name that is a C++ identifier, which JSON takes as it is: written without a look
    // for characters to escape.
    void IdentifierKey(std::string_view identifier);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // A whole document; its floating-point numbers are written as doubles.
    void Value(const JsonValue& value);

    const std::string& Text() const {
        Trim();
        return _text;
    }
    std::string TakeText() {
        Trim();
        _length = 0;
        return std::move(_text);
    }

private:
    void BeforeValue();
    // A value is complete: the next element of its array or object needs a comma.
    void AfterValue() { _needsComma = _depth > 0; }
    void Open(char bracket);
    void Close(char bracket);
    void AppendEscaped(std::string_view value);
    // Characters go into room made ahead in _text, without a size check and reallocation each.
    void Put(char c);
    void Put(std::string_view text);
    void Grow(size_t room);
    void Trim() const { _text.resize(_length); }
    // For the rare writes done by helpers that append to a string.
    template <typename Append>
    void PutThrough(Append append);
    template <typename T>
    void PutInteger(T value);

    // The text is the first _length characters; the rest is room.
    mutable std::string _text;
    size_t _length = 0;
    // Open arrays and objects.
    int _depth = 0;
    // The innermost open array or object already holds an element.
    bool _needsComma = false;
    bool _afterKey = false;
};

}  // namespace engine
