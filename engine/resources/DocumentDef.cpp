#include "engine/resources/DocumentDef.h"

#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TypeInfo.h"

namespace engine {

namespace {
// An instance's own "active" wins over its template root's.
bool ActiveInDocument(const ObjectDef& object) {
    if (object.active) return *object.active;
    return object.instanceOf ? ActiveInDocument(object.instanceOf->definition().roots.front()) : true;
}
}  // namespace

bool CarriesInActiveTree(const ObjectDef& object, std::type_index type) {
    // An instance takes its root's components and children from its template (which may itself be
    // an instance of another).
    const ObjectDef* own = &object;
    while (own->instanceOf) own = &own->instanceOf->definition().roots.front();
    for (const ComponentDef& c : own->components)
        if (c.type && c.type->IsA(type)) return true;
    for (const ObjectDef& child : own->children)
        if (ActiveInDocument(child) && CarriesInActiveTree(child, type)) return true;
    return false;
}

}  // namespace engine
