#pragma once
// One widget hit by the interface event system's ray cast.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The object's layer when it was hit.
    int layer = 0;
    // The hit canvas's sorting order, and the widget's place in the draw order (higher is in front).
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;
};

}  // namespace engine
