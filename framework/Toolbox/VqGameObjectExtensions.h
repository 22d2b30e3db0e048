#pragma once
// Finding child objects by name, component lookups that complain when they find nothing, adding
// child objects, and changes over a whole subtree (layers, materials, interface fades).
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/RectLayout.h"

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

    // A new interface child: local position zero, local scale one, a rectangle of size (x, y).
    static engine::RectLayout* AddGameObjectRT(engine::GameObject& object, std::string name, float x,
                                               float y);
    template <class T>
    static T* AddGameObjectRT(engine::GameObject& object, std::string name, float x, float y) {
        engine::RectLayout* rect = AddGameObjectRT(object, std::move(name), x, y);
        return rect ? rect->gameObject()->AddComponent<T>() : nullptr;
    }

    static void SetLayerRec(engine::GameObject& object, int layer);
    // Every renderer of the object and its active descendants now shares `material` in every slot.
    static void ChangeAllMaterial(engine::GameObject& object,
                                  const std::shared_ptr<engine::Material>& material);
    // Fades every interface image and text of the object and its active descendants to alpha `fade`
    // over `time` seconds, ending their running tweens first so fades never fight.
    static void FadeAll(engine::GameObject& object, float fade, float time);

private:
    template <class T>
    static T* Checked(const engine::GameObject& object, T* found) {
        if (!found) LogMissingComponent(object);
        return found;
    }
    static void LogMissingComponent(const engine::GameObject& object);
};

}  // namespace Velquin
