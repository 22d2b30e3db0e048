#pragma once
// Builds objects from checked definition records: a detached template tree, or the roots of a scene.
// Objects and components are all made first, then field values are set, so references may point
// at anything in the document.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/DocumentDef.h"

namespace engine {

class DocumentBuilder {
public:
    static std::unique_ptr<GameObject> BuildTemplate(Engine& engine, const DocumentDef& document);
    // Makes the document's roots in the running scene. Call it inside a creation batch (a scene
    // load's build) so creation steps wait until everything exists.
    static std::vector<GameObject*> BuildSceneRoots(Engine& engine, const DocumentDef& document);
};

}  // namespace engine
