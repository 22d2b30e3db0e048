#pragma once
// Plays the game's sound effects and its music.
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class SoundManager : public BaseManager {
public:
    virtual void PauseMusic() {}
    virtual void UnPauseMusic() {}
};

}  // namespace Velquin::GameUtils
