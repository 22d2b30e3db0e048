#pragma once
// A sound file of the content. Playback belongs to the audio module; the store only finds the file
// and, for WAV files, reads the length from the header.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/resources/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Audio;

    struct WavFormat {
        int channels = 0;
        int frequency = 0;
        float length = 0.0f;
    };

    AudioClip(std::filesystem::path file, WavFormat format) : _file(std::move(file)), _format(format) {}

    // The format from the first bytes of a WAV file (RIFF/WAVE with a fmt and a data chunk); empty
    // otherwise. A data chunk longer than the file (a truncated file) counts up to the file's end.
    static std::optional<WavFormat> ReadWavHeader(std::string_view head, uint64_t fileSize);

    const std::filesystem::path& file() const { return _file; }
    // Seconds; 0 when the format does not say (OGG files).
    float length() const { return _format.length; }
    int channels() const { return _format.channels; }
    int frequency() const { return _format.frequency; }

private:
    std::filesystem::path _file;
    WavFormat _format;
};

}  // namespace engine
