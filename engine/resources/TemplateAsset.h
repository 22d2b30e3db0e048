#pragma once
// A template loaded from a document: a detached object tree that Engine::Instantiate clones, with
// the definition it was built from (so other documents can place instances of it).
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Asset.h"
#include "engine/resources/DocumentDef.h"

namespace engine {

class TemplateAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;

    TemplateAsset(std::unique_ptr<GameObject> root, std::shared_ptr<const DocumentDef> definition)
        : _root(std::move(root)), _definition(std::move(definition)) {}

    const GameObject& root() const { return *_root; }
    GameObject& root() { return *_root; }
    // A component of the root (the component a template is known by, e.g. its Map).
    template <class T>
    T* GetComponent() const {
        return _root->GetComponent<T>();
    }
    // A clone in the running scene.
    GameObject* Instantiate(GameObject* parent = nullptr) const {
        return _root->engine()->Instantiate(*_root, parent);
    }

    const DocumentDef& definition() const { return *_definition; }

private:
    std::unique_ptr<GameObject> _root;
    std::shared_ptr<const DocumentDef> _definition;
};

}  // namespace engine
