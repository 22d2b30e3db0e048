#pragma once
// While a document's objects are built: the objects made so far by document order, so references by
// local id resolve to them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/LocalIds.h"

namespace engine {

class BuildContext {
public:
    explicit BuildContext(size_t objectCount = 0) : _objects(objectCount, nullptr) {}

    void SetObject(int ordinal, GameObject* object) { _objects[static_cast<size_t>(ordinal)] = object; }
    GameObject* object(int ordinal) const { return _objects[static_cast<size_t>(ordinal)]; }

    // Null for an empty target (data assets have no objects).
    Object* Resolve(LocalTarget target) const {
        if (target.object < 0 || static_cast<size_t>(target.object) >= _objects.size()) return nullptr;
        GameObject* g = _objects[static_cast<size_t>(target.object)];
        if (!g || target.component < 0) return g;
        const auto& list = g->components();
        return static_cast<size_t>(target.component) < list.size()
                   ? list[static_cast<size_t>(target.component)].get()
                   : nullptr;
    }

private:
    std::vector<GameObject*> _objects;
};

}  // namespace engine
