/*
 * Checks JSON values and converts them to numbers, strings, vectors, rotations, colours,
 * enumeration values and assets, which the header's templates then fit to the field's own type. A
 * function returns true with its result in the out parameter, or records a reason in the context
 * and returns false. DecodeFields walks a whole object and hands each member to the TypeInfo;
 * nested records come back to it through DecodeRecord. Range checks stand before the narrowing
 * casts, which would otherwise change the value or be undefined.
 */
#include "engine/resources/FieldCodec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

// Appends one setter per member present in the JSON, so a field the document omits gets none and
// keeps the value the instance already has. On failure the setters of earlier members stay in out;
// DecodeRecord drops them with its local vector.
bool FieldCodec::DecodeFields(const JsonValue& json, const TypeInfo& type, DecodeContext& context,
                              std::vector<FieldApplier>& out) {
    if (!json.is_object()) return context.Fail("expected an object of fields");
    for (const auto& [name, value] : json.items()) {
        context.EnterMember(name);
        FieldApplier apply;
        TypeInfo::FieldResult result = type.DecodeField(name, value, context, apply);
        // Has to run before Leave, while this member is still entered in the context. Only an
        // unknown name gets its message here; for other failures the field's own decoder is relied
        // on to have recorded one.
        if (result == TypeInfo::FieldResult::Unknown) context.Fail("unknown field");
        context.Leave();
        if (result != TypeInfo::FieldResult::Decoded) return false;
        out.push_back(std::move(apply));
    }
    return true;
}

bool FieldCodec::DecodeBool(const JsonValue& json, DecodeContext& context, bool& out) {
    if (!json.is_boolean()) return context.Fail("expected a boolean");
    out = json.get<bool>();
    return true;
}

bool FieldCodec::DecodeInteger(const JsonValue& json, DecodeContext& context, int64_t min, int64_t max,
                               int64_t& out) {
    // A number written as 5.0 is stored as floating point, so it is refused.
    if (!json.is_number_integer()) return context.Fail("expected an integer");
    // Compared as uint64_t, because 18446744073709551615 read as int64_t would become -1 and pass
    // for a signed field. min needs no test here, since the callers pass zero or less.
    if (json.is_number_unsigned()) {
        uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(max)) return context.Fail("integer out of range");
        out = static_cast<int64_t>(value);
        return true;
    }
    int64_t value = json.get<int64_t>();
    if (value < min || value > max) return context.Fail("integer out of range");
    out = value;
    return true;
}

bool FieldCodec::DecodeNumber(const JsonValue& json, DecodeContext& context, bool isFloat, double& out) {
    if (!json.is_number()) return context.Fail("expected a number");
    double value = json.get<double>();
    // Casting a double beyond float's range is undefined, so 1e39 is refused for a float field but
    // accepted for a double.
    if (isFloat && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return context.Fail("number out of range");
    out = value;
    return true;
}

bool FieldCodec::DecodeEnum(const JsonValue& json, DecodeContext& context, std::type_index type, int64_t min,
                            int64_t max, int64_t& out) {
    // Null for an enumeration without registered names: integers are then checked only against the
    // underlying type's range, and names are refused.
    const EnumInfo* names = TypeRegistry::Instance().FindEnum(type);
    const std::string what = names ? "a value of " + names->name() : std::string("an enumeration value");
    if (json.is_number_integer()) {
        int64_t value = 0;
        if (!DecodeInteger(json, context, min, max, value)) return false;
        if (names && !names->Accepts(value))
            return context.Fail(what + ": no value " + std::to_string(value));
        out = value;
        return true;
    }
    if (!names) return context.Fail("expected an integer (the enumeration has no registered names)");
    auto byName = [&](const JsonValue& item, int64_t& value) {
        if (!item.is_string()) return context.Fail("expected " + what + " (name or integer)");
        if (!names->ValueOf(item.get_ref<const std::string&>(), value))
            return context.Fail(what + ": unknown name " + item.get<std::string>());
        return true;
    };
    // An array given for a plain enumeration skips this branch and fails in byName as a
    // non-string. For flags, names worth 1 and 4 combine to 5, and an empty array gives 0.
    if (json.is_array() && names->isFlags()) {
        int64_t combined = 0;
        for (const JsonValue& item : json) {
            int64_t value = 0;
            if (!byName(item, value)) return false;
            combined |= value;
        }
        out = combined;
        return true;
    }
    return byName(json, out);
}

bool FieldCodec::DecodeString(const JsonValue& json, DecodeContext& context, std::string& out) {
    if (!json.is_string()) return context.Fail("expected a string");
    out = json.get<std::string>();
    return true;
}

bool FieldCodec::DecodeFloats(const JsonValue& json, DecodeContext& context, size_t count, float* x, float* y,
                              float* z, float* w) {
    // Indexed by count; the first two entries are fillers.
    static const char* const kExpected[] = {"", "", "expected a vector [x, y]", "expected a vector [x, y, z]",
                                            "expected a vector [x, y, z, w]"};
    float* slots[] = {x, y, z, w};
    if (!json.is_array() || json.size() != count) return context.Fail(kExpected[count]);
    for (size_t i = 0; i < count; ++i) {
        // Components go straight to the target, so a bad later element leaves the earlier ones
        // already written.
        if (!json[i].is_number()) return context.Fail(kExpected[count]);
        double v = json[i].get<double>();
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return context.Fail("number out of range");
        *slots[i] = static_cast<float>(v);
    }
    return true;
}

bool FieldCodec::DecodeInts(const JsonValue& json, DecodeContext& context, size_t count, int* x, int* y,
                            int* z) {
    const char* expected =
        count == 2 ? "expected an integer vector [x, y]" : "expected an integer vector [x, y, z]";
    int* slots[] = {x, y, z};
    if (!json.is_array() || json.size() != count) return context.Fail(expected);
    for (size_t i = 0; i < count; ++i) {
        if (!json[i].is_number_integer()) return context.Fail(expected);
        const JsonValue& item = json[i];
        // Tested before the cast, which would turn 4294967297 into 1; unsigned items are split off
        // as in DecodeInteger.
        bool outOfRange = item.is_number_unsigned()
                              ? item.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : (item.get<int64_t>() < std::numeric_limits<int>::min() ||
                                 item.get<int64_t>() > std::numeric_limits<int>::max());
        if (outOfRange) return context.Fail("integer out of range");
        int64_t v = item.get<int64_t>();
        *slots[i] = static_cast<int>(v);
    }
    return true;
}

bool FieldCodec::DecodeRotation(const JsonValue& json, DecodeContext& context, Quaternion& out) {
    Vector3 euler;
    // Checked ahead of DecodeFloats so that a wrong shape is reported in terms of angles; a
    // non-number element still gets the vector message.
    if (!json.is_array() || json.size() != 3)
        return context.Fail("expected Euler angles in degrees [x, y, z]");
    if (!DecodeFloats(json, context, 3, &euler.x, &euler.y, &euler.z, nullptr)) return false;
    out = Quaternion::Euler(euler);
    return true;
}

bool FieldCodec::DecodeColor(const JsonValue& json, DecodeContext& context, Color& out) {
    static constexpr const char* kExpected = "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
    if (json.is_string()) {
        if (!Color::FromHex(json.get_ref<const std::string&>(), out)) return context.Fail(kExpected);
        return true;
    }
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return context.Fail(kExpected);
    // Alpha starts at 1, so [1, 0, 0] becomes an opaque red.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) return context.Fail(kExpected);
        double v = json[i].get<double>();
        if (v < 0.0 || v > 1.0) return context.Fail("colour channel outside 0..1");
        channels[i] = static_cast<float>(v);
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool FieldCodec::DecodeAssetPath(const JsonValue& json, DecodeContext& context, AssetKind kind,
                                 std::shared_ptr<Asset>& out) {
    if (!json.is_string()) return context.Fail("expected a resource path");
    const std::string& path = json.get_ref<const std::string&>();
    out = context.LoadAsset(path, kind);
    if (!out) return context.Fail("no loadable asset at " + path);
    return true;
}

}  // namespace engine
