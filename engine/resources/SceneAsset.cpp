#include "engine/resources/SceneAsset.h"

#include "engine/resources/DocumentBuilder.h"

namespace engine {

void SceneAsset::Load(Engine& engine) const {
    // The definition travels with the load: it may run at the end of the frame.
    std::shared_ptr<const DocumentDef> definition = _definition;
    engine.LoadScene([definition](Engine& e) { DocumentBuilder::BuildSceneRoots(e, *definition); });
}

}  // namespace engine
