/*
 * Takes the game through its states and checks the menus, the map, the stored counters and the
 * first-launch hand. The fixture owns one scene, and its tests change state through SetState, Win,
 * Lose or a button, then read the result back from the game and the store. The first-launch
 * fixtures reuse it with another setup. The later-launch tests do without a fixture, because they
 * build two scenes in turn over one store file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/Map/Map.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Menus/MenuWin.h"
#include "game/Tutorial/Tutorial.h"
#include "tests/game/GameFlowScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;
using Velquin::test::GameFlowScene;
using Velquin::test::GameFlowSetup;

namespace {

// The game with its menus, the map loader over the content's maps, and the first-launch tutorial.
class GameStateTest : public ::testing::Test {
protected:
    // Takes the setup as a parameter so that derived fixtures can change the scene, which is built
    // before their own constructor bodies run.
    explicit GameStateTest(GameFlowSetup setup = MenusAndMaps()) : scene(std::move(setup)) {}
    static GameFlowSetup MenusAndMaps() {
        GameFlowSetup s;
        s.withMenusAndMaps = true;
        return s;
    }
    Game& game() { return *scene.game; }
    // Reads the menu's own active flag, whatever the state of its parents.
    bool Shown(VQBehaviour* menu) const { return menu->gameObject()->activeSelf(); }
    int Played() { return scene.services.data->GetLevelPlayed(); }
    int Won() { return scene.services.data->GetLevelWon(); }
    // Tells which map was chosen: coming home builds a new Map object even for the same level,
    // while the template stays the same. The pointer is borrowed and is used for comparing and for
    // reading the name.
    const engine::TemplateAsset* MapTemplate() const { return scene.resources->mapLast().get(); }
    void Frame() { scene.engine().Step(0.02f); }

    GameFlowScene scene;
};

}  // namespace

TEST_F(GameStateTest, TheGameOpensAtHomeWithTheFirstLevelsMap) {
    EXPECT_EQ(game().state(), Game::States::Home);
    EXPECT_TRUE(Shown(game().menuHome.get()));
    EXPECT_FALSE(Shown(game().menuGame.get()));
    EXPECT_FALSE(Shown(game().resultsScreen.get()));
    ASSERT_NE(game().map(), nullptr);
    EXPECT_EQ(game().map()->transform()->parent(), game().transform()) << "built under the game";
    // Map names count from zero: level 1 gets "Map0", and level 2 gets "Map1" after a win.
    EXPECT_EQ(MapTemplate()->root().name(), "Map0");
}

TEST_F(GameStateTest, ListenersSeeTheNewStateBeforeTheMenusSwitchAndTheMapIsRebuilt) {
    game().SetState(Game::States::Playing);
    Map* before = game().map();
    struct Seen {
        Game::States state;
        bool homeShown;
        bool fightShown;
        Map* map;
    };
    std::vector<Seen> seen;
    game().onStateChange.Subscribe([&](Game::States s) {
        // The snapshot is taken inside the callback, because once SetState has returned the menus
        // have switched and the map has been replaced. The subscription stays on, so a second
        // event would add a second entry.
        seen.push_back({s, Shown(game().menuHome.get()), Shown(game().menuGame.get()), game().map()});
    });
    game().SetState(Game::States::Home);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, Game::States::Home);
    EXPECT_EQ(game().state(), Game::States::Home);
    EXPECT_FALSE(seen[0].homeShown);
    EXPECT_TRUE(seen[0].fightShown);
    EXPECT_EQ(seen[0].map, before);
    EXPECT_NE(game().map(), before);
    EXPECT_TRUE(Shown(game().menuHome.get()));

    Map* current = game().map();
    game().SetState(Game::States::Home);
    EXPECT_EQ(seen.size(), 1u) << "the same state again changes nothing";
    EXPECT_EQ(game().map(), current);
}

TEST_F(GameStateTest, BackReportsNeitherWinNorLossAndRebuildsTheSameMap) {
    const engine::TemplateAsset* first = MapTemplate();
    game().SetState(Game::States::Playing);
    EXPECT_TRUE(Shown(game().menuGame.get()));
    Frame();                                  // the fight menu wires its button before its first frame
    // Raising the event stands in for a press. The handler runs inside the call, so the new state
    // can be checked on the next line.
    game().menuGame->bBack->onClick.Raise();  // no interstitial is due
    EXPECT_EQ(game().state(), Game::States::Home);
    // Leaving by the back button does not count as a played fight, and the level stays at 1.
    EXPECT_EQ(Played(), 0);
    EXPECT_EQ(scene.world.data->GetLevel(), 1);
    EXPECT_EQ(MapTemplate(), first);
}

TEST_F(GameStateTest, ALossRebuildsTheSameMapAndAWinTheNextLevelsMap) {
    const engine::TemplateAsset* first = MapTemplate();
    game().SetState(Game::States::Playing);
    game().Lose();
    EXPECT_EQ(game().state(), Game::States::Lose);
    EXPECT_TRUE(Shown(game().menuLose.get()));
    EXPECT_TRUE(Shown(game().resultsScreen.get()));
    // A loss counts as played but not as won, and the level does not move, so home shows the same
    // map again.
    EXPECT_EQ(Played(), 1);
    EXPECT_EQ(Won(), 0);
    game().SetState(Game::States::Home);
    EXPECT_EQ(MapTemplate(), first);

    // A new fight has to start here, since Win is ignored outside one.
    game().SetState(Game::States::Playing);
    game().Win();
    EXPECT_EQ(game().state(), Game::States::Win);
    EXPECT_TRUE(Shown(game().menuWin.get()));
    EXPECT_EQ(Won(), 1);
    // The level rises from 1 to 2 with the win itself; the map follows when the game enters home
    // below.
    EXPECT_EQ(scene.world.data->GetLevel(), 2);
    game().Lose();
    EXPECT_EQ(game().state(), Game::States::Win) << "a late death changes nothing";
    game().SetState(Game::States::Home);
    ASSERT_NE(MapTemplate(), nullptr);
    EXPECT_NE(MapTemplate(), first);
    EXPECT_EQ(MapTemplate()->root().name(), "Map1");
}

TEST_F(GameStateTest, PlayGoesThroughTheInterstitialFlow) {
    // Without this no interstitial would be due and the press would not have to wait for one.
    scene.OpenInterstitials();
    game().menuHome->bPlay->onClick.Raise();
    EXPECT_EQ(game().state(), Game::States::Home) << "the fight starts only when the ad has closed";
    ASSERT_TRUE(scene.RunUntilAdShown());
    scene.RunUntilAdClosed();
    EXPECT_EQ(game().state(), Game::States::Playing);
    EXPECT_GT(scene.board->transform()->localScale().x, 0.9f) << "the shrink has only begun";
    // Long enough for the shrink to finish; the check before it ran just after the ad had closed.
    scene.Run(0.6f);
    EXPECT_NEAR(scene.board->transform()->localScale().x, 0.0f, 1e-4f) << "the board shrinks away in a fight";
    game().SetState(Game::States::Home);
    // Compared exactly and without a step in between, since home sets the scale directly instead
    // of animating it.
    EXPECT_EQ(scene.board->transform()->localScale().x, 1.0f) << "and is back at once at home";
}

TEST_F(GameStateTest, AnEndScheduledInAFightTheGameHasLeftDoesNotEndTheNextOne) {
    game().SetState(Game::States::Playing);
    // Something that schedules an end keeps this number and passes it back later, so the game can
    // tell which fight was meant.
    const int left = game().fightNumber();
    game().SetState(Game::States::Home);
    game().SetState(Game::States::Playing);
    // If both fights had the same number, the two calls below would refer to the current fight and
    // the test would show nothing.
    ASSERT_NE(game().fightNumber(), left);
    game().Lose(left);
    game().Win(left);
    EXPECT_EQ(game().state(), Game::States::Playing);
    // An ignored end must leave the counters alone too, not just the state.
    EXPECT_EQ(Played(), 0);
    game().Win(game().fightNumber());
    EXPECT_EQ(game().state(), Game::States::Win) << "the fight that is on ends";
}

TEST_F(GameStateTest, WinAndLoseOutsideAFightAreIgnored) {
    game().Win();
    game().Lose();
    EXPECT_EQ(game().state(), Game::States::Home);
    EXPECT_EQ(Played(), 0);
}

namespace {

// Keeps the first item, which the scene would otherwise clear from the board before the test
// starts, and adds the hand that points at it.
GameFlowSetup FirstLaunch(bool inSample) {
    GameFlowSetup s;
    s.withMenusAndMaps = true;
    s.keepFirstLaunchItem = true;
    s.withTutorial = true;
    s.resourceFamiliesSample = inSample;
    return s;
}

class FirstLaunchTest : public GameStateTest {
protected:
    FirstLaunchTest() : GameStateTest(FirstLaunch(false)) {}
};

class FirstLaunchInSampleTest : public GameStateTest {
protected:
    FirstLaunchInSampleTest() : GameStateTest(FirstLaunch(true)) {}
};

}  // namespace

TEST_F(FirstLaunchTest, TheFirstLaunchPutsAResourceItemOnTheBoardAndPointsTheHandAtIt) {
    const std::vector<MergeGridObject*> items = scene.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->family(), MergeFamily::Resource);
    EXPECT_EQ(items[0]->tier(), 0);
    ASSERT_NE(scene.tutorial, nullptr);
    // The hand's target is the very item on the board, not a copy or its slot.
    EXPECT_EQ(scene.tutorial->woodResource.get(), items[0]->transform());
    EXPECT_TRUE(scene.tutorial->isRunning());
    EXPECT_TRUE(scene.tutorial->finger->gameObject()->activeSelf());
}

TEST_F(FirstLaunchInSampleTest, InTheSampleTheFirstItemIsAnAttackItem) {
    const std::vector<MergeGridObject*> items = scene.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->family(), MergeFamily::Attack);
}

namespace {
// Launches with the hand, whose main board keeps what an earlier one on `folder` saved.
GameFlowSetup LaunchOn(const engine::test::TempDirectory& folder) {
    GameFlowSetup setup;
    setup.withMenusAndMaps = true;
    setup.withTutorial = true;
    setup.keepFirstLaunchItem = true;
    setup.loadMainBoard = true;
    // Both scenes of a test open this file, which is how the second finds what the first saved.
    // The folder must outlive them.
    setup.services.storeFile = folder.Path() / "store.db";
    return setup;
}
}  // namespace

TEST(LaterLaunch, NeverShowsTheHandNorAddsTheFirstItem) {
    engine::test::TempDirectory folder;
    // Each scene takes its setup by value, so one constant setup serves both launches.
    const GameFlowSetup setup = LaunchOn(folder);
    {
        // The inner scope destroys the first scene before the second opens the same store file.
        GameFlowScene first(setup);
        first.Run(0.1f);  // the board saves its first item after the frame
    }
    GameFlowScene second(setup);
    ASSERT_NE(second.tutorial, nullptr);
    EXPECT_FALSE(second.tutorial->finger->gameObject()->activeSelf());
    EXPECT_FALSE(second.tutorial->isRunning());
    EXPECT_EQ(second.Items().size(), 1u) << "the saved item only";
}

TEST(LaterLaunch, ThatFindsNothingOwnedGetsTheFirstItemAndTheHandAgain) {
    engine::test::TempDirectory folder;
    const GameFlowSetup setup = LaunchOn(folder);
    {
        GameFlowScene first(setup);
        // The first item is removed before the frames that save, so the store ends up holding a
        // board with nothing on it.
        for (MergeGridObject* item : first.Items()) item->gridSlot()->UnsetGridObject(true);
        first.Run(0.1f);  // a save that owns nothing, as a launch stopped before its first save leaves
    }
    GameFlowScene second(setup);
    // What counts is that nothing is owned: a save exists here, yet the item is handed out again.
    ASSERT_EQ(second.Items().size(), 1u);
    ASSERT_NE(second.tutorial, nullptr);
    EXPECT_TRUE(second.tutorial->isRunning());
}
