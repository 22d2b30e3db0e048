/*
 * A single click on a fight button must start its skill and lock the button until the cooldown has
 * run out. The fixture writes the button's JSON into a temporary folder, adds that folder to the
 * resource store as an overlay, then loads and instantiates the template on top of the running
 * fight. The test drives the button through its click event and follows the lock, the fill and the
 * damage as world time advances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "combat/Skills/BiteAttackSkill.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/Menus/SkillButton.h"
#include "tests/combat/Skills/SkillFight.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;
using Velquin::test::SkillFight;

namespace {

// A fight button as the scene authors it: its own button and cooldown fill.
constexpr const char* kButtonDocument = R"({
  "name": "AttackSkill",
  "components": [{"type": "SkillButton", "fields": {"_b": "button", "_s": "cooldown"}}],
  "children": [
    {"name": "Button", "id": "button", "components": [{"type": "Button"}]},
    {"name": "Cooldown", "id": "cooldown", "components": [{"type": "Slider"}]}
  ]
})";

class SkillButtonCooldown : public SkillFight {
protected:
    void SetUp() override {
        SkillFight::SetUp();
        std::filesystem::create_directories(folder / "Test");
        std::ofstream(folder / "Test" / "AttackSkill.json") << kButtonDocument;
        auto& store = world.engine.GetSystem<engine::ResourceStore>();
        store.AddOverlay(folder);
        auto tpl = store.Load<engine::TemplateAsset>("Test/AttackSkill");
        ASSERT_NE(tpl, nullptr);
        world.engine.CreateInBatch([&] { node = tpl->Instantiate(); });
        world.Frames(1);
        button = node->GetComponent<SkillButton>();
        click = node->GetComponentInChildren<engine::Button>();
        fill = node->GetComponentInChildren<engine::Slider>();
        ASSERT_TRUE(button && click && fill);
    }
    const engine::test::TempDirectory overlay{"vq-skill-button"};
    // Members initialize in declaration order, so this reference must stay below the directory it
    // is taken from.
    const std::filesystem::path& folder = overlay.Path();
    engine::GameObject* node = nullptr;
    SkillButton* button = nullptr;
    engine::Button* click = nullptr;
    engine::Slider* fill = nullptr;
};

TEST_F(SkillButtonCooldown, AClickFiresTheSkillAndLocksTheButtonForItsCooldown) {
    auto* bite = MakeSkill<BiteAttackSkill>("Bite", 1.0f, [](BiteAttackSkill& s) { s.cooldown = 2.0f; });
    button->SetupSkill(bite);
    EXPECT_TRUE(click->interactable);
    click->onClick.Raise();
    EXPECT_EQ(world.player->skillAnimatorEvent()->currentSkillUsed.get(), bite);
    EXPECT_FALSE(click->interactable);
    world.Seconds(1.0f);
    EXPECT_FALSE(click->interactable);
    // One of the two cooldown seconds has passed, so half is left; dividing by the maximum keeps
    // the check independent of the slider's scale.
    EXPECT_NEAR(fill->value() / fill->maxValue(), 0.5f, 0.05f) << "the fill runs down with the cooldown";
    // Brings the total to 2.05 s, just past the 2 s cooldown.
    world.Seconds(1.05f);
    EXPECT_TRUE(click->interactable);
    EffectEvent();
    EXPECT_EQ(enemy->currentHealthPoint(), AfterHit(kEnemyHealth, 1.0f));
}

}  // namespace
