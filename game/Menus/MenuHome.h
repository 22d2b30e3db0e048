#pragma once
// The home menu. Its buttons' wiring comes with the whole game; the fight side only needs bPlay,
// which is interactable while a hand piece with a skill is worn.
#include "engine/core/Ref.h"
#include "engine/resources/Registration.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Button;
}

namespace Velquin {

class MenuHome : public VQBehaviour {
public:
    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;
};

}  // namespace Velquin
