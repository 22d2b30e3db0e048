/*
 * Turns an ad format into a short upper-case label; a value outside the enum gives "", not null.
 */
#include "sdk/ads/AdRecords.h"

namespace sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "";
}

}  // namespace sdk
