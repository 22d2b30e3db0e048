/*
 * Turns the parsed JSON of a template or scene into a DocumentDef, or into null with one error
 * text. ParseTemplate and ParseScene each make a Reader, run ReadStructure over the whole tree,
 * then ReadFields, and let Finish choose between the record and the error. The Reader holds what
 * both passes share: the local ids, filled by the first and read by the second, and the first
 * error, which ends the parse. Templates placed as instances are loaded through the store during
 * the first pass, since resolving references needs their ids and root component types.
 */
#include "engine/resources/DocumentParser.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/DecodeContext.h"
#include "engine/resources/FieldCodec.h"
#include "engine/resources/LocalIds.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {
namespace {

// The refusal text in ReadObjectValues spells out the range 0 to 31, so a change here has to be
// made there too.
constexpr int kLayerCount = 32;

// Two passes over the text: the first collects the objects, components and local ids, the second
// decodes field values (references may name ids that appear later in the document).
class Reader {
public:
    Reader(const std::string& file, ResourceStore& store) : _file(file), _store(store) {}

    // Checks one object and its subtree and records everything but field values. The name is read
    // first so that later refusals can give the object's path; a missing name counts as
    // "GameObject" in paths but leaves def.name unset.
    bool ReadStructure(const JsonValue& json, ObjectDef& def, const std::string& parentPath, bool sceneRoot) {
        if (!json.is_object()) return Fail("expected an object", parentPath);
        std::string name = "GameObject";
        if (const JsonValue* n = Member(json, "name")) {
            if (!n->is_string())
                return Fail("name: expected a string", parentPath.empty() ? "(root)" : parentPath);
            name = n->get<std::string>();
            def.name = name;
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const bool instance = json.contains("template");
        if (!CheckMembers(json, path, sceneRoot, instance)) return false;
        // Numbered before its children, so ordinals run depth first: a root 0, its first child 1,
        // that child's child 2, the root's second child 3. Components and ids are then filed under
        // this number.
        def.ordinal = _ids.AddObject();
        if (!ReadObjectValues(json, def, path)) return false;
        if (instance) return ReadInstance(json, def, path);
        if (!ReadComponents(json, def, path)) return false;
        return ReadChildren(json, def, path);
    }

    // Must run after ReadStructure has accepted the same JSON: it indexes the lists without
    // checking them again, as entry i made def.components[i] or def.children[i].
    bool ReadFields(const JsonValue& json, ObjectDef& def, const std::string& parentPath) {
        const std::string path = Join(parentPath, def.name.value_or("GameObject"));
        // ReadStructure refuses components and children on an instance, so there are no fields to
        // decode.
        if (def.instanceOf) return true;
        if (const JsonValue* list = Member(json, "components")) {
            for (size_t i = 0; i < list->size(); ++i) {
                const JsonValue* fields = Member((*list)[i], "fields");
                if (!fields) continue;
                ComponentDef& component = def.components[i];
                DecodeContext context(&_store, &_ids);
                if (!FieldCodec::DecodeFields(*fields, *component.type, context, component.fields))
                    return Fail("component " + component.type->name() + ": field " + context.error(), path);
            }
            // A separate loop, so each check sees all of this object's components with their
            // fields decoded. The children are present in def, but their fields are decoded later.
            for (const ComponentDef& component : def.components) {
                const TypeInfo::PlacementCheck check = component.type->placementCheck();
                const std::string why = check ? check(def) : std::string();
                if (!why.empty()) return Fail("component " + component.type->name() + ": " + why, path);
            }
        }
        if (const JsonValue* children = Member(json, "children"))
            for (size_t i = 0; i < children->size(); ++i)
                if (!ReadFields((*children)[i], def.children[i], path)) return false;
        return true;
    }

    size_t objectCount() const { return _ids.objectCount(); }
    std::shared_ptr<const LocalIds> TakeIds() { return std::make_shared<const LocalIds>(std::move(_ids)); }
    const std::string& error() const { return _error; }

    // Keeps the first reason and returns false, so callers can return it directly. The text reads
    // like "file: tag: expected a string (object Menu/Play)".
    bool Fail(const std::string& reason, const std::string& objectPath) {
        if (_error.empty())
            _error = _file + ": " + reason + (objectPath.empty() ? "" : " (object " + objectPath + ")");
        return false;
    }

private:
    // Null means the member is missing. A member written as null is still found, so "tag": null is
    // refused as no string rather than skipped.
    static const JsonValue* Member(const JsonValue& json, std::string_view name) {
        auto it = json.find(name);
        return it == json.end() ? nullptr : &*it;
    }
    static std::string Join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }
    static bool OneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    // Refuses unknown names, so a misspelt member is reported instead of ignored. What is allowed
    // depends on the object: "template" replaces "components" and "children", and
    // "dontDestroyOnLoad" belongs to scene roots.
    bool CheckMembers(const JsonValue& json, const std::string& path, bool sceneRoot, bool instance) {
        for (const auto& [key, value] : json.items()) {
            (void)value;
            if (OneOf(key, {"name", "tag", "layer", "active", "id", "transform"})) continue;
            if (instance ? key == "template" : OneOf(key, {"components", "children"})) continue;
            if (sceneRoot && key == "dontDestroyOnLoad") continue;
            if (instance && OneOf(key, {"components", "children"}))
                return Fail("a template instance has no \"" + key + "\" of its own", path);
            return Fail("unknown member \"" + key + "\"", path);
        }
        return true;
    }

    bool ReadObjectValues(const JsonValue& json, ObjectDef& def, const std::string& path) {
        if (const JsonValue* id = Member(json, "id"))
            if (!NameId(*id, {def.ordinal, -1, {}}, path)) return false;
        if (const JsonValue* tag = Member(json, "tag")) {
            if (!tag->is_string()) return Fail("tag: expected a string", path);
            def.tag = tag->get<std::string>();
        }
        if (const JsonValue* layer = Member(json, "layer")) {
            // Compared as 64 bits before narrowing: 4294967296 read straight into an int could
            // come out as 0 and pass.
            if (!layer->is_number_integer() || layer->get<int64_t>() < 0 ||
                layer->get<int64_t>() >= kLayerCount)
                return Fail("layer: expected an integer from 0 to 31", path);
            def.layer = layer->get<int>();
        }
        if (const JsonValue* active = Member(json, "active")) {
            if (!active->is_boolean()) return Fail("active: expected a boolean", path);
            def.active = active->get<bool>();
        }
        if (const JsonValue* keep = Member(json, "dontDestroyOnLoad")) {
            if (!keep->is_boolean()) return Fail("dontDestroyOnLoad: expected a boolean", path);
            def.dontDestroyOnLoad = keep->get<bool>();
        }
        if (const JsonValue* transform = Member(json, "transform"))
            return ReadTransform(*transform, def, path);
        return true;
    }

    bool ReadTransform(const JsonValue& json, ObjectDef& def, const std::string& path) {
        if (!json.is_object()) return Fail("transform: expected an object", path);
        DecodeContext context(&_store, nullptr);
        for (const auto& [key, value] : json.items()) {
            context.EnterMember("transform." + key);
            bool ok = false;
            if (key == "position") {
                // emplace creates the value just for a member that is present, so the others stay
                // unset and keep their defaults.
                ok = FieldCodec::DecodePlain(value, context, def.position.emplace());
            } else if (key == "rotation") {
                ok = FieldCodec::DecodePlain(value, context, def.rotation.emplace());
            } else if (key == "scale") {
                ok = FieldCodec::DecodePlain(value, context, def.scale.emplace());
            } else {
                context.Fail("unknown member");
            }
            if (!ok) return Fail(context.error(), path);
            context.Leave();
        }
        return true;
    }

    // Objects and components share one set of ids per document, and an integer id 7 clashes with
    // the string "7" since both become the same key. Ids inside a template instance are kept in
    // that template's own set and do not clash with these.
    bool NameId(const JsonValue& id, LocalTarget target, const std::string& path) {
        std::string key;
        if (id.is_string()) {
            key = id.get<std::string>();
        } else if (id.is_number_integer()) {
            key = id.dump();
        } else {
            return Fail("id: expected a string or an integer", path);
        }
        if (!_ids.Name(key, target)) return Fail("duplicate id \"" + key + "\"", path);
        return true;
    }

    bool ReadInstance(const JsonValue& json, ObjectDef& def, const std::string& path) {
        // The const operator[] needs the key to exist; ReadStructure calls this after finding it.
        const JsonValue& ref = json["template"];
        if (!ref.is_string()) return Fail("template: expected a resource path", path);
        DecodeContext context(&_store, nullptr);
        auto asset = std::dynamic_pointer_cast<TemplateAsset>(
            context.LoadAsset(ref.get<std::string>(), AssetKind::Template));
        if (!asset) return Fail("template: no loadable template at " + ref.get<std::string>(), path);
        // The instance's own record has no components, so the types of its template's root are
        // listed for it; a component reference to the instance's id is matched against them.
        for (const TypeInfo* type : RootComponentTypes(asset->definition().roots.front()))
            _ids.AddComponent(def.ordinal, type);
        // Lets ids such as "hero/hand" be looked up inside the instance.
        _ids.SetInstanceIds(def.ordinal, asset->definition().ids);
        def.instanceOf = std::move(asset);
        return true;
    }

    // A template's root may itself be an instance, so this follows the chain to the root that
    // lists its own components.
    static std::vector<const TypeInfo*> RootComponentTypes(const ObjectDef& root) {
        if (root.instanceOf) return RootComponentTypes(root.instanceOf->definition().roots.front());
        std::vector<const TypeInfo*> types;
        for (const ComponentDef& c : root.components) types.push_back(c.type);
        return types;
    }

    bool ReadComponents(const JsonValue& json, ObjectDef& def, const std::string& path) {
        const JsonValue* list = Member(json, "components");
        if (!list) return true;
        if (!list->is_array()) return Fail("components: expected an array", path);
        for (const JsonValue& entry : *list) {
            if (!ReadComponent(entry, def, path)) return false;
        }
        return true;
    }

    bool ReadComponent(const JsonValue& json, ObjectDef& def, const std::string& path) {
        if (!json.is_object()) return Fail("components: expected objects", path);
        const JsonValue* typeName = Member(json, "type");
        if (!typeName || !typeName->is_string())
            return Fail("component: \"type\" must name a component type", path);
        const std::string name = typeName->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (!type || type->kind() != TypeKind::Component)
            return Fail("component " + name + ": unknown component type", path);
        for (const auto& [key, value] : json.items()) {
            (void)value;
            if (!OneOf(key, {"type", "id", "enabled", "fields"}))
                return Fail("component " + name + ": unknown member \"" + key + "\"", path);
        }
        ComponentDef component;
        component.type = type;
        if (const JsonValue* enabled = Member(json, "enabled")) {
            if (!enabled->is_boolean())
                return Fail("component " + name + ": enabled: expected a boolean", path);
            component.enabled = enabled->get<bool>();
        }
        // Just the shape is checked here; the values wait for ReadFields, when the whole
        // document's ids are known.
        if (const JsonValue* fields = Member(json, "fields"); fields && !fields->is_object())
            return Fail("component " + name + ": fields: expected an object", path);
        // The record and the type list grow together and must stay in step: the component at index
        // i is slot i + 1, as slot 0 is the transform. So size() after the push is this one's
        // slot, 1 for the first.
        def.components.push_back(std::move(component));
        _ids.AddComponent(def.ordinal, type);
        if (const JsonValue* id = Member(json, "id"))
            return NameId(*id, {def.ordinal, static_cast<int>(def.components.size()), {}}, path);
        return true;
    }

    bool ReadChildren(const JsonValue& json, ObjectDef& def, const std::string& path) {
        const JsonValue* children = Member(json, "children");
        if (!children) return true;
        if (!children->is_array()) return Fail("children: expected an array", path);
        def.children.resize(children->size());
        for (size_t i = 0; i < children->size(); ++i)
            if (!ReadStructure((*children)[i], def.children[i], path, false)) return false;
        return true;
    }

    const std::string& _file;
    ResourceStore& _store;
    LocalIds _ids;
    std::string _error;
};

// Success is judged by the recorded error, not by the passes' results, so a pass that stops must
// have called Fail.
std::shared_ptr<DocumentDef> Finish(Reader& reader, std::shared_ptr<DocumentDef> def, std::string& error) {
    if (!reader.error().empty()) {
        error = reader.error();
        return nullptr;
    }
    // Counted before TakeIds moves the ids out of the reader.
    def->objectCount = reader.objectCount();
    def->ids = reader.TakeIds();
    return def;
}

}  // namespace

std::shared_ptr<DocumentDef> DocumentParser::ParseTemplate(const JsonValue& document, const std::string& file,
                                                           ResourceStore& store, std::string& error) {
    auto def = std::make_shared<DocumentDef>();
    def->file = file;
    Reader reader(file, store);
    // A template document is itself the single root object.
    def->roots.resize(1);
    if (reader.ReadStructure(document, def->roots[0], "", false))
        reader.ReadFields(document, def->roots[0], "");
    return Finish(reader, std::move(def), error);
}

std::shared_ptr<DocumentDef> DocumentParser::ParseScene(const JsonValue& document, const std::string& file,
                                                        ResourceStore& store, std::string& error) {
    auto def = std::make_shared<DocumentDef>();
    def->file = file;
    Reader reader(file, store);
    if (!document.is_object()) {
        reader.Fail("expected a scene document {\"roots\": [...]}", "");
        return Finish(reader, std::move(def), error);
    }
    for (const auto& [key, value] : document.items()) {
        (void)value;
        if (key != "roots") {
            reader.Fail("unknown member \"" + key + "\"", "");
            return Finish(reader, std::move(def), error);
        }
    }
    const JsonValue* roots = document.contains("roots") ? &document["roots"] : nullptr;
    if (roots && !roots->is_array()) reader.Fail("roots: expected an array", "");
    // Without "roots" no error is recorded, so the result is a scene with no objects; a "roots"
    // that is no array has failed above and gives null.
    if (!roots || !roots->is_array()) return Finish(reader, std::move(def), error);
    def->roots.resize(roots->size());
    bool ok = true;
    // Every root goes through the first pass before the second begins, so a field in the first
    // root may name an object in the last.
    for (size_t i = 0; ok && i < roots->size(); ++i)
        ok = reader.ReadStructure((*roots)[i], def->roots[i], "", true);
    for (size_t i = 0; ok && i < roots->size(); ++i) ok = reader.ReadFields((*roots)[i], def->roots[i], "");
    return Finish(reader, std::move(def), error);
}

}  // namespace engine
