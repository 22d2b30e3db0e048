#pragma once
// The revenue record of one paid ad impression, filled by the ads manager from the mediation SDK.
#include "engine/json/JsonRecord.h"
#include "services/Analytics/Nullable.h"

namespace Velquin::GameUtils {

struct AdData {
    float revenue = 0.0f;
    NullableString country_code;
    NullableString network_name;
    NullableString ad_unit_id;
    NullableString network_placement;
    NullableString placement;
    NullableString creative_id;
};

VQ_JSON_RECORD(AdData, revenue, country_code, network_name, ad_unit_id, network_placement, placement,
               creative_id)

}  // namespace Velquin::GameUtils
