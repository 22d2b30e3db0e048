#pragma once
// Holder of the icons the results screen and the type-unlock slot show.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/Sprite.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class IconResourceManager : public VQBehaviour {
public:
    static engine::Ref<IconResourceManager> Instance;

    // Icon of the Resource family's item per tier (index = tier).
    std::vector<std::shared_ptr<engine::Sprite>> resourceIcons;
    std::shared_ptr<engine::Sprite> attackIcon;
    std::shared_ptr<engine::Sprite> defenseIcon;

protected:
    void Awake() override;
};

}  // namespace Velquin
