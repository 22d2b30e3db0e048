#pragma once
// A class registered for documents: its type name, what it is (component, data asset or plain
// record), its fields, an optional registered base whose fields it inherits, and how to make one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/FieldInfo.h"

namespace engine {

class Component;
class DataAsset;
class GameObject;
struct ObjectDef;

enum class TypeKind { Component, DataAsset, Record };

class TypeInfo {
public:
    using ComponentAdder = Component* (*)(GameObject&);
    using ComponentMaker = std::unique_ptr<Component> (*)();
    using DataMaker = std::shared_ptr<DataAsset> (*)();
    using BaseCast = void* (*)(void*);
    using ComponentCast = void* (*)(Component*);
    using DataCast = void* (*)(DataAsset*);
    // What is wrong with the place of a component in its document (the object carrying it, with its
    // children and template instances), as "field enemy: ..."; empty when sound.
    using PlacementCheck = std::string (*)(const ObjectDef& object);

    TypeInfo(std::string name, TypeKind kind, std::type_index type);

    const std::string& name() const { return _name; }
    TypeKind kind() const { return _kind; }
    std::type_index type() const { return _type; }
    const std::vector<FieldInfo>& ownFields() const { return _fields; }
    PlacementCheck placementCheck() const { return _placementCheck; }
    // Whether this class is `type` or registered as deriving from it.
    bool IsA(std::type_index type) const;

    enum class FieldResult { Decoded, Unknown, Refused };
    // Decodes the field called `name` (own fields first, then the base's) into a setter for an
    // object of this class.
    FieldResult DecodeField(std::string_view name, const JsonValue& value, DecodeContext& context,
                            FieldApplier& out) const;

    // Components: adds a new one to `object`; a default instance answers "is this a T?" checks.
    Component* AddTo(GameObject& object) const { return _adder(object); }
    const Component& prototype() const;
    // Data assets: a new default instance.
    std::shared_ptr<DataAsset> MakeDataAsset() const { return _dataMaker(); }
    // The address field setters expect: the object as this class (bases may sit at an offset).
    void* FieldTarget(Component* component) const { return _componentCast(component); }
    void* FieldTarget(DataAsset* asset) const { return _dataCast(asset); }

    // Used by the registration helpers.
    void AddField(FieldInfo field) { _fields.push_back(std::move(field)); }
    void SetBase(std::type_index base, BaseCast cast) {
        _base = base;
        _toBase = cast;
    }
    void SetPlacementCheck(PlacementCheck check) { _placementCheck = check; }
    void SetComponentFactory(ComponentAdder adder, ComponentMaker maker, ComponentCast cast) {
        _adder = adder;
        _maker = maker;
        _componentCast = cast;
    }
    void SetDataFactory(DataMaker maker, DataCast cast) {
        _dataMaker = maker;
        _dataCast = cast;
    }

private:
    const FieldInfo* FindOwnField(std::string_view name) const;

    std::string _name;
    TypeKind _kind;
    std::type_index _type;
    std::vector<FieldInfo> _fields;
    // The base is looked up when first needed: registrations in other files may run later.
    std::optional<std::type_index> _base;
    BaseCast _toBase = nullptr;
    PlacementCheck _placementCheck = nullptr;
    ComponentAdder _adder = nullptr;
    ComponentMaker _maker = nullptr;
    DataMaker _dataMaker = nullptr;
    ComponentCast _componentCast = nullptr;
    DataCast _dataCast = nullptr;
    mutable std::unique_ptr<Component> _prototype;
};

}  // namespace engine
