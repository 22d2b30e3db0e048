/*
 * Turns the settings text into a pair of base addresses, accepting it only if the JSON parses and
 * both addresses have an http or https prefix. Each refusal is logged and returns nothing, so
 * callers never receive a half-valid pair.
 */
#include "services/Analytics/RequestSettings.h"

#include "engine/log/Log.h"

namespace Velquin::GameUtils {

namespace {

bool IsHttpAddress(std::string_view url) {
    // The match is case-sensitive and looks at the prefix alone.
    return url.starts_with("http://") || url.starts_with("https://");
}

bool CheckAddress(std::string_view field, std::string_view url) {
    if (IsHttpAddress(url)) return true;
    engine::Log::Error("[GameUtils - Request] " + std::string(RequestSettings::kAssetPath) + ": " +
                       std::string(field) + " is not an http or https address");
    return false;
}

}  // namespace

std::optional<RequestSettings> RequestSettings::Parse(std::string_view text) {
    RequestSettings settings;
    if (!engine::FromJson(text, settings)) {
        engine::Log::Error("[GameUtils - Request] " + std::string(kAssetPath) +
                           " is not a valid settings record");
        return std::nullopt;
    }
    // The check stops at the first bad address, so with both wrong only URL_PROD is logged.
    if (!CheckAddress("URL_PROD", settings.URL_PROD) || !CheckAddress("URL_DEV", settings.URL_DEV))
        return std::nullopt;
    return settings;
}

}  // namespace Velquin::GameUtils
