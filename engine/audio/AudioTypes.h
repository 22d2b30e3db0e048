#pragma once
// Small vocabulary shared by sources, the audio service and its backends.
#include <cstdint>

namespace engine {

// Mixer groups with volumes of their own; a backend may stream the music group differently.
enum class AudioGroup { Effects, Music };

// How a positioned source fades with distance. Custom follows the source's curve over the distance
// divided by the maximum distance (by default it falls straight from 1 to silence at the maximum).
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

using VoiceId = uint32_t;

// What a backend needs to render one voice this frame.
struct VoiceState {
    float gain = 1.0f;  // everything multiplied in: volume, mute, groups, master, distance
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;

    friend bool operator==(const VoiceState&, const VoiceState&) = default;
};

}  // namespace engine
