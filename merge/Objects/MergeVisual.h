#pragma once
// The look of one tier of a family: a flat shape of one colour (a sprite) of a size in world units,
// lying on the board. A renderer draws it; the board only places it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Sprite.h"

namespace Velquin {

class MergeVisual : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> sprite;
    // Width and depth on the board, in world units.
    engine::Vector2 size{0.8f, 0.8f};
};

}  // namespace Velquin
