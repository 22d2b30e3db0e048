#pragma once
// The player's dinosaur types.
#include <string_view>

namespace Velquin {

enum class PlayerDinosaurType { Average = 0, Attack = 1, Defense = 2 };

// The enumerator's name, as stored in keys ("Average", "Attack", "Defense").
constexpr std::string_view ToString(PlayerDinosaurType type) {
    switch (type) {
        case PlayerDinosaurType::Average:
            return "Average";
        case PlayerDinosaurType::Attack:
            return "Attack";
        case PlayerDinosaurType::Defense:
            return "Defense";
    }
    return "Average";
}

}  // namespace Velquin
