#pragma once
// A scene for the game-flow tests: the service hub with the local ad network and the A/B manager,
// a catalogue built in code, the game store, a game with its main board, and the results screen with
// its widgets. A developer build can force the player into the "ResourceFamilies" sample.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Resources/IconResourceManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/Game.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "services/ABTesting/ABTestingManager.h"
#include "tests/merge/MergeTestWorld.h"
#include "tests/services/Hub/ServiceScene.h"

namespace Velquin::test {

struct GameFlowSetup {
    bool resourceFamiliesSample = false;
    // The first launch puts its item on the board; tests of other things start from an empty board.
    bool keepFirstLaunchItem = false;
    // The main board loads what an earlier scene on the same store saved.
    bool loadMainBoard = false;
    // The home, fight, win and lose menus, and the map loader over the content's maps.
    bool withMenusAndMaps = false;
    // The first launch's hand, pointing at the hand slot of a one-slot equipment board.
    bool withTutorial = false;
    Velquin::GameUtils::test::SceneSetup services;
};

class GameFlowScene {
public:
    explicit GameFlowScene(GameFlowSetup setup = {});

    // Runs whole frames of 0.02 s for `seconds` of real time.
    void Run(float seconds) { services.Run(seconds); }
    engine::Engine& engine() { return services.engine; }
    GameUtils::AdsManager& ads() { return *services.ads; }
    sdk::LocalAdMediation& network() { return *services.mediation; }
    // Waits out the interstitial interval and makes the one refusal that lets interstitials show.
    void OpenInterstitials();
    // Runs until a full-screen ad is up, or until one that is up has closed.
    bool RunUntilAdShown();
    void RunUntilAdClosed();
    int ItemsOnBoard() const;
    std::vector<MergeGridObject*> Items() const;
    // Fills every empty slot of the main board.
    void FillBoard();

    Velquin::GameUtils::test::ServiceScene services;
    MergeTestWorld world;
    IconResourceManager* icons = nullptr;
    Game* game = nullptr;
    MergeGrid* board = nullptr;
    ResultsScreen* results = nullptr;
    ResourcesManager* resources = nullptr;
    Tutorial* tutorial = nullptr;
    engine::Image* header = nullptr;
    engine::Image* noThanksImage = nullptr;
    std::vector<engine::GameObject*> iconParents;

private:
    static Velquin::GameUtils::test::SceneSetup WithABTesting(GameFlowSetup& setup);
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
    void BuildResults();
    void BuildMenus();
    void BuildTutorial(MergeGrid& handBoard);
};

}  // namespace Velquin::test
