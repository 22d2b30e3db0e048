/*
 * Builds and copies scene objects and moves them through a tree where a parent's child list owns
 * each child and the engine takes ownership of scene roots. A change of an object's own active
 * flag or of its parent ends in RefreshActiveInHierarchy, which compares the result with a cached
 * flag and calls the engine only on a real change. Templates skip that refresh, so
 * ActiveAmongTemplates walks up the parents instead.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(Engine* engine, std::string name, bool inScene)
    : _engine(engine), _name(std::move(name)), _inScene(inScene) {
    _isGameObject = true;
    auto t = std::make_unique<Transform>();
    // The copy constructor sees components only by base type, so this function supplies the copy
    // of the real type.
    t->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<Transform>(static_cast<const Transform&>(c));
    };
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

// Copies a single object: parent and children are not taken over, and the copy starts outside the
// scene with nothing registered or activated.
GameObject::GameObject(const GameObject& original, CloneContext& /*ctx: active while copying*/)
    : Object(original),
      _engine(original._engine),
      _name(original._name),
      _tag(original._tag),
      _layer(original._layer),
      _activeSelf(original._activeSelf),
      _inScene(false) {
    _isGameObject = true;
    _components.reserve(original._components.size());
    for (const auto& c : original._components) {
        std::unique_ptr<Component> copy = c->_cloner(*c);
        copy->_gameObject = this;
        if (c.get() == original._transform) _transform = static_cast<Transform*>(copy.get());
        _components.push_back(std::move(copy));
    }
}

// Popping one by one fixes the order, which vector::clear does not promise.
GameObject::~GameObject() {
    // Children first, then components (the transform last), so nothing sees a half-gone parent.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

bool GameObject::ActiveAmongTemplates() const {
    for (const GameObject* g = this; g; g = g->_parent)
        if (!g->_activeSelf) return false;
    return true;
}

void GameObject::RefreshActiveInHierarchy() {
    // A child reads its parent's cached flag, so the parent's must be current first; a root
    // depends on being in the scene.
    bool now = _activeSelf && (_parent ? _parent->_activeInHierarchy : _inScene);
    if (now == _activeInHierarchy) return;
    if (now)
        _engine->OnEnteredActiveHierarchy(*this);
    else
        _engine->OnLeftActiveHierarchy(*this);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_inScene) RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves the pointer empty.
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    if (!_inScene) return;
    _engine->Register(c);
    if (_activeInHierarchy) _engine->Activate(c);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Starting at the new parent itself also rejects parenting an object to itself. A cycle would
    // leave the objects owning each other, out of reach of any root.
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: " + _name + " cannot become a child of its own descendant");
            return;
        }
    }
    if (parent && parent->_inScene != _inScene) {
        Log::Error("SetParent: " + _name + " cannot move between a template and the scene");
        return;
    }
    if (!_parent && !_inScene) {
        Log::Error("SetParent: the root of a template belongs to its owner: " + _name);
        return;
    }
    // World values depend on the old parent chain, so they are read before detaching.
    Vector3 pos = _transform->position();
    Quaternion rot = _transform->rotation();
    Vector3 scale = _transform->lossyScale();

    std::unique_ptr<GameObject> self = _engine->ReleaseFromOwner(*this);
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _engine->AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        _transform->SetPosition(pos);
        _transform->SetRotation(rot);
        Vector3 parentScale = _parent ? _parent->_transform->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis keeps the
        // world value.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _transform->SetLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Last, so that callbacks find the object in its final place and pose.
    if (_inScene) RefreshActiveInHierarchy();
}

int GameObject::SiblingIndex() const {
    if (!_parent) {
        // Kept roots count too: with two of them, the first scene root has index 2.
        auto roots = _engine->Roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;  // root order is creation order
    auto& v = _parent->_children;
    auto it = std::find_if(v.begin(), v.end(), [this](const auto& c) { return c.get() == this; });
    if (it == v.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    v.erase(it);
    // Clamped after the removal: among four siblings, index 9 becomes 3, the end, and -1 becomes
    // 0.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v.size())));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

}  // namespace engine
