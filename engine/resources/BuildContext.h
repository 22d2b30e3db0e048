#pragma once
// While a document's objects are built: the objects made so far by document order, so references by
// local id resolve to them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/LocalIds.h"

namespace engine {

class BuildContext {
public:
    explicit BuildContext(size_t objectCount = 0) : _objects(objectCount, nullptr) {}

    void SetObject(int ordinal, GameObject* object) { _objects[static_cast<size_t>(ordinal)] = object; }
    GameObject* object(int ordinal) const { return _objects[static_cast<size_t>(ordinal)]; }
    // The objects of the template instance built for `ordinal`, by their ordinals in that template,
    // with the instances inside it.
    void SetInstanceObjects(int ordinal, const BuildContext& inner) {
        _instances[ordinal] = std::make_shared<const BuildContext>(inner);
    }

    // Null for an empty target (data assets have no objects).
    Object* Resolve(const LocalTarget& target) const {
        const BuildContext* build = this;
        for (const int instance : target.through) {
            auto it = build->_instances.find(instance);
            if (it == build->_instances.end()) return nullptr;
            build = it->second.get();
        }
        const std::vector<GameObject*>* objects = &build->_objects;
        if (target.object < 0 || static_cast<size_t>(target.object) >= objects->size()) return nullptr;
        GameObject* g = (*objects)[static_cast<size_t>(target.object)];
        if (!g || target.component < 0) return g;
        const auto& list = g->components();
        return static_cast<size_t>(target.component) < list.size()
                   ? list[static_cast<size_t>(target.component)].get()
                   : nullptr;
    }

private:
    std::vector<GameObject*> _objects;
    std::unordered_map<int, std::shared_ptr<const BuildContext>> _instances;
};

}  // namespace engine
