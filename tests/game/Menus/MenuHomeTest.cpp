/*
 * Checks that the home menu looks at the network each frame and shows or hides the no-internet
 * popup to match, except while an interstitial is on screen or the menu is hidden. The fixture
 * builds the service hub with the popup's manager, starts the ads and only then creates the menu.
 * The tests force the network off or on, step the engine and read the popup's active flag.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "game/Menus/MenuHome.h"
#include "services/Mmp/NoInternetManager.h"
#include "tests/services/Hub/ServiceScene.h"

using namespace Velquin;

namespace {

// The hub with the ads and the no-internet popup, and the home menu.
class MenuHomeTest : public ::testing::Test {
protected:
    MenuHomeTest() : scene(Setup(popup)) {
        scene.StartAds();
        scene.engine.CreateInBatch(
            [&] { home = scene.engine.CreateGameObject("MenuHome")->AddComponent<MenuHome>(); });
    }
    static Velquin::GameUtils::test::SceneSetup Setup(engine::GameObject*& popup) {
        Velquin::GameUtils::test::SceneSetup s;
        // The lambda outlives this call. Capturing popup by reference is still valid because it
        // refers to the fixture's member, not to a local.
        s.addManagers = [&popup](engine::Engine& e, engine::GameObject* hubRoot) {
            auto* manager =
                e.CreateGameObject("NoInternet", hubRoot)->AddComponent<GameUtils::NoInternetManager>();
            popup = e.CreateGameObject("Popup", manager->gameObject());
            manager->canvas = popup;
        };
        return s;
    }
    engine::Reachability& network() { return scene.engine.GetSystem<engine::Platform>().reachability(); }

    // Has to stay declared before scene: its null initialiser would otherwise run after the
    // scene's setup and could wipe the pointer stored there.
    engine::GameObject* popup = nullptr;
    Velquin::GameUtils::test::ServiceScene scene;
    MenuHome* home = nullptr;
};

}  // namespace

TEST_F(MenuHomeTest, TheHomeScreenChecksTheNetworkAfterEveryFrame) {
    scene.Run(0.1f);
    EXPECT_FALSE(popup->activeSelf());
    network().SetForcedOff(true);
    scene.engine.Step(Velquin::GameUtils::test::kDt);
    EXPECT_TRUE(popup->activeSelf()) << "checked after the frame's updates";
    network().SetForcedOff(false);
    scene.engine.Step(Velquin::GameUtils::test::kDt);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(MenuHomeTest, NoCheckWhileAFullScreenAdIsUpNorWhileTheMenuIsHidden) {
    scene.Run(scene.ads->delayInterstitial() + 0.1f);
    scene.ads->ShowInterstitial();
    ASSERT_TRUE(scene.ads->ShowInterstitial());
    // The step limit keeps the test from hanging if the ad never appears; the assertion after the
    // loop then reports it.
    for (int i = 0; i < 100 && !scene.ads->interstitialVisible(); ++i)
        scene.engine.Step(Velquin::GameUtils::test::kDt);
    ASSERT_TRUE(scene.ads->interstitialVisible());
    network().SetForcedOff(true);
    scene.Run(0.2f);
    EXPECT_FALSE(popup->activeSelf()) << "skipped while the interstitial is on screen";
    for (int i = 0; i < 500 && scene.ads->interstitialVisible(); ++i)
        scene.engine.Step(Velquin::GameUtils::test::kDt);
    // One more frame, because the loop stops on the frame in which the ad closes, and the check
    // may first run on the next.
    scene.engine.Step(Velquin::GameUtils::test::kDt);
    EXPECT_TRUE(popup->activeSelf()) << "checked again once it closed";

    network().SetForcedOff(false);
    scene.engine.Step(Velquin::GameUtils::test::kDt);
    // The popup has to be down before the menu is hidden, or the last expectation would say
    // nothing about a new check.
    ASSERT_FALSE(popup->activeSelf());
    home->Hide();
    network().SetForcedOff(true);
    scene.Run(0.2f);
    EXPECT_FALSE(popup->activeSelf()) << "only the home screen checks";
}
