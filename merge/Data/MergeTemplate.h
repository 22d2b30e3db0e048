#pragma once
// How the merge board's assets and components hold a template (an object tree to clone), and how
// a clone of one is made.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/TemplateAsset.h"

namespace Velquin {

using MergeTemplate = std::shared_ptr<engine::TemplateAsset>;

class MergeTemplates {
public:
    // The first T on the template's root, or null (also for an empty template).
    template <class T>
    static const T* Find(const MergeTemplate& prefab) {
        return prefab ? prefab->root().GetComponent<T>() : nullptr;
    }
    // A clone of the template's T under `parent` (the scene's top level when null), or null when the
    // template is empty or has no T.
    template <class T>
    static T* Instantiate(const MergeTemplate& prefab, engine::GameObject* parent) {
        const T* component = Find<T>(prefab);
        return component ? prefab->root().engine()->Instantiate(*component, parent) : nullptr;
    }
    // A clone of the whole template, or null.
    static engine::GameObject* Instantiate(const MergeTemplate& prefab, engine::GameObject* parent) {
        return prefab ? prefab->Instantiate(parent) : nullptr;
    }
};

}  // namespace Velquin
