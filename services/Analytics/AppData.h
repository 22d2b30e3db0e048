/*
 * Groups what identifies a device and a game build with an optional session, and registers all of
 * it as one JSON record. Until a session is set, its member is written as null.
 */
#pragma once
// The device-and-game record that wraps every posted session.
#include <string>

#include "engine/json/JsonRecord.h"
#include "services/Analytics/Nullable.h"
#include "services/Analytics/SessionData.h"

namespace Velquin::GameUtils {

// The platform enumeration of the games API.
enum class e_Platforms { None = 0, Ios = 1, Android = 2 };

struct AppData {
    std::string device_key;
    // Held as a plain integer, so Android goes out as 2, the number
    // RequestManager::GetDevicePlatform also puts in the query.
    int device_platform = static_cast<int>(e_Platforms::Android);
    std::string device_advertising_id;
    std::string device_model;
    std::string device_os_version;
    int device_memory_size = 0;
    int device_processor_count = 0;
    int device_processor_frequency = 0;
    std::string device_processor_type;
    std::string game_key;
    std::string game_version;
    std::string game_ab_testing;
    std::string sdk_version;
    Nullable<SessionData> session;
};

// A field added to the struct must be listed here too, or it stays out of the JSON.
VQ_JSON_RECORD(AppData, device_key, device_platform, device_advertising_id, device_model, device_os_version,
               device_memory_size, device_processor_count, device_processor_frequency, device_processor_type,
               game_key, game_version, game_ab_testing, sdk_version, session)

}  // namespace Velquin::GameUtils
