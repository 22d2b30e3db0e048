/*
 * Loads the main scene and checks its wiring, what a first launch puts on the board, and the way
 * from a fight through the results back home. The fixture loads the scene and runs one frame
 * before each test. The tests then call the game's state methods and raise a button's event
 * directly, without a pointer, and step the engine before they look at the screens.
 */
#include <gtest/gtest.h>

#include "combat/Map/Map.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Hud/DinosaurStatsUI.h"
#include "game/Hud/HPBar.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Menus/MenuWin.h"
#include "game/Menus/SkillButton.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "tests/app/RunVelquin.h"

using namespace Velquin;

namespace {

class MainSceneGame : public ::testing::Test {
protected:
    // A fatal assertion can't be used in a constructor, so a failed load is recorded with
    // ADD_FAILURE and construction goes on. The game is looked up only after the first frame.
    MainSceneGame() {
        if (!velquin::test::LoadMainScene(engine)) ADD_FAILURE() << "no main scene";
        engine.Step(0.02f);
        game = VQBehaviour::GAME.get();
    }
    // Counts each cell that isn't empty, whatever kind of object it holds.
    int ItemsOnMainBoard() const {
        int n = 0;
        MergeGrid* board = game->mainMergeGrid.get();
        for (int y = 0; y < board->gridSize().y; ++y)
            for (int x = 0; x < board->gridSize().x; ++x) n += board->GetSlot(x, y, true)->IsEmpty() ? 0 : 1;
        return n;
    }

    // Declared before the engine, so it is built first and destroyed last, and the engine's whole
    // life falls within the capture.
    engine::LogCapture log;
    engine::Engine engine;
    Game* game = nullptr;
};

}  // namespace

TEST_F(MainSceneGame, TheSceneHoldsTheGameWithEveryScreenWiredAndOpensAtHome) {
    for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->menuHome && game->menuGame && game->menuWin && game->menuLose && game->resultsScreen &&
                game->dinoStatsUI && game->mainMergeGrid && game->equipmentMergeGrid);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_TRUE(game->menuHome->gameObject()->activeSelf());
    // The pointers have different types, so the list names their common base; the compiler could
    // not deduce it.
    for (VQBehaviour* hidden : std::initializer_list<VQBehaviour*>{
             game->menuGame.get(), game->menuWin.get(), game->menuLose.get(), game->resultsScreen.get()})
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << hidden->gameObject()->name();
    EXPECT_TRUE(game->menuHome->bPlay && game->menuHome->bSetting);
    MenuGame& fight = *game->menuGame;
    EXPECT_TRUE(fight.bBack && fight.bAttackSkill && fight.bSupportSkill && fight.previewAttackSkill &&
                fight.previewSupportSkill);
    EXPECT_TRUE(fight.previewAttackSkill->isPreview);
    EXPECT_FALSE(fight.bAttackSkill->isPreview);
    ResultsScreen& results = *game->resultsScreen;
    EXPECT_TRUE(results.header && results.bNoThanks && results.bClaim && results.body &&
                results.iRewardedResource && results.tRewarded && results.winHeader && results.loseHeader &&
                results.winButton && results.loseButton);
    EXPECT_EQ(results.rewardIcons.size(), 3u);
    EXPECT_EQ(engine.FindObjectsOfType<HPBar>(true).size(), 2u);
    ASSERT_NE(game->map(), nullptr) << "the first map is built under the game";
    EXPECT_EQ(DinosaurStatsUI::Instance.get(), game->dinoStatsUI.get());
}

TEST_F(MainSceneGame, TheFirstLaunchPutsItsItemOnTheMainBoard) {
    EXPECT_EQ(ItemsOnMainBoard(), 1);
    ASSERT_TRUE(Tutorial::Instance);
    EXPECT_TRUE(Tutorial::Instance->finger);
}

TEST_F(MainSceneGame, AFightThatEndsOpensTheResultsAndTheDeclineButtonGoesHome) {
    game->SetState(Game::States::Playing);
    engine.Step(0.02f);
    EXPECT_TRUE(game->menuGame->gameObject()->activeSelf());
    game->Win();
    engine.Step(0.02f);
    EXPECT_TRUE(game->menuWin->gameObject()->activeSelf());
    EXPECT_TRUE(game->resultsScreen->gameObject()->activeSelf());
    // One item from the first launch plus three rewards makes 4, which holds only while the board
    // has room for them.
    EXPECT_EQ(ItemsOnMainBoard(), 4) << "the first item and three rewards";
    // Raise runs the click listeners at once, and no frame is stepped before the next check, so
    // the return home has to happen within the call.
    game->resultsScreen->bNoThanks->onClick.Raise();
    EXPECT_EQ(game->state(), Game::States::Home) << "the first interstitial request of a run never shows";
    for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}
