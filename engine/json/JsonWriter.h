#pragma once
// Streams a compact JSON text: no spaces or line breaks, commas placed automatically, floats as
// JsonNumberFormat writes them (non-finite floats as the strings "NaN", "Infinity", "-Infinity").
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Member name inside an object; the value written next belongs to it.
    void Key(std::string_view name);
    // A member name that is a C++ identifier, which JSON takes as it is, with its quotes and colon
    // already around it ("\"name\":"): written without a look for characters to escape.
    void QuotedIdentifierKey(std::string_view quotedKey) {
        BeforeValue();
        Put(quotedKey);
        _afterKey = true;
    }

    void Null();
    void Bool(bool value) {
        BeforeValue();
        Put(value ? std::string_view("true") : std::string_view("false"));
        AfterValue();
    }
    void Int(int64_t value) {
        BeforeValue();
        PutInteger(value);
        AfterValue();
    }
    void UInt(uint64_t value) {
        BeforeValue();
        PutInteger(value);
        AfterValue();
    }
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
    // The longest integer text: a sign and twenty digits.
    static constexpr size_t kIntegerRoom = 21;

    void BeforeValue() {
        if (_afterKey) {
            _afterKey = false;
            return;
        }
        if (_needsComma) Put(',');
    }
    // A value is complete: the next element of its array or object needs a comma.
    void AfterValue() { _needsComma = _depth > 0; }
    void Open(char bracket) {
        BeforeValue();
        Put(bracket);
        ++_depth;
        _needsComma = false;
    }
    void Close(char bracket) {
        Put(bracket);
        if (_depth > 0) --_depth;
        AfterValue();
    }
    void AppendEscaped(std::string_view value);
    // Characters go into room made ahead in _text, without a size check and reallocation each.
    void Reserve(size_t room) {
        if (_text.size() - _length < room) Grow(room);
    }
    void PutUnchecked(char c) { _text[_length++] = c; }
    void PutUnchecked(std::string_view text) {
        std::memcpy(_text.data() + _length, text.data(), text.size());
        _length += text.size();
    }
    void Put(char c) {
        Reserve(1);
        PutUnchecked(c);
    }
    void Put(std::string_view text) {
        Reserve(text.size());
        PutUnchecked(text);
    }
    void Grow(size_t room);
    void Trim() const { _text.resize(_length); }
    // For the rare writes done by helpers that append to a string.
    template <typename Append>
    void PutThrough(Append append);
    // Integers are written straight into the room ahead; a single digit (most numbers of a save)
    // without the general conversion.
    template <typename T>
    void PutInteger(T value) {
        Reserve(kIntegerRoom);
        if (value >= 0 && value < 10) {
            PutUnchecked(static_cast<char>('0' + value));
            return;
        }
        char* start = _text.data() + _length;
        _length += static_cast<size_t>(std::to_chars(start, start + kIntegerRoom, value).ptr - start);
    }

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
