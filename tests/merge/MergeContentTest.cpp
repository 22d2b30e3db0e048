/*
 * Loads the authored catalogue, templates and test scene through a real engine and checks that
 * they fit together the way the merge code needs them. The fixture gives each test a fresh engine
 * with its content root already set, and a log capture through which a test can also assert that
 * nothing was logged as an error. The tests move from the catalogue's data, to objects created
 * from it, to a scene with two running boards. Counts, names and sizes are written out here, so a
 * change of content has to be matched in these tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/render/ShapeRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

using namespace Velquin;

namespace {

// The authored catalogue, templates and test scene of the content folder.
class MergeContent : public ::testing::Test {
protected:
    MergeContent() {
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(std::string(VQ_SOURCE_DIR) +
                                                                 "/content/Resources");
    }
    engine::Engine engine;
    // Constructed after the engine and destroyed before it, so the capture spans the test body but
    // not the engine's own construction or shutdown.
    engine::LogCapture log;
};

TEST_F(MergeContent, CatalogueHoldsEveryFamilyWithDistinctTierVisuals) {
    std::shared_ptr<SO_MergeDatas> catalogue = SO_MergeDatas::Instance(engine);
    ASSERT_NE(catalogue, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    // The tier counts add up to the number of looks expected below: 8 + 6 + 6 + 4 + 4 + 4 + 3 =
    // 35.
    const struct {
        MergeFamily family;
        int tiers;
    } expected[] = {{MergeFamily::Resource, 8}, {MergeFamily::Attack, 6}, {MergeFamily::Defense, 6},
                    {MergeFamily::Shield, 4},   {MergeFamily::Helmet, 4}, {MergeFamily::Speed, 4},
                    {MergeFamily::CubeTest, 3}};
    std::set<std::string> looks;
    for (const auto& e : expected) {
        SCOPED_TRACE(ToString(e.family));
        std::shared_ptr<SO_MergeFamily> family = catalogue->GetFamily(e.family, true);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(static_cast<int>(family->listPrefabTier.size()), e.tiers);
        for (int tier = 0; tier < e.tiers; ++tier) {
            const auto* visual = MergeTemplates::Find<engine::ShapeRenderer>(family->GetTier(tier));
            ASSERT_NE(visual, nullptr) << tier;
            ASSERT_NE(visual->sharedMaterial(), nullptr) << tier;
            EXPECT_GT(visual->size.y, 0.0f) << tier;
            // A centre at half the height puts the underside at y = 0; a shape 0.6 high has to be
            // centred at 0.3.
            EXPECT_FLOAT_EQ(visual->center.y, visual->size.y / 2) << "sits on the board, tier " << tier;
            const engine::Color c = visual->sharedMaterial()->color;
            // A look is the shape, colour and width joined into one string. The set drops repeats,
            // so two tiers that look alike leave the final count below 35. Height and depth are
            // not part of it.
            looks.insert(std::to_string(static_cast<int>(visual->shape)) + " " + std::to_string(c.r) + " " +
                         std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                         std::to_string(visual->size.x));
        }
    }
    EXPECT_EQ(looks.size(), 35u) << "every tier of every family looks different";
    EXPECT_NE(MergeTemplates::Find<MergeGridObjectMergeable>(catalogue->prefabBaseGridObject), nullptr);
    EXPECT_NE(MergeTemplates::Find<MergeGridObject>(catalogue->prefabBubble), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MergeContent, CatalogueMakesObjectsWithTheirVisualUnderTheHolder) {
    // Tier 7 is the last of the eight Resource tiers, counted from 0. Asking for tier 8 further
    // down must give null and no half-built object.
    MergeGridObject* made = SO_MergeDatas::CreateGridObject(engine, MergeFamily::Resource, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<MergeGridObjectMergeable*>(made), nullptr);
    EXPECT_EQ(made->visualTransform()->gameObject()->name(), "Visual");
    ASSERT_NE(made->visualObject(), nullptr);
    // The suffix shows that the holder carries an instance of the tier's template and not the
    // template itself.
    EXPECT_EQ(made->visualObject()->name(), "Resource7(Clone)");
    EXPECT_EQ(made->visualObject()->transform()->parent(), made->visualTransform());
    EXPECT_EQ(SO_MergeDatas::CreateGridObject(engine, MergeFamily::Resource, 8), nullptr);
    EXPECT_NE(SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::Attack, 5), nullptr);
}

TEST_F(MergeContent, TheBubbleTemplateHoldsItsOfferInAWobblingDomeWithACountdownBadge) {
    // The cast gives null both when creation fails and when the template carries another object
    // type, so the assertion below catches either.
    auto* bubble =
        dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::Resource, 3));
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->timeToLive(), 60.0f);
    ASSERT_TRUE(bubble->visualBubble);
    EXPECT_NE(bubble->visualBubble->gameObject()->GetComponent<engine::ShapeRenderer>(), nullptr);
    ASSERT_NE(bubble->visualObject(), nullptr);
    // An ordinary object keeps its visual under visualTransform; a bubble moves it under the dome,
    // so that scaling the dome scales the offered object too.
    EXPECT_EQ(bubble->visualObject()->transform()->parent(), bubble->visualBubble.get())
        << "wobbles with the dome";
    ASSERT_TRUE(bubble->uiTimerParent && bubble->iBackground && bubble->iFilled && bubble->iFilled2 &&
                bubble->tTimer);
    // The countdown is shown through the fill amount of these two images, so both have to be
    // authored as filled ones.
    EXPECT_EQ(bubble->iFilled->type, engine::ImageType::Filled);
    EXPECT_EQ(bubble->iFilled2->type, engine::ImageType::Filled);
    // No frame has been stepped, so the badge must show the full lifetime of 60 s from the start.
    EXPECT_EQ(bubble->tTimer->text, "60");
    ASSERT_NE(bubble->vfxTransform(), nullptr);
    EXPECT_FALSE(bubble->vfxTransform()->gameObject()->activeSelf()) << "the pop waits for the pop";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MergeContent, TestSceneHasTwoDrivenBoardsWithSlotsFromTheirTemplates) {
    auto scene = engine.GetSystem<engine::ResourceStore>().Load<engine::SceneAsset>("Scenes/MergeTest");
    ASSERT_NE(scene, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    scene->Load(engine);
    // One frame runs before the lookup, so boards, slots and cursors are checked after the scene
    // has had its first update.
    engine.Step(1.0f / 60.0f);
    std::vector<MergeGrid*> grids = engine.FindObjectsOfType<MergeGrid>();
    ASSERT_EQ(grids.size(), 2u);
    // The rows follow the order in which the boards are found: grids[0] has to be the 5 x 6 main
    // board and grids[1] the 2 x 2 equipment board.
    const struct {
        engine::Vector2Int size;
        const char* key;
        const char* slot;
    } expected[] = {{{5, 6}, "MergeGridMain", "Slot(Clone)"},
                    {{2, 2}, "MergeGridEquipment", "EquipmentSlot(Clone)"}};
    for (size_t i = 0; i < 2; ++i) {
        MergeGrid* grid = grids[i];
        EXPECT_EQ(grid->gridSize(), expected[i].size);
        EXPECT_EQ(grid->SaveKey(), expected[i].key);
        // The far corner shows that the grid was filled to its full size. For the main board it is
        // slot 4;5 at local position (4, 0, 5): grid y runs along z, one unit per slot.
        MergeGridSlot* corner = grid->GetSlot(expected[i].size.x - 1, expected[i].size.y - 1, true);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->gameObject()->name(), expected[i].slot);
        EXPECT_EQ(corner->objectParent()->gameObject()->name(), "Holder");
        EXPECT_EQ(corner->transform()->localPosition(),
                  engine::Vector3(float(expected[i].size.x - 1), 0, float(expected[i].size.y - 1)));
        auto* driver = grid->gameObject()->GetComponent<GridManagerExample>();
        ASSERT_NE(driver, nullptr);
        // Each driver has to steer the grid on its own game object, otherwise input for one board
        // would act on the other.
        EXPECT_EQ(driver->cursor()->currentMergeGrid.get(), grid);
        EXPECT_NE(driver->cursor()->mainCamera(), nullptr);
    }
    // Tier 5 is the last Defense tier. No cell is given, so the board has to find a free one
    // itself.
    EXPECT_NE(grids[0]->Add(MergeFamily::Defense, 5), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
