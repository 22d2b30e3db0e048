#pragma once
// A fixture over the shipped content folder, for tests that read the authored fighters, pieces and skills.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

namespace Velquin::test {

class ShippedContent : public ::testing::Test {
protected:
    ShippedContent() {
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(std::string(VQ_SOURCE_DIR) +
                                                                 "/content/Resources");
    }
    engine::ResourceStore& store() { return engine.GetSystem<engine::ResourceStore>(); }
    // The first error logged so far, to explain a failed load.
    std::string FirstError() const {
        for (const auto& e : log.entries())
            if (e.level == engine::LogLevel::Error) return e.message;
        return "";
    }
    engine::Engine engine;
    engine::LogCapture log;
};

}  // namespace Velquin::test
