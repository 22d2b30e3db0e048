#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunVelquin.h"
#include "tests/support/TempDirectory.h"

namespace {

// The executable links only what its own code reaches, so a component type that a scene names but no
// code mentions (a light, a collider, a joystick) would be missing from it alone. Every shipped scene
// must load in the real binary without one error line.
TEST(Executable, EveryShippedSceneLoadsWithoutErrors) {
    const std::filesystem::path scenes = std::filesystem::path(VQ_SOURCE_DIR) / "content/Resources/Scenes";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "Scenes/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        engine::test::TempDirectory data;
        std::string output;
        EXPECT_EQ(velquin::test::RunVelquin("--headless --frames 2 --seed 1 --data-dir " +
                                                data.Path().string() + " --scene " + name,
                                            &output),
                  0)
            << output;
        EXPECT_EQ(output.find("unknown component type"), std::string::npos) << output;
        EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
        ++seen;
    }
    EXPECT_GE(seen, 3);
}

}  // namespace
