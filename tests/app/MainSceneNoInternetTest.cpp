#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "engine/net/HttpResult.h"
#include "engine/net/NetworkInterfaces.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/NoInternetManager.h"
#include "tests/app/MainScenePlay.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;

namespace {

constexpr const char* kCardShown = "[GameUtils] No internet: the no-connection card is shown";

// The main scene's home with the network under the test's hand: the interfaces it reads are the
// test's; requests and the probe still go out for real (to the closed local port of the overlay).
class MainSceneNoInternet : public velquin::test::MainScenePlay {
protected:
    MainSceneNoInternet() {
        network().SetInterfaceSource([this] { return interfaceUp; });
        card = GameUtils::VQManager::instance->noInternetManager().get();
    }
    engine::Reachability& network() { return engine.GetSystem<engine::Platform>().reachability(); }
    bool CardOnScreen() const { return card->canvas && card->canvas->activeInHierarchy(); }
    void TapRetry() { Tap(Centre(*card->bRetry)); }
    // Frames until the probe has its answer; the deadline only keeps a broken probe from hanging.
    void FramesUntilTheProbeEnds() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (network().IsProbing() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(1);
    }

    bool interfaceUp = true;
    GameUtils::NoInternetManager* card = nullptr;
};

}  // namespace

TEST_F(MainSceneNoInternet, WithoutANetworkTheHomeShowsTheCardOverPlayAndRetryHidesItOnceTheNetworkIsBack) {
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->bRetry) << "the card has a retry button";
    Frames(2);
    EXPECT_FALSE(CardOnScreen()) << "the machine's network is up";

    interfaceUp = false;
    Frames(60);
    ASSERT_TRUE(CardOnScreen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, kCardShown));
    Tap(Centre(*engine.FindObjectOfType<MenuHome>()->bPlay));
    Frames(5);
    EXPECT_EQ(game->state(), Game::States::Home) << "the card lies over the play button";

    TapRetry();
    Frames(5);
    EXPECT_TRUE(CardOnScreen()) << "still no network";

    interfaceUp = true;
    TapRetry();
    EXPECT_FALSE(CardOnScreen()) << "the retry found an interface at once";
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[GameUtils] No internet: the no-connection card is hidden"));
    ExpectNoError();
}

TEST_F(MainSceneNoInternet, ARequestThatFoundNoRouteShowsTheCardAndRetryProbesTheHostAgain) {
    FramesUntilTheProbeEnds();  // the one sent at start-up
    EXPECT_FALSE(CardOnScreen());
    engine::HttpResult noRoute;
    noRoute.done = true;
    noRoute.network = engine::HttpNetworkSign::Unreachable;
    noRoute.error = "Network is unreachable";
    network().Report(noRoute);
    Frames(2);
    ASSERT_TRUE(CardOnScreen());

    TapRetry();
    EXPECT_TRUE(network().IsProbing()) << "the retry probes the games host";
    EXPECT_TRUE(CardOnScreen()) << "until the probe answers";
    Frames(1);
    EXPECT_FALSE(card->bRetry->interactable) << "the button rests while the probe is on its way";
    FramesUntilTheProbeEnds();
    // The overlay's host is a closed port of this machine: it refuses, so the way there is open.
    EXPECT_FALSE(CardOnScreen());
    EXPECT_TRUE(card->bRetry->interactable);
}

// The executable on a machine without any network: a network namespace of its own, with nothing but
// its loopback interface.
TEST(Executable, WithNoNetworkAtAllTheHomeShowsTheNoConnectionCard) {
    if (std::system("unshare -rn true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "this machine does not let the user make a network namespace (unshare -rn)";
    engine::test::TempDirectory data;
    const std::string run = "--headless --frames 30 --dt 0.02 --data-dir " + data.Path().string();

    std::string offline;
    ASSERT_EQ(velquin::test::RunCommand("unshare -rn " + velquin::test::VelquinCommand(run), &offline), 0)
        << offline;
    EXPECT_NE(offline.find(kCardShown), std::string::npos) << offline;
    EXPECT_NE(offline.find("[Network] unreachable: no network interface is up"), std::string::npos)
        << offline;

    // The same run on this machine's own network, when it has one.
    if (!engine::HasNetworkInterface()) return;
    std::string online;
    ASSERT_EQ(velquin::test::RunVelquin(run, &online), 0) << online;
    EXPECT_EQ(online.find(kCardShown), std::string::npos) << online;
}
