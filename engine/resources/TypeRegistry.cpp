/*
 * Owns the type and enumeration descriptions and indexes them for lookup by name or by C++ type.
 * Add and AddEnum fill the owning vectors first and then point the maps at the stored objects;
 * Find and FindEnum only read the maps.
 */
#include "engine/resources/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/DataAsset.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so registrations that run before main can come from source files in
    // any order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type) {
    // Both keys are checked before anything is stored, so a refused type leaves no half entry. One
    // class under two names is refused as well as two classes under one name.
    if (_byName.count(name) || _byType.count(type)) {
        Log::Error("TypeRegistry: the type name " + name + " is registered twice");
        return nullptr;
    }
    _types.push_back(std::make_unique<TypeInfo>(name, kind, type));
    // The vector holds unique_ptrs, so this address stays valid when the vector grows.
    TypeInfo* info = _types.back().get();
    _byName.emplace(std::move(name), info);
    _byType.emplace(type, info);
    return info;
}

void TypeRegistry::AddEnum(EnumInfo info) {
    // Enumerations are told apart by type only; two may share a name.
    if (_enumsByType.count(info.type())) {
        Log::Error("TypeRegistry: the enumeration " + info.name() + " is registered twice");
        return;
    }
    _enums.push_back(std::make_unique<EnumInfo>(std::move(info)));
    _enumsByType.emplace(_enums.back()->type(), _enums.back().get());
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enumsByType.find(type);
    return it == _enumsByType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) return info->name();
    if (const EnumInfo* info = FindEnum(type)) return info->name();
    if (type == std::type_index(typeid(GameObject))) return "GameObject";
    if (type == std::type_index(typeid(Transform))) return "Transform";
    if (type == std::type_index(typeid(Component))) return "Component";
    // Asset classes that documents refer to by kind; they get readable names in messages without
    // being registered.
    static const std::pair<std::type_index, const char*> kEngineTypes[] = {
        {typeid(TextAsset), "TextAsset"},   {typeid(Sprite), "Sprite"},
        {typeid(AudioClip), "AudioClip"},   {typeid(TemplateAsset), "TemplateAsset"},
        {typeid(SceneAsset), "SceneAsset"}, {typeid(DataAsset), "DataAsset"}};
    for (const auto& [t, name] : kEngineTypes)
        if (t == type) return name;
    return type.name();
}

}  // namespace engine
