#pragma once
// Safety limits of an HttpClient. There is deliberately no total timeout: in the multi interface it would
// also count the time a request waits in the queue; a stalled answer is caught by the low-speed abort.
#include <cstddef>

namespace engine {

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long lowSpeedBytesPerSecond = 1;  // below this rate for lowSpeedSeconds, the transfer is aborted
    long lowSpeedSeconds = 30;
    long maxRedirects = 5;
    size_t maxBodyBytes = 1024 * 1024;
};

}  // namespace engine
