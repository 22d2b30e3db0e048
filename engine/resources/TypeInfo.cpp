/*
 * Turns a named JSON field into a setter and tests whether one registered class derives from
 * another. Both walk up the bases, looking each up in TypeRegistry during the call.
 */
#include "engine/resources/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

TypeInfo::TypeInfo(std::string name, TypeKind kind, std::type_index type)
    : _name(std::move(name)), _kind(kind), _type(type) {}

const FieldInfo* TypeInfo::FindOwnField(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

TypeInfo::FieldResult TypeInfo::DecodeField(std::string_view name, const JsonValue& value,
                                            DecodeContext& context, FieldApplier& out) const {
    // An own field hides a base field of the same name, even when its value is refused.
    if (const FieldInfo* f = FindOwnField(name))
        return f->decode(value, context, out) ? FieldResult::Decoded : FieldResult::Refused;
    if (!_base) return FieldResult::Unknown;
    const TypeInfo* base = TypeRegistry::Instance().Find(*_base);
    if (!base) return FieldResult::Unknown;
    FieldApplier inner;
    FieldResult result = base->DecodeField(name, value, context, inner);
    if (result != FieldResult::Decoded) return result;
    // The inner setter expects the base's address, so each level adds its cast: a field two bases
    // up casts twice.
    out = [inner = std::move(inner), cast = _toBase](void* object, const BuildContext& build) {
        inner(cast(object), build);
    };
    return FieldResult::Decoded;
}

bool TypeInfo::IsA(std::type_index type) const {
    // An unregistered base ends the walk before being compared, so asking for it gives false.
    for (const TypeInfo* t = this; t; t = t->_base ? TypeRegistry::Instance().Find(*t->_base) : nullptr)
        if (t->_type == type) return true;
    return false;
}

const Component& TypeInfo::prototype() const {
    // Needs SetComponentFactory first: _maker starts null.
    if (!_prototype) _prototype = _maker();
    return *_prototype;
}

}  // namespace engine
