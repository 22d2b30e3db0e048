// The window draws through OpenGL ES 3.0, the dialect a browser's WebGL 2 speaks, from the same code
// as through OpenGL 3.3 core: the build makes a second velquin whose window asks for an ES context
// (Mesa's software renderer under the virtual display gives one), and its home screen must be the
// desktop's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/app/desktop/WindowShot.h"
#include "tests/support/TempDirectory.h"

namespace {

using velquin::test::Picture;

TEST(GlesPicture, TheHomeScreenDrawnThroughOpenGlEsIsTheDesktopPicture) {
#if !defined(VQ_GLES_VELQUIN)
    GTEST_SKIP() << "this build's own window draws through OpenGL ES (VQ_GLES): there is no OpenGL 3.3 "
                    "velquin beside it to compare with";
#else
    if (!velquin::test::HaveXvfbRun())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    engine::test::TempDirectory dir;
    // The same fresh save, seed and frames for both: 2 s, so the banner has loaded.
    const auto args = [&](const char* data) { return "--seed 3 --data-dir " + (dir.Path() / data).string(); };
    Picture desktop, es;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "desktop.png", 120, args("desktop"), desktop, &out)) << out;
    ASSERT_TRUE(velquin::test::ShootWith(VQ_GLES_VELQUIN, velquin::test::kShotWidth,
                                         velquin::test::kShotHeight, dir.Path() / "es.png", 120, args("es"),
                                         es, &out))
        << out;
    EXPECT_NE(out.find("OpenGL ES"), std::string::npos) << "the window's context is an ES one:\n" << out;
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);

    std::set<uint32_t> colours;
    for (size_t i = 0; i < es.rgba.size(); i += 4)
        colours.insert(uint32_t(es.rgba[i]) << 16 | uint32_t(es.rgba[i + 1]) << 8 | es.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "the scene, its boards and the interface are drawn, not a blank";

    // Both run on the same driver; only rounding may differ, by a step or two of a channel.
    size_t differing = 0;
    long total = 0;
    for (size_t i = 0; i < es.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(es.rgba[i + c]) - int(desktop.rgba[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        differing += worst > 8;
    }
    const size_t pixels = es.rgba.size() / 4;
    EXPECT_LT(differing, pixels / 1000) << differing << " of " << pixels << " pixels differ by more than 8";
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(pixels * 3), 0.5)
        << "mean difference a channel";
#endif
}

}  // namespace
