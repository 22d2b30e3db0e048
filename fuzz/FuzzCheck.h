#pragma once
// What the fuzz targets share: a silent log (every refusal logs, and the fuzzer makes millions), and
// a check that stops the run with a message when a property of the code under test does not hold.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"

namespace fuzz {

inline void SilenceLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

}  // namespace fuzz
