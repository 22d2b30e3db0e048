#pragma once
// The first launch's drag, written as script lines: the tutorial's item onto the hand slot, where the
// main scene that runs now shows them.
#include <ostream>

#include "combat/Equipment/EquipmentSlot.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Tutorial/Tutorial.h"

namespace velquin::test {

// A press on the item at `frame`, ten moves to the slot and the release at `frame` + 12; false when
// the scene has no tutorial item, slot or camera.
inline bool WriteTutorialDrag(std::ostream& out, int frame) {
    Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
    if (!game || !game->handSlot || !Velquin::Tutorial::Instance ||
        !Velquin::Tutorial::Instance->woodResource || !Velquin::VQBehaviour::CAM)
        return false;
    engine::Camera* camera = Velquin::VQBehaviour::CAM->vqCamera.get();
    const engine::Vector3 from =
        camera->WorldToScreenPoint(Velquin::Tutorial::Instance->woodResource->position());
    const engine::Vector3 to = camera->WorldToScreenPoint(game->handSlot->transform()->position());
    out << frame << " pointer down " << from.x << " " << from.y << "\n";
    for (int i = 1; i <= 10; ++i)
        out << frame + i << " pointer move " << from.x + (to.x - from.x) * float(i) / 10.0f << " "
            << from.y + (to.y - from.y) * float(i) / 10.0f << "\n";
    out << frame + 12 << " pointer up " << to.x << " " << to.y << "\n";
    return true;
}

}  // namespace velquin::test
