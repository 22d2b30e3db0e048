/*
 * Checks that the no-connection popup changes only when CheckInternet is called. The fixture hangs
 * a popup under the manager as its canvas, and the test forces the network off and on between
 * checks.
 */
#include "services/Mmp/NoInternetManager.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace managertest;

namespace {

class NoInternetTest : public ::testing::Test {
protected:
    NoInternetTest()
        : scene([this](ManagerScene& s) {
              manager = s.Add<NoInternetManager>("NoInternet");
              popup = s.engine.CreateGameObject("Popup", manager->gameObject());
              manager->canvas = popup;
          }) {}
    engine::Reachability& network() { return scene.engine.GetSystem<engine::Platform>().reachability(); }

    NoInternetManager* manager = nullptr;
    engine::GameObject* popup = nullptr;
    // Declared after the pointers, because constructing the scene assigns them and a later null
    // initialiser would undo that.
    ManagerScene scene;
};

}  // namespace

TEST_F(NoInternetTest, ThePopupStartsHiddenAndFollowsTheNetworkAtEachCheck) {
    EXPECT_EQ(scene.hub->noInternetManager().get(), manager);
    EXPECT_FALSE(popup->activeSelf()) << "authored shown, hidden at creation";
    manager->CheckInternet();
    EXPECT_FALSE(popup->activeSelf());

    network().SetForcedOff(true);
    // Five frames of 0.02 s pass, enough to reveal a popup driven by frame updates.
    scene.Run(0.1f);
    EXPECT_FALSE(popup->activeSelf()) << "only a check shows it";
    manager->CheckInternet();
    EXPECT_TRUE(popup->activeSelf());
    // A repeated check while offline must keep the popup up, not toggle it.
    manager->CheckInternet();
    EXPECT_TRUE(popup->activeSelf());

    network().SetForcedOff(false);
    EXPECT_TRUE(popup->activeSelf());
    manager->CheckInternet();
    EXPECT_FALSE(popup->activeSelf()) << "gone on the first check after the network returns";
}
