#pragma once
// Definition records of a template or scene document, made by DocumentParser and turned into
// objects by DocumentBuilder. Every value here has been checked: building cannot fail.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/resources/FieldInfo.h"
#include "engine/resources/LocalIds.h"

namespace engine {

class TemplateAsset;
class TypeInfo;

struct ComponentDef {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldApplier> fields;
};

struct ObjectDef {
    int ordinal = 0;  // place in the document, depth first (local ids resolve through it)
    // Unset values keep the defaults of a new object (or, for a template instance, the template's).
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    bool dontDestroyOnLoad = false;  // scene roots kept across scene loads
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    // An instance of another template in place of components and children.
    std::shared_ptr<const TemplateAsset> instanceOf;
};

// Whether the object, or one of its children that is active in the document, carries a component of
// `type` (or of a type registered as deriving from it); template instances are looked into.
bool CarriesInActiveTree(const ObjectDef& object, std::type_index type);

struct DocumentDef {
    std::string file;
    std::vector<ObjectDef> roots;
    size_t objectCount = 0;
    // Kept so that documents placing an instance of this one can name objects inside it.
    std::shared_ptr<const LocalIds> ids;
};

}  // namespace engine
