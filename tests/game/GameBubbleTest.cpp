/*
 * Follows one bubble from its template through a release click and a full-screen ad, then checks
 * what is left in its slot and where its pop effect ends up.
 */
#include <gtest/gtest.h>

#include "merge/Objects/BaseBubble.h"
#include "tests/game/GameFlowScene.h"

using namespace Velquin;
using Velquin::test::GameFlowScene;

TEST(GameBubble, APoppedBubbleGoesToTheGamesMainBoardAndItsEffectUnderTheGame) {
    GameFlowScene scene;
    engine::Engine& e = scene.engine();
    // A bubble template with a pop effect, as the catalogue's.
    scene.world.catalogue->prefabBubble = scene.world.MakeTemplate("Bubble", [](engine::GameObject& root) {
        auto* b = root.AddComponent<BaseBubble>();
        b->visualBubble = root.engine()->CreateGameObject("Dome", &root)->transform();
        engine::GameObject* vfx = root.engine()->CreateGameObject("Pop", &root);
        vfx->SetActive(false);
        b->SetVfxTransform(vfx->transform());
    });
    auto* bubble = dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(e, MergeFamily::Resource, 1));
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(scene.board->Add(bubble, 2, 1), nullptr);
    // Held as a Ref because the bubble is gone from the slot after the pop, and the test must
    // still be able to ask whether the effect is alive.
    engine::Ref<engine::Transform> vfx(bubble->vfxTransform());
    bubble->onReleaseClick.Raise();
    ASSERT_TRUE(scene.RunUntilAdShown());
    scene.RunUntilAdClosed();
    // The same slot must now hold a plain item that kept the bubble's family and tier.
    MergeGridObject* popped = scene.board->GetSlot(2, 1, true)->gridObject();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(dynamic_cast<BaseBubble*>(popped), nullptr);
    EXPECT_EQ(popped->family(), MergeFamily::Resource);
    EXPECT_EQ(popped->tier(), 1);
    ASSERT_TRUE(vfx);
    EXPECT_EQ(vfx->parent(), scene.game->transform());
}
