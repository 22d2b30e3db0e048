#pragma once
// A cross-promotion ad as the games API returns it.
#include <string>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

struct AdJson {
    std::string game_key;
    int game_id = 0;
    int video_id = 0;
    int device_id = 0;
    std::string link;   // opened when the box is tapped
    std::string video;  // streamed by the box's video player
    std::string name;

    friend bool operator==(const AdJson&, const AdJson&) = default;
};

VQ_JSON_RECORD(AdJson, game_key, game_id, video_id, device_id, link, video, name)

}  // namespace Velquin::GameUtils
