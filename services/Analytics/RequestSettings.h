#pragma once
// The games API's base addresses, authored in the content asset "GameUtils/RequestSettings" so that
// no address is built into the code and a test can point them at its own server with an overlay.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

struct RequestSettings {
    static constexpr std::string_view kAssetPath = "GameUtils/RequestSettings";

    std::string URL_PROD;  // the publisher's games API, path "/v"
    std::string URL_DEV;   // a local development server, path "/v"

    // Parses the asset's text; empty (logged, naming the field) when it is malformed or an address is
    // not http or https.
    static std::optional<RequestSettings> Parse(std::string_view text);
};

VQ_JSON_RECORD(RequestSettings, URL_PROD, URL_DEV)

}  // namespace Velquin::GameUtils
