#pragma once
// The class-wide registry of every type documents can name: components, data assets, plain records
// and enumerations. Classes register once, beside their class, with the macros of Registration.h;
// registration runs before main and nothing is looked up per frame.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/resources/EnumInfo.h"
#include "engine/resources/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers a type; a second type under a name already taken is refused (logged) and null.
    TypeInfo* Add(std::string name, TypeKind kind, std::type_index type);
    void AddEnum(EnumInfo info);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const EnumInfo* FindEnum(std::type_index type) const;

    // The registered name of a type, or its compiler name when it is not registered (messages).
    std::string NameOf(std::type_index type) const;

private:
    TypeRegistry() = default;

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::vector<std::unique_ptr<EnumInfo>> _enums;
    std::unordered_map<std::type_index, EnumInfo*> _enumsByType;
};

}  // namespace engine
