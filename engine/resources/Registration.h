#pragma once
// Registration of components, data assets, plain records and enumerations for documents. Write it
// once, in the class's .cpp, inside the class's namespace:
//
//   VQ_REGISTER_COMPONENT(MergeGrid, field(&MergeGrid::_gridSize, "_gridSize"),
//                         field(&MergeGrid::_slots, "_slots"))
//   VQ_REGISTER_COMPONENT(PlayerDinosaur, base<EntityDamageable>(), field(&PlayerDinosaur::_speed, "_speed"))
//   VQ_REGISTER_COMPONENT(Skill, field(&Skill::range, "range", Within(0.1, 100)))
//   VQ_REGISTER_COMPONENT(Map, placement(&Map::CheckPlacement))
//   VQ_REGISTER_DATA_ASSET(SO_MergeFamily, field(&SO_MergeFamily::listPrefabTier, "listPrefabTier"))
//   VQ_REGISTER_RECORD(FamilyMergeCondition, field(&FamilyMergeCondition::family, "family"))
//   VQ_REGISTER_ENUM(MergeFamily, {MergeFamily::None, "None"}, {MergeFamily::Speed, "Speed"})
//   VQ_REGISTER_FLAGS(VQLogCategories, {VQLogCategories::GUResourceLoad, "GUResourceLoad"})
//
// The type name documents use is the class name without namespaces. Private and protected fields
// need VQ_REGISTRATION_ACCESS(ClassName) in the class body (a friend declaration; it does not
// change the access of what follows). base<B>() inherits the fields registered for B; field types
// are those of FieldCodec.h. A third argument to field() is a check the value must also pass
// (FieldChecks.h); a derived class may register a base's field again with a check of its own, which
// wins for documents of the derived type. placement(f) checks where the component sits in its
// document (TypeInfo::PlacementCheck). Components must be default-constructible and copyable
// (Instantiate copies them); data assets derive from DataAsset.
//
// Registration runs during static initialisation. A registration in a static library is only
// linked when something else in its .cpp is used (the class's own code normally is); a class known
// only from content needs its .cpp referenced or the library linked whole.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/DataAsset.h"
#include "engine/resources/FieldChecks.h"
#include "engine/resources/FieldCodec.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/resources/TypeInfo.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace registration {

template <class C, class M>
struct FieldSpec {
    M C::*member;
    const char* name;
};
template <class C, class M, class Check>
struct CheckedFieldSpec {
    M C::*member;
    const char* name;
    Check check;
};
template <class B>
struct BaseSpec {};
struct PlacementSpec {
    TypeInfo::PlacementCheck check;
};

// A field: the member and its name in documents.
template <class C, class M>
constexpr FieldSpec<C, M> field(M C::*member, const char* name) {
    return {member, name};
}
// A field whose value must also pass `check` (FieldChecks.h).
template <class C, class M, class Check>
constexpr CheckedFieldSpec<C, M, Check> field(M C::*member, const char* name, Check check) {
    return {member, name, check};
}
// A check of the component's place in its document.
constexpr PlacementSpec placement(TypeInfo::PlacementCheck check) {
    return {check};
}
// The registered base class whose fields this class inherits.
template <class B>
constexpr BaseSpec<B> base() {
    return {};
}

}  // namespace registration

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class... Entries>
    void Fields(const Entries&... entries) {
        (Add(entries), ...);
    }

private:
    template <class C, class M>
    void Add(const registration::FieldSpec<C, M>& entry) {
        AddField(entry.member, entry.name, [](const JsonValue&, DecodeContext&) { return true; });
    }

    template <class C, class M, class Check>
    void Add(const registration::CheckedFieldSpec<C, M, Check>& entry) {
        Check check = entry.check;
        if constexpr (std::is_same_v<Check, Within>) check.integral = std::is_integral_v<M>;
        AddField(entry.member, entry.name, check);
    }

    // The value decodes as an M first, then `check` looks at it.
    template <class C, class M, class Check>
    void AddField(M C::*member, const char* name, Check check) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
        _info.AddField(FieldInfo{
            name, [member, check](const JsonValue& json, DecodeContext& context, FieldApplier& out) {
                FieldCodec::Setter<M> set;
                if (!FieldCodec::Decode<M>(json, context, set) || !check(json, context)) return false;
                out = [member, set = std::move(set)](void* object, const BuildContext& build) {
                    set(static_cast<C*>(static_cast<T*>(object))->*member, build);
                };
                return true;
            }});
    }

    void Add(const registration::PlacementSpec& entry) { _info.SetPlacementCheck(entry.check); }

    template <class B>
    void Add(const registration::BaseSpec<B>&) {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "base<B>() names a base class");
        _info.SetBase(std::type_index(typeid(B)),
                      [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); });
    }

    TypeInfo& _info;
};

// Registers T under `name` with the fields `describe` adds.
template <class T>
class TypeRegistrar {
public:
    TypeRegistrar(std::string_view name, TypeKind kind, void (*describe)(TypeInfo&)) {
        TypeInfo* info = TypeRegistry::Instance().Add(ShortName(name), kind, std::type_index(typeid(T)));
        if (!info) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                          "components are made by documents and copied by Instantiate");
            info->SetComponentFactory([](GameObject& g) -> Component* { return g.AddComponent<T>(); },
                                      []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                                      [](Component* c) -> void* { return static_cast<T*>(c); });
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            static_assert(std::is_default_constructible_v<T>, "data assets are made by the store");
            info->SetDataFactory([]() -> std::shared_ptr<DataAsset> { return std::make_shared<T>(); },
                                 [](DataAsset* a) -> void* { return static_cast<T*>(a); });
        }
        describe(*info);
    }

private:
    static std::string ShortName(std::string_view name) {
        size_t colon = name.rfind("::");
        return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
    }
};

template <class E>
class EnumRegistrar {
public:
    struct Entry {
        E value;
        const char* name;
    };
    EnumRegistrar(std::string_view name, bool flags, std::initializer_list<Entry> entries) {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string, int64_t>> values;
        for (const Entry& e : entries) values.emplace_back(e.name, static_cast<int64_t>(e.value));
        size_t colon = name.rfind("::");
        TypeRegistry::Instance().AddEnum(
            EnumInfo(std::string(colon == std::string_view::npos ? name : name.substr(colon + 2)),
                     std::type_index(typeid(E)), flags, std::move(values)));
    }
};

}  // namespace engine

#define VQ_DETAIL_CONCAT2(a, b) a##b
#define VQ_DETAIL_CONCAT(a, b) VQ_DETAIL_CONCAT2(a, b)

#define VQ_DETAIL_REGISTER(Type, Kind, ...)                                                                  \
    void VqDescribeFields(::engine::TypeInfo& vqType, const Type*) {                                         \
        using namespace ::engine::registration;                                                              \
        ::engine::TypeBuilder<Type>(vqType).Fields(__VA_ARGS__);                                             \
    }                                                                                                        \
    [[maybe_unused]] static const ::engine::TypeRegistrar<Type> VQ_DETAIL_CONCAT(vqTypeRegistrar, __LINE__)( \
        #Type, ::engine::TypeKind::Kind,                                                                     \
        [](::engine::TypeInfo& info) { VqDescribeFields(info, static_cast<const Type*>(nullptr)); });

#define VQ_REGISTER_COMPONENT(Type, ...) VQ_DETAIL_REGISTER(Type, Component, __VA_ARGS__)
#define VQ_REGISTER_DATA_ASSET(Type, ...) VQ_DETAIL_REGISTER(Type, DataAsset, __VA_ARGS__)
#define VQ_REGISTER_RECORD(Type, ...) VQ_DETAIL_REGISTER(Type, Record, __VA_ARGS__)

#define VQ_REGISTER_ENUM(Type, ...)                                                                          \
    [[maybe_unused]] static const ::engine::EnumRegistrar<Type> VQ_DETAIL_CONCAT(vqEnumRegistrar, __LINE__)( \
        #Type, false, {__VA_ARGS__});
#define VQ_REGISTER_FLAGS(Type, ...)                                                                         \
    [[maybe_unused]] static const ::engine::EnumRegistrar<Type> VQ_DETAIL_CONCAT(vqEnumRegistrar, __LINE__)( \
        #Type, true, {__VA_ARGS__});
