/*
 * Checks the no-connection popup against a network state that the tests control. A test changes
 * the reachability, then triggers a check through `CheckInternet` or the retry button, and looks
 * at the popup. The change and the check are separate steps, so what is asserted between them
 * matters.
 */
#include "services/Mmp/NoInternetManager.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

class NoInternetTest : public ::testing::Test {
protected:
    NoInternetTest()
        : scene([this](ManagerScene& s) {
              manager = s.Add<NoInternetManager>("NoInternet");
              popup = s.engine.CreateGameObject("Popup", manager->gameObject());
              manager->canvas = popup;
              manager->bRetry = s.engine.CreateGameObject("Retry", popup)->AddComponent<engine::Button>();
          }) {}
    engine::Reachability& network() { return scene.engine.GetSystem<engine::Platform>().reachability(); }

    NoInternetManager* manager = nullptr;
    engine::GameObject* popup = nullptr;
    // Declared after the pointers because building it fills them in.
    ManagerScene scene;
};

}  // namespace

TEST_F(NoInternetTest, ThePopupStartsHiddenAndFollowsTheNetworkAtEachCheck) {
    EXPECT_EQ(scene.hub->noInternetManager().get(), manager);
    EXPECT_FALSE(popup->activeSelf()) << "authored shown, hidden at creation";
    manager->CheckInternet();
    EXPECT_FALSE(popup->activeSelf());

    network().SetForcedOff(true);
    // Frames pass here without a check, so a manager that polled the network on its own would fail
    // the next line.
    scene.Run(0.1f);
    EXPECT_FALSE(popup->activeSelf()) << "only a check shows it";
    manager->CheckInternet();
    EXPECT_TRUE(popup->activeSelf());
    // A repeated check while still offline must leave the popup up, not toggle it.
    manager->CheckInternet();
    EXPECT_TRUE(popup->activeSelf());

    network().SetForcedOff(false);
    EXPECT_TRUE(popup->activeSelf());
    manager->CheckInternet();
    EXPECT_FALSE(popup->activeSelf()) << "gone on the first check after the network returns";
}

TEST_F(NoInternetTest, RetryReadsTheNetworkAgainAndHidesThePopupOnlyOnceItIsBack) {
    engine::LogCapture log;
    bool interfaceUp = false;
    // The lambda reads the local by reference, so flipping `interfaceUp` changes what the next
    // check sees.
    network().SetInterfaceSource([&] { return interfaceUp; });
    manager->CheckInternet();
    ASSERT_TRUE(manager->IsShown());
    EXPECT_TRUE(popup->activeSelf());

    manager->bRetry->onClick.Raise();
    EXPECT_TRUE(popup->activeSelf()) << "still no network";

    interfaceUp = true;
    manager->bRetry->onClick.Raise();
    EXPECT_FALSE(popup->activeSelf()) << "hidden by the retry itself, not a frame later";
    // The network is up and the popup already hidden, so this check adds no log line and the count
    // stays at four.
    manager->CheckInternet();
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 4u) << "network lost, card shown, network back, card hidden";
    EXPECT_TRUE(log.Contains("[GameUtils] No internet: the no-connection card is shown"));
    EXPECT_TRUE(log.Contains("[GameUtils] No internet: the no-connection card is hidden"));
    // The source refers to a local of this test; clearing it keeps the fixture, which lives
    // longer, from calling it once that local is gone.
    network().SetInterfaceSource({});
}
