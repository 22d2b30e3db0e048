/*
 * Presses the arrows that change the player's dinosaur type in a combat world and checks the new
 * type, the stats that follow it, the lock on the button and its bounce. MakeArrow builds a button
 * with its switch component and runs one frame before a press. The tests then raise the click and
 * let game time pass up to the moments of interest.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/Menus/TypeSwitchButton.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

struct Arrow {
    engine::Button* button = nullptr;
    TypeSwitchButton* arrow = nullptr;
};

Arrow MakeArrow(CombatTestWorld& world, bool addType) {
    Arrow a;
    world.engine.CreateInBatch([&] {
        engine::GameObject* node = world.engine.CreateGameObject(addType ? "NextType" : "PreviousType");
        a.button = node->AddComponent<engine::Button>();
        a.arrow = node->AddComponent<TypeSwitchButton>();
        // Set inside the batch, together with the components, so the direction is known before the
        // first frame.
        a.arrow->addType = addType;
    });
    world.Frames(1);
    return a;
}

}  // namespace

TEST(TypeSwitchButton, EachArrowSwitchesTheDinosaurItsWay) {
    struct Case {
        bool addType;
        PlayerDinosaurType to;
    };
    for (const Case& c : {Case{true, PlayerDinosaurType::Attack}, Case{false, PlayerDinosaurType::Defense}}) {
        // A fresh world for each case, so both arrows start from the same type. Going back lands
        // on Defense, which two steps forward also reach.
        CombatTestWorld world;
        Arrow a = MakeArrow(world, c.addType);
        a.button->onClick.Raise();
        EXPECT_EQ(world.player->currentType, c.to);
        // The type changes at the press, but the stats are only compared after the switch has had
        // 1.1 s.
        world.Seconds(1.1f);
        EXPECT_FLOAT_EQ(world.player->stats.baseAttackPower,
                        world.player->statsType[static_cast<size_t>(c.to)].baseAttackPower);
    }
}

TEST(TypeSwitchButton, TheArrowStaysStillUntilTheLeapIsOverSoSwitchesNeverOverlap) {
    CombatTestWorld world;
    Arrow a = MakeArrow(world, true);
    a.button->onClick.Raise();
    EXPECT_FALSE(a.button->interactable);
    // Calls the component directly and so goes round the button's interactable flag; the component
    // has to refuse by itself.
    a.arrow->OnClick();  // a second press while the dinosaur is away
    EXPECT_EQ(world.player->currentType, PlayerDinosaurType::Attack) << "one step only";
    // Still locked at 1.9 s and free at 2.1 s, which puts the end of the lock around 2 s.
    world.Seconds(1.9f);
    EXPECT_FALSE(a.button->interactable);
    world.Seconds(0.2f);
    EXPECT_TRUE(a.button->interactable);
    a.button->onClick.Raise();
    EXPECT_EQ(world.player->currentType, PlayerDinosaurType::Defense);
}

TEST(BouncingButton, AClickOfTheButtonBesideItShrinksItAndSpringsItBack) {
    CombatTestWorld world;
    Arrow a = MakeArrow(world, true);
    engine::Transform& t = *a.arrow->transform();
    a.button->onClick.Raise();
    // Smallest at 0.1 s with scale 0.75, growing again at 0.16 s and back to 1 by 0.36 s.
    world.Seconds(0.1f);
    EXPECT_NEAR(t.localScale().x, 0.75f, 0.01f);
    world.Seconds(0.06f);
    EXPECT_GT(t.localScale().x, 0.75f);
    world.Seconds(0.2f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-3f);
}
