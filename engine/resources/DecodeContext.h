#pragma once
// State of decoding one document's field values: where the decoder is (for the refusal text), the
// document's local ids (for references) and the store (for references to other assets).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/resources/Asset.h"
#include "engine/resources/LocalIds.h"

namespace engine {

class Component;
class ResourceStore;

class DecodeContext {
public:
    // `ids` null: the document has no objects (data assets), so references to objects are refused.
    DecodeContext(ResourceStore* store, const LocalIds* ids) : _store(store), _ids(ids) {}

    void EnterMember(std::string_view name);
    void EnterElement(size_t index);
    void Leave() { _path.pop_back(); }

    // Records why the current value was refused (the first reason wins); returns false.
    bool Fail(std::string_view reason);
    bool failed() const { return !_error.empty(); }
    // "_gridSize[1]: expected an integer vector [x, y]"
    const std::string& error() const { return _error; }
    void ClearError() { _error.clear(); }

    // What a reference field accepts.
    struct RefWant {
        bool object = false;  // a scene object (Ref<GameObject>) rather than a component
        std::function<bool(const Component&)> isA;  // for components: is it of the field's type
        std::string typeName;
    };
    // Resolves a local id (string or integer) to the object or component it names; "a/b" names the id
    // "b" inside the template instance of id "a", "a/b/c" the id "c" inside the instance "b" of that.
    bool ResolveRef(const JsonValue& id, const RefWant& want, LocalTarget& out);

    // Loads another asset named by a document; null when missing, broken or refused (logged by the store).
    std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetKind kind);

private:
    bool ResolveIn(const LocalIds& ids, const std::string& key, const std::string& whole,
                   const std::string& where, const RefWant& want, LocalTarget& out);
    bool Pick(const LocalIds& ids, const std::string& id, const LocalTarget& target, const RefWant& want,
              LocalTarget& out);
    bool PickComponent(const LocalIds& ids, const std::string& id, const LocalTarget& target,
                       const RefWant& want, LocalTarget& out);

    ResourceStore* _store;
    const LocalIds* _ids;
    std::vector<std::string> _path;
    std::string _error;
};

}  // namespace engine
