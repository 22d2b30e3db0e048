/*
 * Raises the stored level twice while the label is showing and checks that its text stays at the
 * old value until the label's object is switched off and on again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "framework/Data/DataManager.h"
#include "game/Hud/HBBarUI.h"

using namespace Velquin;

TEST(LevelLabel, ShowsTheStoredLevelEachTimeItIsShown) {
    engine::Engine e;
    DataManager* data = nullptr;
    HBBarUI* label = nullptr;
    e.CreateInBatch([&] {
        data = e.CreateGameObject("DataManager")->AddComponent<DataManager>();
        engine::GameObject* node = e.CreateGameObject("Level");
        label = node->AddComponent<HBBarUI>();
        label->tLevel = node->AddComponent<engine::Text>();
    });
    // No frame has run yet, so the first text has to come from the batch itself, with tLevel
    // already assigned.
    EXPECT_EQ(label->tLevel->text, "1") << "a fresh store starts at level 1";
    data->NextLevel();
    data->NextLevel();
    EXPECT_EQ(label->tLevel->text, "1") << "written when shown, not on every change";
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->tLevel->text, "3");
}
