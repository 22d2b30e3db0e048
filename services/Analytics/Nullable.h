#pragma once
// A wire member that may never have been set: written as JSON null until it holds a value, so the
// server can tell "unknown" from an empty text.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

template <class T>
class Nullable {
public:
    Nullable() = default;
    template <class U>
    requires std::is_constructible_v<T, U&&> &&(!std::is_same_v<std::decay_t<U>, Nullable>)Nullable(U&& value)
        : _value(T(std::forward<U>(value))) {}

    template <class U>
    requires std::is_constructible_v<T, U&&> &&(!std::is_same_v<std::decay_t<U>, Nullable>)Nullable&
    operator=(U&& value) {
        _value = T(std::forward<U>(value));
        return *this;
    }
    void Reset() { _value.reset(); }

    bool HasValue() const { return _value.has_value(); }
    explicit operator bool() const { return HasValue(); }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }
    // The value, or `fallback` while unset.
    T ValueOr(T fallback) const { return _value.value_or(std::move(fallback)); }

    friend bool operator==(const Nullable&, const Nullable&) = default;

private:
    std::optional<T> _value;
};

using NullableString = Nullable<std::string>;

template <class T>
void VqJsonWrite(engine::JsonWriter& writer, const Nullable<T>& value) {
    if (!value) {
        writer.Null();
        return;
    }
    engine::WriteJson(writer, *value);
}

template <class T>
bool VqJsonRead(const engine::JsonValue& json, Nullable<T>& out, engine::JsonReadContext& context) {
    if (engine::Json::IsNull(json)) {
        out.Reset();
        return true;
    }
    T value{};
    if (!engine::ReadJson(json, value, context)) return false;
    out = std::move(value);
    return true;
}

}  // namespace Velquin::GameUtils
