#pragma once
// The local ids of one document: which object (by its place in the document, depth first) or which
// component of it an id names, and the component types of every object, so a reference can be
// checked against the field's type before anything is built.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TypeInfo;

// component -1: the object itself; 0: its transform; k >= 1: its k-th component after the transform.
// `through` not empty: the target lies inside template instances, the first of ordinal through[0] in
// this document, the next of ordinal through[1] in that template, and so on; `object` is then its
// ordinal in the innermost one (a scene reaching the attachment points inside a placed character, or
// a widget of a menu placed inside the placed interface).
struct LocalTarget {
    int object = -1;
    int component = -1;
    std::vector<int> through;
};

class LocalIds {
public:
    // A new object; returns its ordinal.
    int AddObject() {
        _components.emplace_back();
        return static_cast<int>(_components.size()) - 1;
    }
    void AddComponent(int object, const TypeInfo* type) {
        _components[static_cast<size_t>(object)].push_back(type);
    }
    // False when the id is already taken.
    bool Name(const std::string& id, LocalTarget target) { return _ids.emplace(id, target).second; }

    const LocalTarget* Find(const std::string& id) const {
        auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : &it->second;
    }
    // Types of the components after the transform, in order.
    const std::vector<const TypeInfo*>& ComponentsOf(int object) const {
        return _components[static_cast<size_t>(object)];
    }
    size_t objectCount() const { return _components.size(); }

    // The ids of the template that the object `ordinal` is an instance of.
    void SetInstanceIds(int ordinal, std::shared_ptr<const LocalIds> ids) {
        _instances[ordinal] = std::move(ids);
    }
    const LocalIds* InstanceIds(int ordinal) const {
        auto it = _instances.find(ordinal);
        return it == _instances.end() ? nullptr : it->second.get();
    }

private:
    std::unordered_map<std::string, LocalTarget> _ids;
    std::vector<std::vector<const TypeInfo*>> _components;
    std::unordered_map<int, std::shared_ptr<const LocalIds>> _instances;
};

}  // namespace engine
