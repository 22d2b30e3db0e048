#pragma once
// The second attribution SDK's record, kept by its manager and shown inside every posted session.
#include "engine/json/JsonRecord.h"
#include "services/Analytics/Nullable.h"

namespace Velquin::GameUtils {

struct TenjinData {
    bool is_init = false;
    NullableString advertising_id;
    NullableString ad_network;
    NullableString campaign_id;
    NullableString campaign_name;
    NullableString site_id;
    NullableString referrer;
    NullableString deferred_deeplink_url;
    bool clicked_tenjin_link = false;
    bool is_first_session = false;
};

VQ_JSON_RECORD(TenjinData, is_init, advertising_id, ad_network, campaign_id, campaign_name, site_id, referrer,
               deferred_deeplink_url, clicked_tenjin_link, is_first_session)

}  // namespace Velquin::GameUtils
