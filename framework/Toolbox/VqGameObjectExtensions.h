#pragma once
// Finding child objects by name, component lookups that complain when they find nothing, adding
// child objects, and layers set over a whole subtree.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Velquin {

class VqGameObjectExtensions {
public:
    // With `assert`, a search that finds nothing logs "<object> do not have object <name>".
    static engine::GameObject* GetChildGameObjectByName(const engine::GameObject& object,
                                                        std::string_view name, bool assert = false);
    // Depth first over every descendant (a child before its own children, then its next sibling).
    static engine::GameObject* GetChildGameObjectByNameRec(const engine::GameObject& object,
                                                           std::string_view name, bool assert = false);
    static std::vector<engine::GameObject*> GetChildGameObjectsByNameRec(const engine::GameObject& object,
                                                                         std::string_view name,
                                                                         bool assert = false);
    static engine::GameObject* GetChildGameObjectByNameStart(const engine::GameObject& object,
                                                             std::string_view prefix, bool assert = false);

    // The lookups of GameObject, logging "<object> do not have component" when they find nothing.
    template <class T>
    static T* GetComponentAssert(const engine::GameObject& object) {
        return Checked(object, object.GetComponent<T>());
    }
    template <class T>
    static T* GetComponentInChildrenAssert(const engine::GameObject& object) {
        return Checked(object, object.GetComponentInChildren<T>());
    }
    template <class T>
    static T* GetComponentInParentAssert(const engine::GameObject& object) {
        return Checked(object, object.GetComponentInParent<T>());
    }

    // A new empty child at the parent's origin (local position zero, no rotation, scale one).
    static engine::GameObject* AddGameObject(engine::GameObject& object, std::string name);
    // A new child carrying a new component T, which is returned.
    template <class T>
    static T* AddGameObject(engine::GameObject& object, std::string name) {
        engine::GameObject* child = AddGameObject(object, std::move(name));
        return child ? child->AddComponent<T>() : nullptr;
    }

    static void SetLayerRec(engine::GameObject& object, int layer);

private:
    template <class T>
    static T* Checked(const engine::GameObject& object, T* found) {
        if (!found) LogMissingComponent(object);
        return found;
    }
    static void LogMissingComponent(const engine::GameObject& object);
};

}  // namespace Velquin
