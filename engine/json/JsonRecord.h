#pragma once
// Plain records as JSON: declare a record's public fields once with VQ_JSON_RECORD, then ToJson
// writes one member per field in declaration order and FromJson reads them back without throwing.
//
//   struct Cell { bool isEmpty = true; int tier = 0; };
//   VQ_JSON_RECORD(Cell, isEmpty, tier)   // at namespace scope, in the namespace of Cell
//
// Supported field types: bool, integers, float, double, std::string, enums (written as their
// number), std::vector of any supported type, other declared records, and types that provide
//   void VqJsonWrite(engine::JsonWriter&, const T&);
//   bool VqJsonRead(const engine::JsonValue&, T&, engine::JsonReadContext&);
// in their namespace. A const getter named among the members (a count written beside a list) is
// written like a field and ignored when reading, as a read-only value.
//
// Reading is lenient: members missing from the text keep the
// record's current value, members the record lacks are ignored, and a name that matches no field
// exactly is matched without regard to case. A value of the wrong kind, an integer out of range or
// a malformed text refuses the whole document: the caller gets false or nothing, and one error line
// naming the member is logged.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonReadContext.h"
#include "engine/json/JsonWriter.h"

namespace engine {

// One declared member: a field (written and read) or a const getter (written only, ignored when read).
// Its name is the member's C++ identifier; quotedKey is the name as the writer puts it before the
// value, quotes and colon included.
template <typename Pointer>
struct JsonMember {
    std::string_view name;
    Pointer pointer;
    std::string_view quotedKey;
};

class JsonRecord {
public:
    // The member called name: exact match first, then ignoring ASCII case; null when absent.
    static const JsonValue* FindMember(const JsonValue& object, std::string_view name);
    static void LogRefusal(const JsonReadContext& context);
    // Reads a float member, accepting the strings the writer uses for non-finite values.
    static bool ReadFloatingPoint(const JsonValue& value, double& out, JsonReadContext& context);
    // Integers within [min, max]; anything else is refused with the reason.
    static bool ReadSignedInteger(const JsonValue& value, int64_t min, int64_t max, int64_t& out,
                                  JsonReadContext& context);
    static bool ReadUnsignedInteger(const JsonValue& value, uint64_t max, uint64_t& out,
                                    JsonReadContext& context);
    static bool ReadBool(const JsonValue& value, bool& out, JsonReadContext& context);
    static bool ReadString(const JsonValue& value, std::string& out, JsonReadContext& context);
};

namespace json_detail {

template <typename T>
concept DeclaredRecord = requires(const T* record) {
    VqJsonMembers(record);
};

template <typename T>
concept CustomCodec = requires(JsonWriter& writer, const T& value, const JsonValue& json, T& out,
                               JsonReadContext& context) {
    VqJsonWrite(writer, value);
    { VqJsonRead(json, out, context) } -> std::same_as<bool>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
inline constexpr bool kUnsupported = false;

}  // namespace json_detail

template <typename T>
void WriteJson(JsonWriter& writer, const T& value);
template <typename T>
bool ReadJson(const JsonValue& json, T& out, JsonReadContext& context);

namespace json_detail {

template <typename T, typename Pointer>
void WriteMember(JsonWriter& writer, const T& record, Pointer pointer) {
    if constexpr (std::is_member_function_pointer_v<Pointer>) {
        WriteJson(writer, (record.*pointer)());
    } else {
        WriteJson(writer, record.*pointer);
    }
}

}  // namespace json_detail

template <typename T>
void WriteJson(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteJson(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Int(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.UInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (json_detail::IsVector<T>::value) {
        writer.BeginArray();
        for (const typename T::value_type& element : value) WriteJson(writer, element);
        writer.EndArray();
    } else if constexpr (json_detail::DeclaredRecord<T>) {
        writer.BeginObject();
        std::apply(
            [&](const auto&... member) {
                ((writer.QuotedIdentifierKey(member.quotedKey),
                  json_detail::WriteMember(writer, value, member.pointer)),
                 ...);
            },
            VqJsonMembers(static_cast<const T*>(nullptr)));
        writer.EndObject();
    } else if constexpr (json_detail::CustomCodec<T>) {
        VqJsonWrite(writer, value);
    } else {
        static_assert(json_detail::kUnsupported<T>, "type has no JSON form: declare it with VQ_JSON_RECORD");
    }
}

// Reads the member called name of an object into field; an absent member leaves field as it was.
template <typename T>
bool ReadJsonMember(const JsonValue& object, std::string_view name, T& field, JsonReadContext& context) {
    const JsonValue* value = JsonRecord::FindMember(object, name);
    if (value == nullptr) return true;
    context.EnterMember(name);
    const bool ok = ReadJson(*value, field, context);
    context.Leave();
    return ok;
}

namespace json_detail {

template <typename T>
bool ReadInteger(const JsonValue& json, T& out, JsonReadContext& context) {
    if constexpr (std::is_unsigned_v<T>) {
        uint64_t value = 0;
        if (!JsonRecord::ReadUnsignedInteger(json, std::numeric_limits<T>::max(), value, context))
            return false;
        out = static_cast<T>(value);
    } else {
        int64_t value = 0;
        if (!JsonRecord::ReadSignedInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                           value, context))
            return false;
        out = static_cast<T>(value);
    }
    return true;
}

template <typename T>
bool ReadFloat(const JsonValue& json, T& out, JsonReadContext& context) {
    double value = 0;
    if (!JsonRecord::ReadFloatingPoint(json, value, context)) return false;
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
        return context.Fail("number out of range");
    out = static_cast<T>(value);
    return true;
}

template <typename T>
bool ReadVector(const JsonValue& json, T& out, JsonReadContext& context) {
    if (!Json::IsArray(json)) return context.Fail("expected an array");
    const size_t size = Json::ArraySize(json);
    T result;
    result.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        typename T::value_type element{};
        context.EnterElement(i);
        const bool ok = ReadJson(Json::Element(json, i), element, context);
        context.Leave();
        if (!ok) return false;
        result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
}

template <typename T, typename Member>
bool ReadMember(const JsonValue& object, const Member& member, T& out, JsonReadContext& context) {
    if constexpr (std::is_member_function_pointer_v<decltype(member.pointer)>) {
        return true;  // computed members are written for readers of the text, never read back
    } else {
        return ReadJsonMember(object, member.name, out.*(member.pointer), context);
    }
}

template <typename T>
bool ReadRecord(const JsonValue& json, T& out, JsonReadContext& context) {
    if (!Json::IsObject(json)) return context.Fail("expected an object");
    return std::apply([&](const auto&... member) { return (ReadMember(json, member, out, context) && ...); },
                      VqJsonMembers(static_cast<const T*>(nullptr)));
}

}  // namespace json_detail

template <typename T>
bool ReadJson(const JsonValue& json, T& out, JsonReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        return JsonRecord::ReadBool(json, out, context);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!json_detail::ReadInteger(json, number, context)) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return json_detail::ReadInteger(json, out, context);
    } else if constexpr (std::is_floating_point_v<T>) {
        return json_detail::ReadFloat(json, out, context);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonRecord::ReadString(json, out, context);
    } else if constexpr (json_detail::IsVector<T>::value) {
        return json_detail::ReadVector(json, out, context);
    } else if constexpr (json_detail::DeclaredRecord<T>) {
        return json_detail::ReadRecord(json, out, context);
    } else if constexpr (json_detail::CustomCodec<T>) {
        return VqJsonRead(json, out, context);
    } else {
        static_assert(json_detail::kUnsupported<T>, "type has no JSON form: declare it with VQ_JSON_RECORD");
    }
}

// Compact JSON text of a value.
template <typename T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    WriteJson(writer, value);
    return writer.TakeText();
}

// Reads a document into out; out is changed only on success. Members absent from the document keep
// the values out had, so out carries the defaults.
template <typename T>
bool FromJsonValue(const JsonValue& document, T& out) {
    JsonReadContext context;
    T result = out;
    if (!ReadJson(document, result, context)) {
        JsonRecord::LogRefusal(context);
        return false;
    }
    out = std::move(result);
    return true;
}

template <typename T>
bool FromJson(std::string_view text, T& out) {
    const std::shared_ptr<const JsonValue> document = Json::ParseShared(text);
    return document && FromJsonValue(*document, out);
}

// For text from outside: deeper documents are refused before they are parsed.
template <typename T>
bool FromUntrustedJson(std::string_view text, T& out, size_t maxDepth = Json::kUntrustedMaxDepth) {
    const std::shared_ptr<const JsonValue> document = Json::ParseUntrustedShared(text, maxDepth);
    return document && FromJsonValue(*document, out);
}

// A default-made T filled from the text, or nothing.
template <typename T>
std::optional<T> FromJson(std::string_view text) {
    T result{};
    if (!FromJson(text, result)) return std::nullopt;
    return result;
}

}  // namespace engine

// Declares the JSON members of a plain record, in the order given: public fields, and const getters
// that are written as computed members.
#define VQ_JSON_RECORD(Type, ...)                                               \
    [[maybe_unused]] constexpr auto VqJsonMembers(const Type*) {                \
        using VqJsonSelf = Type;                                                \
        return std::make_tuple(VQ_JSON_FOR_EACH(VQ_JSON_MEMBER_, __VA_ARGS__)); \
    }

// The same for a class template of one type parameter: VQ_JSON_TEMPLATE_RECORD(Matrix, rows, Count).
#define VQ_JSON_TEMPLATE_RECORD(Template, ...)                                  \
    template <typename VqJsonParameter>                                         \
    constexpr auto VqJsonMembers(const Template<VqJsonParameter>*) {            \
        using VqJsonSelf = Template<VqJsonParameter>;                           \
        return std::make_tuple(VQ_JSON_FOR_EACH(VQ_JSON_MEMBER_, __VA_ARGS__)); \
    }

#define VQ_JSON_MEMBER_(member)                           \
    ::engine::JsonMember<decltype(&VqJsonSelf::member)> { \
#member, &VqJsonSelf::member, "\"" #member "\":"  \
    }

// Applies macro to every argument, separated by commas (up to 256 arguments).
#define VQ_JSON_FOR_EACH(macro, ...) __VA_OPT__(VQ_JSON_EXPAND_(VQ_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define VQ_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(, VQ_JSON_FOR_EACH_AGAIN_ VQ_JSON_PARENS_(macro, __VA_ARGS__))
#define VQ_JSON_FOR_EACH_AGAIN_() VQ_JSON_FOR_EACH_STEP_
#define VQ_JSON_PARENS_ ()
#define VQ_JSON_EXPAND_(...) \
    VQ_JSON_EXPAND3_(VQ_JSON_EXPAND3_(VQ_JSON_EXPAND3_(VQ_JSON_EXPAND3_(__VA_ARGS__))))
#define VQ_JSON_EXPAND3_(...) \
    VQ_JSON_EXPAND2_(VQ_JSON_EXPAND2_(VQ_JSON_EXPAND2_(VQ_JSON_EXPAND2_(__VA_ARGS__))))
#define VQ_JSON_EXPAND2_(...) \
    VQ_JSON_EXPAND1_(VQ_JSON_EXPAND1_(VQ_JSON_EXPAND1_(VQ_JSON_EXPAND1_(__VA_ARGS__))))
#define VQ_JSON_EXPAND1_(...) __VA_ARGS__
