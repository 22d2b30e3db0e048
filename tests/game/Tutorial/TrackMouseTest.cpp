/*
 * Moves the pointer over a small game scene and checks that the hand picture follows it, shrinks
 * while pressed and uses the right canvas. Build creates the scene with or without a preset canvas
 * and runs one frame, after which the hand has settled under its parent. Input is queued first and
 * takes effect in the next step, so each check comes after a step.
 */
#include "game/Tutorial/TrackMouse.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"

using namespace Velquin;

namespace {

// A game whose fight menu sits under the overlay canvas, and a hand picture elsewhere.
class TrackMouseTest : public ::testing::Test {
protected:
    // Has to be called first in each test, since the pointers stay null until then. The hand
    // starts under otherCanvas in both variants, so a change of parent is the tracker's own doing.
    void Build(bool presetCanvas) {
        e.GetSystem<engine::Input>();
        e.CreateInBatch([&] {
            engine::GameObject* gameNode = e.CreateGameObject("Game");
            game = gameNode->AddComponent<Game>();
            canvasObject = e.CreateGameObject("Canvas", gameNode);
            canvas = canvasObject->AddComponent<engine::Canvas>();
            engine::GameObject* fight = e.CreateGameObject("MenuGame", canvasObject);
            fight->AddComponent<engine::RectLayout>()->StretchToParent();
            game->menuGame = fight->AddComponent<MenuGame>();
            engine::GameObject* other = e.CreateGameObject("OtherCanvas");
            otherCanvas = other->AddComponent<engine::Canvas>();
            engine::GameObject* hand = e.CreateGameObject("Hand", other);
            hand->AddComponent<engine::RectLayout>()->sizeDelta = {120, 120};
            tracker = hand->AddComponent<TrackMouse>();
            // Assigned inside the batch, because the tracker picks a canvas for itself when it
            // finds none.
            if (presetCanvas) tracker->myCanvas = otherCanvas;
        });
        e.Step(0.02f);
    }
    engine::Input& input() { return e.GetSystem<engine::Input>(); }
    // Measures the rectangle on screen instead of the local position, so the result can be
    // compared with pointer coordinates whatever the canvas does to them.
    engine::Vector2 HandCentre() const {
        return tracker->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
    }
    float Scale() const { return tracker->transform()->localScale().x; }

    engine::Engine e;
    Game* game = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Canvas* otherCanvas = nullptr;
    TrackMouse* tracker = nullptr;
};

}  // namespace

TEST_F(TrackMouseTest, WithoutACanvasItMovesUnderTheFightMenusCanvasAndFollowsThePointer) {
    Build(false);
    EXPECT_EQ(tracker->gameObject()->parent(), canvasObject);
    // Moving the hand is not enough: the tracker also has to remember the canvas it found.
    EXPECT_EQ(tracker->myCanvas.get(), canvas);
    for (engine::Vector2 p :
         {engine::Vector2(300, 900), engine::Vector2(1100, 2500), engine::Vector2(0, 0)}) {
        input().QueuePointerMove(p);
        e.Step(0.02f);
        EXPECT_NEAR(HandCentre().x, p.x, 0.01f);
        EXPECT_NEAR(HandCentre().y, p.y, 0.01f);
    }
}

TEST_F(TrackMouseTest, ItShrinksWhilePressedAndGrowsBackOnRelease) {
    Build(false);
    input().QueuePointerDown({600, 600});
    e.Step(0.02f);
    // With the step that delivers the press this makes 14 steps, or 0.28 s, enough for the scale
    // to settle at 1.75.
    for (int i = 0; i < 13; ++i) e.Step(0.02f);
    EXPECT_NEAR(Scale(), 1.75f, 1e-4f);
    input().QueuePointerUp({600, 600});
    e.Step(0.02f);
    for (int i = 0; i < 13; ++i) e.Step(0.02f);
    // The resting scale is 2, not 1, so a release has to bring back exactly that value.
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
}

TEST_F(TrackMouseTest, WithAPresetCanvasItStaysWhereItIsPlaced) {
    Build(true);
    // The fight menu's canvas exists here as well, yet the preset one wins and the parent stays
    // unchanged.
    EXPECT_EQ(tracker->gameObject()->parent(), otherCanvas->gameObject());
    input().QueuePointerMove({500, 700});
    e.Step(0.02f);
    // Following the pointer must work the same under a canvas that was given as under one that was
    // found.
    EXPECT_NEAR(HandCentre().x, 500.0f, 0.01f);
    EXPECT_NEAR(HandCentre().y, 700.0f, 0.01f);
}
