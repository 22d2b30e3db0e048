#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/velquin/FightLog.h"
#include "app/velquin/FrameLoop.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/HeadlessFrontEnd.h"
#include "app/velquin/HeadlessRunner.h"
#include "app/velquin/RunHash.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "sdk/LocalSdks.h"
#include "sdk/SdkScreens.h"
#include "tests/app/RunVelquin.h"
#include "tests/app/desktop/TutorialDrag.h"
#include "tests/app/desktop/WindowShot.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using Target = sdk::SdkScreens::Target;

constexpr uint64_t kSeed = 5;
// The game asks for no interstitial on its first request, nor before it has run for the interval
// between two (20 s): play, back home early, the banner, then play again past the interval.
constexpr int kBackFrame = 150;
constexpr int kBannerFrame = 250;
constexpr int kPlayFrame = 1500;
constexpr int kCloseFrame = kPlayFrame + 40;
constexpr int kFrames = kPlayFrame + 120;

velquin::Options RunOptions(const fs::path& dataDir) {
    velquin::Options o;
    o.overlays = {velquin::test::LoopbackOverlay().string()};
    o.seed = kSeed;
    o.seedGiven = true;
    o.dataDir = dataDir.string();
    return o;
}

// The main scene headless on a screen of the window's size, `frames` into the script so far, to ask
// where things are.
struct Probe {
    engine::Engine engine;
    bool ok = false;
    Probe(const fs::path& dataDir, const fs::path& script, int frames) {
        engine.screen().width = velquin::test::kShotWidth;
        engine.screen().height = velquin::test::kShotHeight;
        velquin::Options o = RunOptions(dataDir);
        if (fs::exists(script)) o.scriptFile = script.string();
        ok = velquin::PlayHeadless(engine, o, frames);
    }
    ~Probe() { engine.Quit(); }
    engine::Rect RectOf(Target t) const { return sdk::SdkScreens().RectOf(engine, t); }
};

engine::Rect ScreenRectOf(const engine::Component* widget) {
    const auto* rect = widget ? widget->gameObject()->GetComponent<engine::RectLayout>() : nullptr;
    return rect ? rect->GetScreenRect() : engine::Rect{};
}

void Tap(std::ofstream& out, int frame, engine::Vector2 p) {
    out << frame << " pointer down " << p.x << " " << p.y << "\n"
        << frame + 2 << " pointer up " << p.x << " " << p.y << "\n";
}

// What a run left: its hash line, and what the test looks for in it.
struct Played {
    std::string hashLine;
    std::string store;
    std::string fights;
    int adShownFrame = -1;
    int adGoneFrame = -1;
    bool playing = false;
};

// The run as the headless runner plays it, on a screen of the window's size.
Played PlayHeadless(const fs::path& dataDir, const fs::path& script) {
    Played played;
    engine::Engine engine;
    engine.screen().width = velquin::test::kShotWidth;
    engine.screen().height = velquin::test::kShotHeight;
    velquin::Options o = RunOptions(dataDir);
    o.scriptFile = script.string();
    engine::InputScript events;
    if (!velquin::LoadRunScript(o, events, false)) return played;
    o.scriptFile.clear();
    if (!velquin::StartGame(engine, o)) return played;
    velquin::HeadlessFrontEnd frontEnd;
    velquin::FrameLoop loop(engine, frontEnd, {o.dt, kFrames});
    loop.input().PlayScript(std::move(events));
    velquin::FightLog log(engine, 1);
    log.Attach();
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(engine).localAdMediation();
    loop.afterStep = [&] {
        const int frame = static_cast<int>(loop.frames());
        if (ads.ShownAd() && played.adShownFrame < 0) played.adShownFrame = frame;
        if (!ads.ShownAd() && played.adShownFrame >= 0 && played.adGoneFrame < 0) played.adGoneFrame = frame;
    };
    loop.Run();
    played.playing =
        Velquin::VQBehaviour::GAME && Velquin::VQBehaviour::GAME->state() == Velquin::Game::States::Playing;
    engine.Quit();
    played.store = velquin::ComparableStore(engine);
    played.fights = log.events();
    played.hashLine =
        velquin::HashLine(velquin::FightLog::Hash(played.store), velquin::FightLog::Hash(played.fights));
    return played;
}

// The run in the window, under the virtual display; empty when it did not run. The locale names no
// country, so the ad network's consent answer is the headless one.
std::string PlayInTheWindow(const fs::path& dataDir, const fs::path& script, std::string& output) {
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x1100x24' env LIBGL_ALWAYS_SOFTWARE=1 LC_ALL=C " +
        velquin::test::WithoutLeakReports() +
        velquin::test::VelquinCommand("--window " + std::to_string(velquin::test::kShotWidth) + "x" +
                                      std::to_string(velquin::test::kShotHeight) + " --frames " +
                                      std::to_string(kFrames) + " --seed " + std::to_string(kSeed) +
                                      " --data-dir " + dataDir.string() + " --script " + script.string());
    if (velquin::test::RunCommand(command, &output) != 0) return {};
    const size_t at = output.find("velquin: store hash ");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at + 1);
}

TEST(FrontEnds, AScriptWithAnAdAndABannerPressPlaysTheSameHeadlessAndInTheWindow) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    const fs::path script = dir.Path() / "ads.txt";
    // A first launch: the tutorial's item dragged into the hand slot, then play; the game asks for
    // no interstitial on its first request.
    {
        Probe home(dir.Path() / "probe1", script, 5);
        ASSERT_TRUE(home.ok);
        Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
        std::ofstream out(script);
        ASSERT_TRUE(velquin::test::WriteTutorialDrag(out, 10));
        Tap(out, 30, ScreenRectOf(game->menuHome->bPlay.get()).center());
    }
    // Back home before the interstitials' interval has run, then a press on the banner.
    {
        Probe fight(dir.Path() / "probe2", script, kBackFrame - 1);
        ASSERT_TRUE(fight.ok);
        Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
        ASSERT_EQ(game->state(), Velquin::Game::States::Playing);
        std::ofstream out(script, std::ios::app);
        Tap(out, kBackFrame, ScreenRectOf(game->menuGame->bBack.get()).center());
    }
    {
        Probe home(dir.Path() / "probe3", script, kBannerFrame - 1);
        ASSERT_TRUE(home.ok);
        ASSERT_EQ(Velquin::VQBehaviour::GAME->state(), Velquin::Game::States::Home);
        const engine::Rect banner = home.RectOf(Target::Banner);
        ASSERT_GT(banner.width, 0.0f) << "the banner is up";
        std::ofstream out(script, std::ios::app);
        Tap(out, kBannerFrame, banner.center());
        Tap(out, kPlayFrame, ScreenRectOf(Velquin::VQBehaviour::GAME->menuHome->bPlay.get()).center());
    }
    // Play again, past the interval: the interstitial comes up, and its close button ends it.
    {
        Probe ad(dir.Path() / "probe4", script, kCloseFrame - 1);
        ASSERT_TRUE(ad.ok);
        const engine::Rect close = ad.RectOf(Target::CloseAd);
        ASSERT_GT(close.width, 0.0f) << "the interstitial is up";
        std::ofstream out(script, std::ios::app);
        Tap(out, kCloseFrame, close.center());
    }

    const Played headless = PlayHeadless(dir.Path() / "headless", script);
    ASSERT_FALSE(headless.hashLine.empty());
    EXPECT_NE(headless.fights.find("ad banner clicked"), std::string::npos) << "the banner took its press\n"
                                                                            << headless.fights;
    ASSERT_GT(headless.adShownFrame, 0);
    EXPECT_LE(headless.adGoneFrame, kCloseFrame + 10)
        << "closed by its button, well before its own end (" << headless.adShownFrame << " to "
        << headless.adGoneFrame << ")";
    EXPECT_TRUE(headless.playing) << "the fight the play button asked for follows the ad";

    std::string output;
    const std::string window = PlayInTheWindow(dir.Path() / "window", script, output);
    ASSERT_FALSE(window.empty()) << output;
    EXPECT_EQ(window, headless.hashLine) << output;
}

}  // namespace
