#pragma once
// Streams a compact JSON text: no spaces or line breaks, commas placed automatically, floats in the
// reference serializer's form (non-finite floats as the strings "NaN", "Infinity", "-Infinity").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // A whole document; its floating-point numbers are written as doubles.
    void Value(const JsonValue& value);

    const std::string& Text() const { return _text; }
    std::string TakeText() { return std::move(_text); }

private:
    void BeforeValue();
    void AppendEscaped(std::string_view value);

    std::string _text;
    // One entry per open array or object: whether it already holds an element.
    std::vector<bool> _hasElement;
    bool _afterKey = false;
};

}  // namespace engine
