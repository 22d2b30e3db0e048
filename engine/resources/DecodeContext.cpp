/*
 * Tracks where a decoder is inside a document's values, turns local ids into targets, and passes
 * asset references on to the store. ResolveRef makes the id a text key, ResolveIn walks it through
 * nested template instances, and Pick and PickComponent check what it names against what the field
 * wants. A refused id goes through Fail, which puts the current path in front of the reason.
 */
#include "engine/resources/DecodeContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TypeInfo.h"

namespace engine {

void DecodeContext::EnterMember(std::string_view name) {
    // Each entry holds the whole path so far, not one segment, so Fail needs just the last:
    // "_gridSize", then "_gridSize[1]".
    _path.push_back(_path.empty() ? std::string(name) : _path.back() + "." + std::string(name));
}

void DecodeContext::EnterElement(size_t index) {
    _path.push_back((_path.empty() ? std::string() : _path.back()) + "[" + std::to_string(index) + "]");
}

bool DecodeContext::Fail(std::string_view reason) {
    if (!_error.empty()) return false;
    _error = _path.empty() ? std::string(reason) : _path.back() + ": " + std::string(reason);
    return false;
}

bool DecodeContext::ResolveRef(const JsonValue& id, const RefWant& want, LocalTarget& out) {
    if (!_ids) return Fail("references to objects are only allowed in templates and scenes");
    std::string key;
    if (id.is_string()) {
        key = id.get<std::string>();
    } else if (id.is_number_integer()) {
        // The integer 7 becomes the key "7", the same as the string "7".
        key = id.dump();
    } else {
        return Fail("expected a local id (string or integer) or null");
    }
    return ResolveIn(*_ids, key, key, "this document", want, out);
}

// "hero/hand": the object or component of id "hand" inside the template instance of id "hero";
// "menus/home/play" goes one instance deeper.
bool DecodeContext::ResolveIn(const LocalIds& ids, const std::string& key, const std::string& whole,
                              const std::string& where, const RefWant& want, LocalTarget& out) {
    const size_t slash = key.find('/');
    const std::string head = key.substr(0, slash);
    const LocalTarget* target = ids.Find(head);
    if (!target) return Fail("no object or component with id \"" + head + "\" in " + where);
    if (slash == std::string::npos) return Pick(ids, whole, *target, want, out);
    // Instances are objects, so an id that names a component cannot lead inside one.
    const LocalIds* inner = target->component < 0 ? ids.InstanceIds(target->object) : nullptr;
    if (!inner) return Fail("id \"" + head + "\" names no template instance");
    if (!ResolveIn(*inner, key.substr(slash + 1), whole, "the instance \"" + head + "\"", want, out))
        return false;
    // The inner call has filled in the deeper steps, so this one goes in front: "menus/home/play"
    // ends with the ordinals of menus, then home, the order BuildContext::Resolve walks.
    out.through.insert(out.through.begin(), target->object);
    return true;
}

bool DecodeContext::Pick(const LocalIds& ids, const std::string& id, const LocalTarget& target,
                         const RefWant& want, LocalTarget& out) {
    if (want.object) {
        if (target.component >= 0) return Fail("id \"" + id + "\" names a component, not an object");
        out = target;
        return true;
    }
    return PickComponent(ids, id, target, want, out);
}

bool DecodeContext::PickComponent(const LocalIds& ids, const std::string& id, const LocalTarget& target,
                                  const RefWant& want, LocalTarget& out) {
    const auto& types = ids.ComponentsOf(target.object);
    if (target.component >= 1) {
        // Slot 0 is the transform, which the type list leaves out, so slot n has its type at n -
        // 1.
        const TypeInfo* type = types[static_cast<size_t>(target.component - 1)];
        if (!want.isA(type->prototype()))
            return Fail("id \"" + id + "\" names a " + type->name() + ", not a " + want.typeName);
        out = target;
        return true;
    }
    // An object's id on a component field: its first component of the field's type.
    static const Transform kTransformProbe;
    // The type list has no transform, so a probe stands in for it; a field type that accepts it
    // gets slot 0 before the listed components are tried.
    if (want.isA(kTransformProbe)) {
        out = {target.object, 0, {}};
        return true;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        if (!want.isA(types[i]->prototype())) continue;
        out = {target.object, static_cast<int>(i) + 1, {}};
        return true;
    }
    return Fail("object \"" + id + "\" has no " + want.typeName);
}

std::shared_ptr<Asset> DecodeContext::LoadAsset(std::string_view path, AssetKind kind) {
    return _store ? _store->LoadAsset(path, kind) : nullptr;
}

}  // namespace engine
