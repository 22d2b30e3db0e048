#pragma once
// An engine with the SDK stand-ins installed in its host, stepped frame by frame on a fixed real-time step,
// and a journal the tests' handlers write to, so the order of callbacks can be checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/LocalSdks.h"
#include "sdk/SdkHost.h"
#include "tests/support/Frames.h"

namespace sdk::test {

class SdkFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    engine::Engine engine;
    sdk::LocalSdks& host = sdk::LocalSdks::Install(engine);
    std::vector<std::string> journal;

    // Steps whole frames covering `seconds` of real time.
    void Run(double seconds) { engine::test::StepFor(engine, seconds, kDt); }
    void Frame() { engine.Step(kDt); }
    void Note(std::string entry) { journal.push_back(std::move(entry)); }
};

}  // namespace sdk::test
