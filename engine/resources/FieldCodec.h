/*
 * Turns a JSON value into a deferred setter in two phases. Decode picks a branch at compile time
 * from the field's C++ type, checks the value against the DecodeContext, and captures the result
 * in a closure; running that closure later with a BuildContext writes the field. Containers,
 * optionals and records nest by decoding their parts into inner setters first, so a failure at any
 * depth returns false before an outer setter is assigned. Only references need the BuildContext
 * itself, since their target objects exist per build; the other setters ignore it or pass it on.
 */
#pragma once
// Decodes document values into setters for registered fields, chosen by the field's C++ type:
//   bool                      true / false
//   integers                  a JSON integer within the type's range
//   float, double             any JSON number
//   std::string               a string
//   enums                     a value name ("Speed") or its integer; flag sets also ["A", "B"]
//   Vector2/3/4               [x, y], [x, y, z], [x, y, z, w]
//   Vector2Int, Vector3Int    [x, y], [x, y, z] of integers
//   Quaternion                Euler angles in degrees [x, y, z]
//   Color                     "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (0..1)
//   Ref<T>                    the local id (string or integer) of an object or component of the same
//                             document; an object id on a component field picks its first T; null: empty
//   std::shared_ptr<A>        the resource path of an asset A (template, sprite, clip, text, data
//                             asset), loaded through the store and shared by clones; null: empty
//   std::vector<E>            an array of E
//   std::optional<E>          an E; null: empty
//   registered records        an object of the record's fields
//   anything else that provides  bool VqDecodeField(const JsonValue&, DecodeContext&, T&)  (by ADL)
// Values are checked while decoding, so a document is refused before anything is built.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Asset.h"
#include "engine/resources/BuildContext.h"
#include "engine/resources/DecodeContext.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace codec_detail {
// These traits match a template's specialisations whatever their arguments, which std::is_same
// cannot do. They match the exact type, so a class derived from std::vector counts as a plain
// class and not as a vector.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Satisfied when a call to VqDecodeField compiles for T and returns exactly bool. An overload with
// another return type does not match, and the type then falls through to the built-in branches of
// Decode.
template <class T>
concept CustomDecoder = requires(const JsonValue& json, DecodeContext& context, T& value) {
    { VqDecodeField(json, context, value) } -> std::same_as<bool>;
};
// Depends on T so that the static_assert using it fires only when Decode is instantiated for an
// unsupported type; a plain false could be rejected even if that branch were never used.
template <class T>
inline constexpr bool kUnsupported = false;
}  // namespace codec_detail

class FieldCodec {
public:
    // Writes one decoded value into a field. It may run many times, once per instance built, so
    // the closures keep their captured values and copy from them instead of moving out.
    template <class V>
    using Setter = std::function<void(V&, const BuildContext&)>;

    // The order of the branches matters. A custom decoder comes first and so overrides the
    // built-in handling of its type. Plain types come before the class test because std::string,
    // the vectors, Quaternion and Color would otherwise be looked up as registered records. `out`
    // is assigned only on success.
    template <class V>
    static bool Decode(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        static_assert(!std::is_const_v<V>, "registered fields cannot be const");
        if constexpr (codec_detail::CustomDecoder<V>) {
            V value{};
            if (!VqDecodeField(json, context, value)) {
                // A custom decoder may return false without giving a reason; this supplies one, so
                // that the refusal still carries a text, and keeps any more precise text already
                // recorded.
                if (!context.failed()) context.Fail("value refused");
                return false;
            }
            out = Assign(std::move(value));
            return true;
        } else if constexpr (codec_detail::IsRef<V>::value) {
            return DecodeRef(json, context, out);
        } else if constexpr (codec_detail::IsSharedPtr<V>::value) {
            return DecodeAsset(json, context, out);
        } else if constexpr (codec_detail::IsVector<V>::value) {
            return DecodeVector(json, context, out);
        } else if constexpr (codec_detail::IsOptional<V>::value) {
            return DecodeOptional(json, context, out);
        } else if constexpr (IsPlain<V>()) {
            V value{};
            if (!DecodePlain(json, context, value)) return false;
            out = Assign(std::move(value));
            return true;
        } else if constexpr (std::is_class_v<V>) {
            return DecodeRecord(json, context, out);
        } else {
            static_assert(codec_detail::kUnsupported<V>, "this field type cannot be registered");
            return false;
        }
    }

    // Decodes an object of `type`'s fields into setters for an instance of that type.
    static bool DecodeFields(const JsonValue& json, const TypeInfo& type, DecodeContext& context,
                             std::vector<FieldApplier>& out);

    // A plain value (numbers, strings, enums, vectors, rotations, colours) decoded in place.
    template <class V>
    static bool DecodePlain(const JsonValue& json, DecodeContext& context, V& out);

private:
    // Must stay in step with DecodePlainImpl, whose last branch takes whatever is left to be a
    // Color. A type added here needs its own branch there.
    template <class V>
    static constexpr bool IsPlain() {
        return std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
               std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4> ||
               std::is_same_v<V, Vector2Int> || std::is_same_v<V, Vector3Int> ||
               std::is_same_v<V, Quaternion> || std::is_same_v<V, Color>;
    }

    // The value is moved into the closure once and then copied into each target, so every instance
    // gets its own copy and the setter stays reusable.
    template <class V>
    static Setter<V> Assign(V value) {
        return [value = std::move(value)](V& target, const BuildContext&) { target = value; };
    }

    // Smallest value accepted for an integer field, widened to int64_t: -128 for int8_t, 0 for any
    // unsigned type.
    template <class I>
    static constexpr int64_t IntMin() {
        if constexpr (std::is_unsigned_v<I>)
            return 0;
        else
            return static_cast<int64_t>(std::numeric_limits<I>::min());
    }
    // Largest value accepted, widened to int64_t: 255 for uint8_t, 4294967295 for uint32_t. Types
    // of eight bytes stop at the int64_t maximum, so a uint64_t field takes no more than
    // 9223372036854775807, the most the int64_t carrier can hold.
    template <class I>
    static constexpr int64_t IntMax() {
        if constexpr (sizeof(I) >= sizeof(int64_t))
            return std::numeric_limits<int64_t>::max();
        else
            return static_cast<int64_t>(std::numeric_limits<I>::max());
    }

    template <class V>
    static bool DecodePlainImpl(const JsonValue& json, DecodeContext& context, V& out) {
        // bool has to be tested before the integral branch, because std::is_integral_v<bool> is
        // true and the field would then be decoded as a number.
        if constexpr (std::is_same_v<V, bool>) {
            return DecodeBool(json, context, out);
        } else if constexpr (std::is_integral_v<V>) {
            int64_t value = 0;
            // The bounds are those of V, so the narrowing cast below keeps the value: for a
            // uint8_t field the range handed over is 0 to 255.
            if (!DecodeInteger(json, context, IntMin<V>(), IntMax<V>(), value)) return false;
            out = static_cast<V>(value);
            return true;
        } else if constexpr (std::is_floating_point_v<V>) {
            double value = 0.0;
            // The flag tells DecodeNumber that the double it returns will be narrowed to float.
            if (!DecodeNumber(json, context, std::is_same_v<V, float>, value)) return false;
            out = static_cast<V>(value);
            return true;
        } else if constexpr (std::is_enum_v<V>) {
            using U = std::underlying_type_t<V>;
            int64_t value = 0;
            // The enumeration is looked up by its runtime type, and the bounds come from its
            // underlying type, so an enum over uint8_t gets 0 to 255 and the cast through U loses
            // nothing.
            if (!DecodeEnum(json, context, std::type_index(typeid(V)), IntMin<U>(), IntMax<U>(), value))
                return false;
            out = static_cast<V>(static_cast<U>(value));
            return true;
        } else if constexpr (std::is_same_v<V, std::string>) {
            return DecodeString(json, context, out);
        } else if constexpr (std::is_same_v<V, Vector2>) {
            // The components are written straight into `out` through pointers. `count` gives the
            // array length, and the pointers past it are null, as z and w are here.
            return DecodeFloats(json, context, 2, &out.x, &out.y, nullptr, nullptr);
        } else if constexpr (std::is_same_v<V, Vector3>) {
            return DecodeFloats(json, context, 3, &out.x, &out.y, &out.z, nullptr);
        } else if constexpr (std::is_same_v<V, Vector4>) {
            return DecodeFloats(json, context, 4, &out.x, &out.y, &out.z, &out.w);
        } else if constexpr (std::is_same_v<V, Vector2Int>) {
            return DecodeInts(json, context, 2, &out.x, &out.y, nullptr);
        } else if constexpr (std::is_same_v<V, Vector3Int>) {
            return DecodeInts(json, context, 3, &out.x, &out.y, &out.z);
        } else if constexpr (std::is_same_v<V, Quaternion>) {
            return DecodeRotation(json, context, out);
        } else {
            return DecodeColor(json, context, out);
        }
    }

    // Decodes each element into its own setter, so elements may themselves be references, assets,
    // records or further vectors. The first bad element refuses the whole array; an empty array is
    // valid and yields a setter that empties the field.
    template <class V>
    static bool DecodeVector(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        using E = typename V::value_type;
        if (!Json::IsArray(json)) return context.Fail("expected an array");
        const size_t size = Json::ArraySize(json);
        std::vector<Setter<E>> elements;
        elements.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            context.EnterElement(i);
            Setter<E> element;
            bool ok = Decode<E>(Json::Element(json, i), context, element);
            // Runs before the result is tested, so the context returns to the array's level on
            // failure as well as on success.
            context.Leave();
            if (!ok) return false;
            elements.push_back(std::move(element));
        }
        // Replaces the field's contents instead of appending: a vector that a constructor filled
        // with three entries holds just 5 and 7 after [5, 7].
        out = [elements = std::move(elements)](V& target, const BuildContext& build) {
            target.clear();
            target.reserve(elements.size());
            for (const Setter<E>& set : elements) {
                // A fresh value for each element, so a record element starts from its own defaults
                // and takes nothing over from the one before it.
                E value{};
                set(value, build);
                target.push_back(std::move(value));
            }
        };
        return true;
    }

    // Null is handled here and never reaches the inner decoder, so for an optional of a reference
    // or asset it empties the optional itself rather than storing an empty pointer in it.
    template <class V>
    static bool DecodeOptional(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        using E = typename V::value_type;
        if (Json::IsNull(json)) {
            out = [](V& target, const BuildContext&) { target.reset(); };
            return true;
        }
        Setter<E> inner;
        if (!Decode<E>(json, context, inner)) return false;
        out = [inner = std::move(inner)](V& target, const BuildContext& build) {
            // emplace() discards any earlier value and constructs a new E before the inner setter
            // runs, so members that the setter does not touch have E's defaults, not leftovers.
            inner(target.emplace(), build);
        };
        return true;
    }

    // Looks the record up in the registry at run time, so an unregistered struct compiles but is
    // refused when a document uses it. The setter applies the field setters in order to the
    // existing target and does not reset it first; a member without a setter keeps its value.
    template <class V>
    static bool DecodeRecord(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        const TypeInfo* type = TypeRegistry::Instance().Find<V>();
        if (!type || type->kind() != TypeKind::Record)
            return context.Fail("type " + TypeRegistry::Instance().NameOf(typeid(V)) +
                                " is not a registered record");
        std::vector<FieldApplier> fields;
        if (!DecodeFields(json, *type, context, fields)) return false;
        out = [fields = std::move(fields)](V& target, const BuildContext& build) {
            for (const FieldApplier& apply : fields) apply(&target, build);
        };
        return true;
    }

    // Checks the reference while decoding but stores only a LocalTarget, not a pointer. The
    // pointer is found through the BuildContext on each build, so one decoded document can serve
    // several instances, each resolving the reference in its own build.
    template <class V>
    static bool DecodeRef(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<V>().get())>>;
        static_assert(std::is_base_of_v<Object, T>, "Ref fields point at objects or components");
        if (Json::IsNull(json)) {
            out = [](V& target, const BuildContext&) { target = nullptr; };
            return true;
        }
        DecodeContext::RefWant want;
        if constexpr (std::is_base_of_v<Component, T>) {
            // The capture-free test lets ResolveRef, which is not a template, ask whether a
            // component is a T; classes derived from T pass too.
            want.isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        } else {
            want.object = true;
        }
        want.typeName = TypeRegistry::Instance().NameOf(typeid(T));
        LocalTarget target;
        if (!context.ResolveRef(json, want, target)) return false;
        // Build.Resolve gives a base pointer, so the cast restores T; if the cast does not match,
        // the reference becomes null.
        out = [target](V& ref, const BuildContext& build) { ref = dynamic_cast<T*>(build.Resolve(target)); };
        return true;
    }

    // Obtains the asset during decoding, so a bad path refuses the document before a build. The
    // closure holds a shared_ptr, which keeps the asset alive as long as the setter exists and
    // gives every target the same asset.
    template <class V>
    static bool DecodeAsset(const JsonValue& json, DecodeContext& context, Setter<V>& out) {
        using A = std::remove_cv_t<typename V::element_type>;
        static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields hold assets");
        if (Json::IsNull(json)) {
            out = [](V& target, const BuildContext&) { target.reset(); };
            return true;
        }
        std::shared_ptr<Asset> loaded;
        if (!DecodeAssetPath(json, context, A::kKind, loaded)) return false;
        std::shared_ptr<A> asset = std::dynamic_pointer_cast<A>(loaded);
        // The kind passed above may cover several asset classes, so the exact class is checked
        // here as well. The message reads loaded->path(), which relies on DecodeAssetPath leaving
        // a non-null asset whenever it returns true.
        if (!asset)
            return context.Fail("asset " + loaded->path() + " is not a " +
                                TypeRegistry::Instance().NameOf(typeid(A)));
        out = [asset = std::move(asset)](V& target, const BuildContext&) { target = asset; };
        return true;
    }

    static bool DecodeBool(const JsonValue& json, DecodeContext& context, bool& out);
    static bool DecodeInteger(const JsonValue& json, DecodeContext& context, int64_t min, int64_t max,
                              int64_t& out);
    static bool DecodeNumber(const JsonValue& json, DecodeContext& context, bool isFloat, double& out);
    static bool DecodeEnum(const JsonValue& json, DecodeContext& context, std::type_index type, int64_t min,
                           int64_t max, int64_t& out);
    static bool DecodeString(const JsonValue& json, DecodeContext& context, std::string& out);
    static bool DecodeFloats(const JsonValue& json, DecodeContext& context, size_t count, float* x, float* y,
                             float* z, float* w);
    static bool DecodeInts(const JsonValue& json, DecodeContext& context, size_t count, int* x, int* y,
                           int* z);
    static bool DecodeRotation(const JsonValue& json, DecodeContext& context, Quaternion& out);
    static bool DecodeColor(const JsonValue& json, DecodeContext& context, Color& out);
    static bool DecodeAssetPath(const JsonValue& json, DecodeContext& context, AssetKind kind,
                                std::shared_ptr<Asset>& out);
};

// Gives the value at once, without a setter, for callers that need it while decoding. Types that
// need a build or a registry record, such as Ref or a struct, are stopped at compile time.
template <class V>
bool FieldCodec::DecodePlain(const JsonValue& json, DecodeContext& context, V& out) {
    static_assert(IsPlain<V>(), "not a plain value type");
    return DecodePlainImpl(json, context, out);
}

}  // namespace engine
