#pragma once
// One level played in a session, as the analytics API receives it.
#include <string>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

struct GameData {
    int level = 0;
    float score = 0.0f;
    std::string status;
    int playtime = 0;  // milliseconds of game time; 0 while the level runs
};

VQ_JSON_RECORD(GameData, level, score, status, playtime)

}  // namespace Velquin::GameUtils
