#pragma once
// A scene loaded from a document: loading it replaces the running scene's objects with the
// document's, whose creation steps then run in execution order after all of them exist.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/resources/Asset.h"
#include "engine/resources/DocumentDef.h"

namespace engine {

class SceneAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Scene;

    explicit SceneAsset(std::shared_ptr<const DocumentDef> definition) : _definition(std::move(definition)) {}

    // Inside a frame the load happens at the end of that frame (Engine::LoadScene).
    void Load(Engine& engine) const;

    const DocumentDef& definition() const { return *_definition; }

private:
    std::shared_ptr<const DocumentDef> _definition;
};

}  // namespace engine
