/*
 * Reads the channel count, sample rate and length of a WAV file from its leading bytes, walking
 * the chunks until it reaches the data chunk.
 */
#include "engine/resources/AudioClip.h"

#include <algorithm>

namespace engine {
namespace {
// Builds the value from the last byte down; the cast to uint8_t keeps bytes of 0x80 and up from
// sign-extending. The caller makes sure that four bytes remain.
uint32_t Le32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
}  // namespace

std::optional<AudioClip::WavFormat> AudioClip::ReadWavHeader(std::string_view head, uint64_t fileSize) {
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return std::nullopt;
    WavFormat format;
    uint32_t byteRate = 0;
    size_t at = 12;
    // Chunks: 4-byte id, 4-byte little-endian size, payload padded to an even length.
    while (at + 8 <= head.size()) {
        std::string_view id = head.substr(at, 4);
        uint64_t size = Le32(head, at + 4);
        size_t payload = at + 8;
        if (id == "fmt ") {
            if (size < 16 || payload + 16 > head.size()) return std::nullopt;
            format.channels = Le16(head, payload + 2);
            format.frequency = static_cast<int>(Le32(head, payload + 4));
            byteRate = Le32(head, payload + 8);
        } else if (id == "data") {
            // The fmt chunk must come before the data chunk, as the length needs its byte rate:
            // 352800 bytes at 176400 per second give 2 seconds.
            if (byteRate == 0 || format.channels == 0 || format.frequency <= 0) return std::nullopt;
            uint64_t available = fileSize > payload ? fileSize - payload : 0;
            format.length = static_cast<float>(static_cast<double>(std::min(size, available)) / byteRate);
            return format;
        }
        at = payload + static_cast<size_t>(size) + (size & 1);
        if (at < payload) return std::nullopt;  // wrapped: a hostile size
    }
    // The data chunk's header has to lie within head; a file whose data chunk starts further on
    // gives no format.
    return std::nullopt;
}

}  // namespace engine
