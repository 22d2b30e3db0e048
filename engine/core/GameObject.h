#pragma once
// A scene object: name, tag, layer, active flag, a transform, components and child objects.
// An object owns its components and children; a scene owns its root objects. Objects live either
// in the engine's scene (and get their lifecycle calls) or detached, as templates to clone from.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject final : public Object {
public:
    // Most objects have a few of each: the lists come from the engine's pool.
    using ComponentVector =
        std::vector<std::unique_ptr<Component>, PooledAllocator<std::unique_ptr<Component>>>;
    using ChildVector =
        std::vector<std::unique_ptr<GameObject>, PooledAllocator<std::unique_ptr<GameObject>>>;

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself, all its parents active, and part of the running scene.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Engine* engine() const { return _engine; }
    Transform* transform() const { return _transform; }
    GameObject* parent() const { return _parent; }
    const ChildVector& children() const { return _children; }
    // True for objects of the running scene (false for templates).
    bool isInScene() const { return _inScene; }

    // Moves this object under `parent` (null: to the scene root, or detached for a template root).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
        raw->_phases = Component::PhasesOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveForLookup()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents upwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const ComponentVector& components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine* engine, std::string name, bool inScene);
    // The clone of `original` (without children), made while `ctx` maps identities.
    GameObject(const GameObject& original, CloneContext& ctx);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveForLookup()) return;
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
    }
    // Templates are never "active in the hierarchy", but lookups on them follow their own flags.
    bool ActiveForLookup() const { return _inScene ? _activeInHierarchy : ActiveAmongTemplates(); }
    bool ActiveAmongTemplates() const;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    Engine* _engine;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _inScene;
    bool _persistent = false;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    ComponentVector _components;
    ChildVector _children;
};

}  // namespace engine
