#pragma once
// Names one request of an HttpClient across frames. A handle outlives its request: once the request is
// released or cancelled its slot is reused with a new generation, so the old handle reads as invalid.
#include <cstdint>

namespace engine {

struct HttpRequestHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a request

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const HttpRequestHandle&, const HttpRequestHandle&) = default;
};

}  // namespace engine
