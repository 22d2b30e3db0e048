/*
 * Builds the objects of a game-flow test in code and gives the tests helpers to drive them. The
 * constructor goes from the services to the merge families and boards, then creates the game, its
 * screens and the optional menus and tutorial in one batch. The frame after the batch lets the
 * game do its opening work, and what that leaves on the main board is removed unless the setup
 * keeps it. The helpers step the same engine, with a limit on the number of frames when they wait
 * for an ad, and read or fill the main board through its slots.
 */
#include "tests/game/GameFlowScene.h"

#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Menus/MenuWin.h"
#include "merge/Grid/MergeGridSlot.h"

namespace Velquin::test {

// Static because it runs in the constructor's initialiser list, before the scene's members exist.
// It replaces the sample list, the forced sample and addManagers, so values a test puts there in
// setup.services do not survive.
Velquin::GameUtils::test::SceneSetup GameFlowScene::WithABTesting(GameFlowSetup& setup) {
    Velquin::GameUtils::test::SceneSetup services = setup.services;
    services.config->ABSamples = {"ResourceFamilies"};
    // A developer build answers the forced sample; the empty one leaves the player in control.
    services.config->ABForcedSample = setup.resourceFamiliesSample ? "ResourceFamilies" : "control";
    // Captures nothing, since it is stored in the returned setup and may run after this function
    // has returned.
    services.addManagers = [](engine::Engine& e, engine::GameObject* hubRoot) {
        e.CreateGameObject("ABTesting", hubRoot)->AddComponent<GameUtils::ABTestingManager>();
    };
    return services;
}

// The class declares services before world, so the engine exists when world is constructed and is
// destroyed after it. Keep that order.
GameFlowScene::GameFlowScene(GameFlowSetup setup) : services(WithABTesting(setup)), world(services.engine) {
    // Has to come before the batch below, whose Sprite calls load from this root.
    engine().GetSystem<engine::ResourceStore>().SetContentRoot(std::string(VQ_SOURCE_DIR) +
                                                               "/content/Resources");
    services.StartAds();
    // Resource has tiers 0 to 3, matching the four icons loaded below and the tier 3 that
    // FillBoard uses.
    world.AddFamily(MergeFamily::Resource, 4);
    world.AddFamily(MergeFamily::Attack, 2);
    world.AddFamily(MergeFamily::Defense, 2);
    // Copied into a local so that the callback holds a plain bool and not a reference to setup.
    const bool loadMainBoard = setup.loadMainBoard;
    board = world.MakeGrid("MainBoard", {4, 2}, "ResultsBoard",
                           [loadMainBoard](MergeGrid& g) { g.SetAutoLoad(loadMainBoard); });
    // Stays null without the tutorial, and that null is what skips BuildTutorial below.
    MergeGrid* handBoard = setup.withTutorial ? world.MakeGrid("Equipment", {1, 1}, "TutorialHandBoard",
                                                               [](MergeGrid& g) { g.SetAutoLoad(false); })
                                              : nullptr;
    // The components are linked through fields assigned after AddComponent returns; one batch
    // holds the whole wiring, so it is complete when the batch ends.
    engine().CreateInBatch([&] {
        icons = engine().CreateGameObject("Icons")->AddComponent<IconResourceManager>();
        for (int tier = 0; tier < 4; ++tier)
            icons->resourceIcons.push_back(Sprite("Icons/Resource" + std::to_string(tier)));
        icons->attackIcon = Sprite("Icons/Attack");
        icons->defenseIcon = Sprite("Icons/Defense");
        game = engine().CreateGameObject("Game")->AddComponent<Game>();
        game->mainMergeGrid = board;
        // Sets the results member that the next line hands to the game, so the two cannot be
        // swapped. BuildMenus likewise needs game to be set, as it parents the menus under it.
        BuildResults();
        game->resultsScreen = results;
        if (setup.withMenusAndMaps) BuildMenus();
        if (handBoard) BuildTutorial(*handBoard);
    });
    services.Run(0.02f);
    if (!setup.keepFirstLaunchItem) {
        // Items returns its own list, so slots can be emptied while looping over it. Items loaded
        // from a store go too, so a test that sets loadMainBoard also needs keepFirstLaunchItem to
        // see them.
        for (MergeGridObject* item : Items()) item->gridSlot()->UnsetGridObject(true);
        services.Run(0.02f);
    }
}

// Names are relative to the sprite folder: "Icons/Attack" loads "Sprites/Icons/Attack".
std::shared_ptr<engine::Sprite> GameFlowScene::Sprite(const std::string& name) {
    return engine().GetSystem<engine::ResourceStore>().Load<engine::Sprite>("Sprites/" + name);
}

void GameFlowScene::BuildResults() {
    engine::Engine& e = engine();
    engine::GameObject* root = e.CreateGameObject("ResultsScreen");
    results = root->AddComponent<ResultsScreen>();
    header = e.CreateGameObject("Header", root)->AddComponent<engine::Image>();
    results->header = header;
    results->winHeader = Sprite("Results/WinHeader");
    results->loseHeader = Sprite("Results/LoseHeader");
    results->winButton = Sprite("Results/WinButton");
    results->loseButton = Sprite("Results/LoseButton");
    engine::GameObject* body = e.CreateGameObject("Body", root);
    results->body = body->transform();
    engine::GameObject* noThanks = e.CreateGameObject("NoThanks", body);
    noThanksImage = noThanks->AddComponent<engine::Image>();
    results->bNoThanks = noThanks->AddComponent<engine::Button>();
    results->bClaim = e.CreateGameObject("Claim", body)->AddComponent<engine::Button>();
    // Each reward icon has a parent of its own, and iconParents[i] is the parent of
    // rewardIcons[i].
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* parent = e.CreateGameObject("IconParent" + std::to_string(i), body);
        iconParents.push_back(parent);
        results->rewardIcons.push_back(e.CreateGameObject("Icon", parent)->AddComponent<engine::Image>());
    }
    results->iRewardedResource = e.CreateGameObject("BonusIcon", body)->AddComponent<engine::Image>();
    results->tRewarded = e.CreateGameObject("Caption", body)->AddComponent<engine::Text>();
    // Hidden last, so the game opens with the results screen closed.
    root->SetActive(false);
}

// Without this call the resources member and the game's four menu fields are left unset, so tests
// that use them must ask for withMenusAndMaps.
void GameFlowScene::BuildMenus() {
    engine::Engine& e = engine();
    resources = e.CreateGameObject("ResourcesManager")->AddComponent<ResourcesManager>();
    engine::GameObject* home = e.CreateGameObject("MenuHome", game->gameObject());
    game->menuHome = home->AddComponent<MenuHome>();
    game->menuHome->bPlay = e.CreateGameObject("bPlay", home)->AddComponent<engine::Button>();
    engine::GameObject* fight = e.CreateGameObject("MenuGame", game->gameObject());
    game->menuGame = fight->AddComponent<MenuGame>();
    game->menuGame->bBack = e.CreateGameObject("bBack", fight)->AddComponent<engine::Button>();
    game->menuWin = e.CreateGameObject("MenuWin", game->gameObject())->AddComponent<MenuWin>();
    game->menuLose = e.CreateGameObject("MenuLose", game->gameObject())->AddComponent<MenuLose>();
}

void GameFlowScene::BuildTutorial(MergeGrid& handBoard) {
    engine::Engine& e = engine();
    engine::GameObject* finger = e.CreateGameObject("Finger");
    auto* hand = finger->AddComponent<engine::ShapeRenderer>();
    hand->SetSharedMaterial(std::make_shared<engine::Material>("Hand", engine::Color::white()));
    tutorial = e.CreateGameObject("Tutorial")->AddComponent<Tutorial>();
    tutorial->finger = hand;
    // The equipment board is one by one, so (0, 0) is its single slot.
    tutorial->slotHand = handBoard.GetSlot(0, 0, true)->transform();
}

void GameFlowScene::OpenInterstitials() {
    // The extra 0.1 s takes the clock past the interval instead of right onto it.
    services.Run(ads().delayInterstitial() + 0.1f);
    ads().ShowInterstitial();
}

bool GameFlowScene::RunUntilAdShown() {
    // Gives up after 500 frames and lets the result tell the test, so a missing ad fails instead
    // of hanging. An ad that is already up returns true without a step.
    for (int i = 0; i < 500 && !network().ShownAd(); ++i) engine().Step(Velquin::GameUtils::test::kDt);
    return network().ShownAd().has_value();
}

void GameFlowScene::RunUntilAdClosed() {
    for (int i = 0; i < 1000 && network().ShownAd(); ++i) engine().Step(Velquin::GameUtils::test::kDt);
    // One more frame for whatever waits on the close, so a test can check the outcome straight
    // after this call.
    engine().Step(Velquin::GameUtils::test::kDt);
}

// Goes row by row and skips empty slots: items at (3, 0) and (0, 1) come back in that order. A
// board without slots gives an empty list. The pointers are borrowed and hold only while the items
// exist.
std::vector<MergeGridObject*> GameFlowScene::Items() const {
    std::vector<MergeGridObject*> out;
    const auto& slots = board->list2DSlots();
    if (!slots) return out;
    for (int y = 0; y < board->gridSize().y; ++y)
        for (int x = 0; x < board->gridSize().x; ++x)
            if (MergeGridObject* o = board->GetSlot(x, y, true)->gridObject()) out.push_back(o);
    return out;
}

int GameFlowScene::ItemsOnBoard() const {
    return static_cast<int>(Items().size());
}

void GameFlowScene::FillBoard() {
    while (board->HasFreeSpace()) board->Add(MergeFamily::Resource, 3);
}

}  // namespace Velquin::test
