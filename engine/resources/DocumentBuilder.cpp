/*
 * Turns parsed definitions into live objects in two walks over the same tree: Build() makes
 * objects and components and notes each object under its ordinal, then ApplyFields() sets field
 * values that look those objects up through the BuildContext. A template instance goes through
 * both walks inside BuildInstance() with a context of its own, because its ordinals belong to the
 * other document. The parser's checks are relied on here: list positions and ordinals are used
 * without tests.
 */
#include "engine/resources/DocumentBuilder.h"

#include "engine/resources/BuildContext.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TypeInfo.h"

namespace engine {
namespace {

void ApplyValues(const ObjectDef& def, GameObject& g) {
    if (def.name) g.SetName(*def.name);
    if (def.tag) g.SetTag(*def.tag);
    if (def.layer) g.SetLayer(*def.layer);
    // Before any component is added, so an inactive object's components wait for their activation.
    if (def.active) g.SetActive(*def.active);
    Transform& t = *g.transform();
    if (def.position) t.SetLocalPosition(*def.position);
    if (def.rotation) t.SetLocalRotation(*def.rotation);
    if (def.scale) t.SetLocalScale(*def.scale);
}

void ApplyFields(const ObjectDef& def, const BuildContext& build) {
    if (def.instanceOf) return;  // set while the instance was built
    GameObject* g = build.object(def.ordinal);
    for (size_t i = 0; i < def.components.size(); ++i) {
        const ComponentDef& component = def.components[i];
        // components()[0] is the Transform, so the definition's component i sits at i + 1. This
        // relies on the object's list still having the order in which Build() added them.
        void* target = component.type->FieldTarget(g->components()[i + 1].get());
        for (const FieldApplier& apply : component.fields) apply(target, build);
    }
    for (const ObjectDef& child : def.children) ApplyFields(child, build);
}

class Builder {
public:
    explicit Builder(Engine& engine) : _engine(engine) {}

    // `templateRoot` set: a root without a parent becomes a detached template owned there.
    GameObject* Build(const ObjectDef& def, GameObject* parent, BuildContext& build,
                      std::unique_ptr<GameObject>* templateRoot) {
        if (def.instanceOf) return BuildInstance(def, parent, build, templateRoot);
        GameObject* g = Create(def.name.value_or("GameObject"), parent, templateRoot);
        ApplyValues(def, *g);
        for (const ComponentDef& component : def.components) {
            Component* c = component.type->AddTo(*g);
            c->SetEnabled(component.enabled);
        }
        build.SetObject(def.ordinal, g);
        // Children have a parent, so they never take the template root.
        for (const ObjectDef& child : def.children) Build(child, g, build, nullptr);
        return g;
    }

private:
    GameObject* Create(std::string name, GameObject* parent, std::unique_ptr<GameObject>* templateRoot) {
        // With neither a parent nor templateRoot, the object becomes a root of the running scene.
        if (parent || !templateRoot) return _engine.CreateGameObject(std::move(name), parent);
        *templateRoot = _engine.CreateTemplate(std::move(name));
        return templateRoot->get();
    }

    // Another template's definition built in place, with its own local ids, then the overrides.
    GameObject* BuildInstance(const ObjectDef& def, GameObject* parent, BuildContext& build,
                              std::unique_ptr<GameObject>* templateRoot) {
        const DocumentDef& inner = def.instanceOf->definition();
        BuildContext innerBuild(inner.objectCount);
        GameObject* g = Build(inner.roots.front(), parent, innerBuild, templateRoot);
        ApplyFields(inner.roots.front(), innerBuild);
        // Last, so that the placing document's values win over the template's; unset ones leave
        // those alone.
        ApplyValues(def, *g);
        build.SetObject(def.ordinal, g);
        // Lets the placing document's fields reach objects inside the instance by their ordinals
        // there.
        build.SetInstanceObjects(def.ordinal, innerBuild);
        return g;
    }

    Engine& _engine;
};

}  // namespace

// Needs a document with at least one root. The context lives only for the build, while the
// returned tree belongs to the caller.
std::unique_ptr<GameObject> DocumentBuilder::BuildTemplate(Engine& engine, const DocumentDef& document) {
    std::unique_ptr<GameObject> root;
    BuildContext build(document.objectCount);
    Builder(engine).Build(document.roots.front(), nullptr, build, &root);
    ApplyFields(document.roots.front(), build);
    return root;
}

std::vector<GameObject*> DocumentBuilder::BuildSceneRoots(Engine& engine, const DocumentDef& document) {
    BuildContext build(document.objectCount);
    Builder builder(engine);
    std::vector<GameObject*> roots;
    for (const ObjectDef& def : document.roots) roots.push_back(builder.Build(def, nullptr, build, nullptr));
    // A separate loop, since a field in the first root may refer to an object in the last.
    for (const ObjectDef& def : document.roots) ApplyFields(def, build);
    for (size_t i = 0; i < roots.size(); ++i)
        if (document.roots[i].dontDestroyOnLoad) engine.DontDestroyOnLoad(roots[i]);
    return roots;
}

}  // namespace engine
