/*
 * Covers the board itself, apart from saving: baking slots from a size and a layout, adding and
 * moving objects, answering for cells that do not exist, and telling listeners that something
 * changed. The fixture provides a world with two families and a board with automation off, so that
 * a test sees only its own operations. Slot and object refer to each other, and both sides must be
 * cleared when they part. Destruction and the dirty event are deferred, so tests run a frame
 * between such an action and the check of its effects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "tests/merge/MergeTestWorld.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

class MergeGridTest : public ::testing::Test {
protected:
    MergeGridTest() {
        world.AddFamily(MergeFamily::Resource, 5);
        world.AddFamily(MergeFamily::Attack, 3);
    }
    // The test's own settings are applied last, so they can override the defaults. An empty
    // std::function throws when called, hence the check of configure.
    MergeGrid* Grid(engine::Vector2Int size, const std::function<void(MergeGrid&)>& configure = {}) {
        return world.MakeGrid("Board", size, "Board", [&](MergeGrid& g) {
            g.SetAutoSave(false);
            g.SetAutoLoad(false);
            if (configure) configure(g);
        });
    }
    MergeTestWorld world;
};

TEST_F(MergeGridTest, BakesOneSlotPerCellAndLaysThemOutFromTheParentOrigin) {
    MergeGrid* grid = Grid({3, 2}, [](MergeGrid& g) {
        g.SetCellSize({2.0f, 3.0f});
        g.SetCellScale({0.5f, 2.0f, 1.0f});
    });
    ASSERT_TRUE(grid->list2DSlots().has_value());
    ASSERT_EQ(grid->list2DSlots()->Count(), 2);
    for (int y = 0; y < 2; ++y) {
        ASSERT_EQ((*grid->list2DSlots())[y].Count(), 3);
        for (int x = 0; x < 3; ++x) {
            MergeGridSlot* slot = grid->GetSlot(x, y, true);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->cellPos(), engine::Vector2Int(x, y));
            EXPECT_EQ(slot->gridParent.get(), grid);
            EXPECT_EQ(slot->transform()->parent(), grid->gridParent());
            // Columns run along x and rows along z. The step is the cell size times the scale, and
            // rows use the scale's y component: 2 * 0.5 = 1 per column and 3 * 2 = 6 per row, so
            // cell 2;1 sits at (2, 0, 6).
            EXPECT_EQ(slot->transform()->localPosition(),
                      engine::Vector3(x * 2.0f * 0.5f, 0.0f, y * 3.0f * 2.0f));
            EXPECT_EQ(slot->transform()->localScale(), engine::Vector3(0.5f, 2.0f, 1.0f));
        }
    }
}

TEST_F(MergeGridTest, SecondBakeReplacesEverySlotAndTheGridListensToTheNewOnes) {
    MergeGrid* grid = Grid({2, 2});
    grid->Add(MergeFamily::Resource, 1, 1, 1);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<MergeGridSlot> old(grid->GetSlot(1, 1, true));
    int dirty = 0;
    grid->onIsDirty.Subscribe([&](MergeGrid*) { ++dirty; });
    // This frame delivers the dirty event left over from the Add above; resetting the counter
    // afterwards makes it measure the bake alone.
    world.Frame();
    dirty = 0;

    grid->BakeGrid();
    world.Frame();
    EXPECT_FALSE(old) << "the first bake's slots are destroyed";
    // Four children for a 2 by 2 grid means no slot of the first bake is left under the parent.
    EXPECT_EQ(grid->gridParent()->childCount(), 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            MergeGridSlot* slot = grid->GetSlot(x, y, true);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->cellPos(), engine::Vector2Int(x, y));
            EXPECT_TRUE(slot->IsEmpty());
        }
    EXPECT_EQ(dirty, 0);
    grid->Add(MergeFamily::Attack, 0, 0, 1);
    world.Frame();
    EXPECT_EQ(dirty, 1) << "a new slot marks the grid dirty";
}

TEST_F(MergeGridTest, MakesItsParentWithAWarningWhenNoneIsGiven) {
    engine::LogCapture log;
    MergeGrid* grid = world.MakeGrid("Bare", {1, 1}, "Bare", [](MergeGrid& g) {
        g.SetAutoSave(false);
        g.SetAutoLoad(false);
        g.SetGridParent(nullptr);
    });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CreateGridParent"));
    engine::Transform* parent = grid->gridParent();
    EXPECT_EQ(parent->gameObject()->name(), "gridParent");
    EXPECT_EQ(parent->parent(), grid->transform());
    EXPECT_EQ(grid->GetSlot(0, 0, true)->transform()->parent(), parent);
}

TEST_F(MergeGridTest, SlotTemplateGivesEverySlotItsHolder) {
    MergeTemplate slotTemplate = world.MakeTemplate("Cell", [](engine::GameObject& root) {
        auto* slot = root.AddComponent<MergeGridSlot>();
        engine::GameObject* holder = root.engine()->CreateGameObject("Holder", &root);
        holder->transform()->SetLocalPosition({0, 0.5f, 0});
        // The holder is given as the template's own child, yet an object added to a clone lands
        // under that clone's holder: (1, 0.5, 0) is slot 1;0 at x = 1 plus the holder's height of
        // 0.5.
        slot->SetObjectParent(holder->transform());
    });
    MergeGrid* grid = Grid({2, 1}, [&](MergeGrid& g) { g.SetPrefabGridSlot(slotTemplate); });
    MergeGridSlot* slot = grid->GetSlot(1, 0, true);
    EXPECT_EQ(slot->gameObject()->name(), "Cell(Clone)");
    MergeGridObject* object = grid->Add(MergeFamily::Resource, 0, 1, 0);
    EXPECT_EQ(object->transform()->parent()->gameObject()->name(), "Holder");
    EXPECT_EQ(object->transform()->position(), engine::Vector3(1.0f, 0.5f, 0.0f));
}

TEST_F(MergeGridTest, AddFillsEmptyUnlockedSlotsInReadingOrder) {
    MergeGrid* grid = Grid({2, 2});
    grid->GetSlot(1, 0, true)->isLocked = true;
    std::vector<engine::Vector2Int> cells;
    // The order is along a row and then down to the next. With 1;0 locked the three objects go to
    // 0;0, 0;1 and 1;1, and the board then counts as full although one slot holds nothing.
    for (int i = 0; i < 3; ++i) cells.push_back(grid->Add(MergeFamily::Resource, i)->gridSlot()->cellPos());
    EXPECT_EQ(cells, (std::vector<engine::Vector2Int>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(grid->HasFreeSpace()) << "the locked slot is not free space";
    EXPECT_EQ(grid->_GetEmptyGridSlot(false), nullptr);
    EXPECT_EQ(grid->_GetEmptyGridSlot(true), grid->GetSlot(1, 0, true));
}

TEST_F(MergeGridTest, FullGridWarnsAndMakesOrMovesNothing) {
    MergeGrid* grid = Grid({1, 1});
    grid->Add(MergeFamily::Resource, 0);
    engine::LogCapture log;
    EXPECT_EQ(grid->Add(MergeFamily::Resource, 2), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Board : No empty slot available. Cant add Resource2"));
    EXPECT_EQ(world.LiveObjects().size(), 1u) << "no object is made";

    // This overload takes an object that exists already. A null result means it was not placed,
    // and it stays without slot or parent, so the caller has to place or destroy it.
    MergeGridObject* loose = SO_MergeDatas::CreateGridObject(world.engine, MergeFamily::Attack, 1);
    log.Clear();
    EXPECT_EQ(grid->Add(loose), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Board : No empty slot available. Cant add Attack1"));
    EXPECT_EQ(loose->gridSlot(), nullptr);
    EXPECT_EQ(loose->gameObject()->parent(), nullptr) << "the caller keeps the object";
}

TEST_F(MergeGridTest, OutOfBoundsAndMissingSlotsAreLoggedExactly) {
    MergeGrid* grid = Grid({2, 1});
    engine::LogCapture log;
    // Fractions are dropped rather than floored: -0.5 becomes 0 and (1.9, 0.7) becomes 1;0. An x
    // of -0.9 therefore still counts as column 0, while exactly -1 is outside.
    EXPECT_EQ(grid->GetSlot(engine::Vector2(-0.5f, 0.0f)), grid->GetSlot(0, 0, true))
        << "truncated toward zero";
    EXPECT_EQ(grid->GetSlot(engine::Vector2(1.9f, 0.7f)), grid->GetSlot(1, 0, true));
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_EQ(grid->GetSlot(-1, 0, true), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "MergeGrid : You tried to get a MergeGridSlot outside of the Grid bounds. -1;0"));
    EXPECT_EQ(grid->Add(MergeFamily::Resource, 0, 2, 0), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "MergeGrid : You tried to get a GridSlot but its null. 2;0"));
    // False here does not mean occupied: a cell outside the bounds, or one whose slot is gone,
    // also answers false.
    EXPECT_FALSE(grid->IsSlotEmpty(0, 3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "MergeGrid : You tried to get a GridSot outside of the Grid bounds. 0;3"));
    EXPECT_TRUE(grid->IsInsideBounds(engine::Vector2(-0.9f, 0.0f)));
    EXPECT_FALSE(grid->IsInsideBounds(engine::Vector2(-1.0f, 0.0f)));
    // Converting NaN or a float beyond int's range to int is undefined in C++, so such positions
    // must be turned away before the conversion.
    EXPECT_FALSE(grid->IsInsideBounds(engine::Vector2(std::nanf(""), 1e30f))) << "no undefined conversion";
    EXPECT_EQ(grid->GetSlot(engine::Vector2(1e30f, -1e30f)), nullptr);

    MergeGridObject* loose = SO_MergeDatas::CreateGridObject(world.engine, MergeFamily::Resource, 0);
    loose->gameObject()->SetName("Loose");
    EXPECT_EQ(grid->Add(loose, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "MergeGrid : You gave a  --> slot null <--  to insert the object Loose"));
}

TEST_F(MergeGridTest, DestroyedSlotReadsAsMissing) {
    MergeGrid* grid = Grid({2, 1});
    world.engine.Destroy(grid->GetSlot(1, 0, true)->gameObject());
    world.Frame();
    engine::LogCapture log;
    EXPECT_FALSE(grid->IsSlotEmpty(1, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGrid : GridSlot null at pos : 1;0"));
    // Laying out the cells has to cope with the gap: it warns about 1;0 instead of using the
    // destroyed slot.
    grid->UpdateCellsPosition();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GridBase2D : You cell is null (1;0)"));
}

TEST_F(MergeGridTest, AddingNoObjectEmptiesTheSlotWithoutDestroyingAndIsAnnounced) {
    MergeGrid* grid = Grid({1, 1});
    MergeGridObject* object = grid->Add(MergeFamily::Resource, 1);
    std::vector<MergeGridObject*> added;
    grid->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject* o) { added.push_back(o); });
    int unset = 0;
    grid->GetSlot(0, 0, true)->onUnsetObject.Subscribe([&] { ++unset; });
    // Null is returned here as well as on failure, so the result cannot tell the two apart; the
    // event and the emptied slot do.
    EXPECT_EQ(grid->Add(nullptr, grid->GetSlot(0, 0, true)), nullptr);
    EXPECT_TRUE(grid->GetSlot(0, 0, true)->IsEmpty());
    EXPECT_EQ(unset, 1);
    EXPECT_EQ(added, std::vector<MergeGridObject*>{nullptr});
    EXPECT_EQ(object->gridSlot(), nullptr);
    world.Frame();
    EXPECT_EQ(world.LiveObjects().size(), 1u) << "the object taken out is not destroyed";
}

TEST_F(MergeGridTest, ManySlotChangesInOneFrameRaiseOneDirtyEventAfterUpdates) {
    MergeGrid* grid = Grid({3, 1});
    int dirty = 0;
    grid->onIsDirty.Subscribe([&](MergeGrid* g) {
        EXPECT_EQ(g, grid);
        ++dirty;
    });
    grid->Add(MergeFamily::Resource, 0);
    grid->Add(MergeFamily::Resource, 1);
    MergeGridObject* third = grid->Add(MergeFamily::Attack, 0);
    // This moves an object into an occupied slot, so 0;0 and 2;0 both change. Together with the
    // three adds before it, that still amounts to a single event.
    grid->GetSlot(0, 0, true)->SetGridObject(third, true, true);
    EXPECT_EQ(dirty, 0) << "not inside the operations";
    EXPECT_TRUE(grid->isDirty());
    world.Frame();
    EXPECT_EQ(dirty, 1);
    EXPECT_FALSE(grid->isDirty());
    world.Frame();
    EXPECT_EQ(dirty, 1) << "a quiet frame raises nothing";
}

TEST_F(MergeGridTest, MovingAnObjectTakesItOutOfItsOldSlotAndTurnsItLikeTheSlot) {
    MergeGrid* grid = Grid({2, 1});
    // Turning the slot by 90 degrees about z gives the check of up() its force, as an object that
    // kept its own rotation would point elsewhere.
    grid->GetSlot(1, 0, true)->transform()->SetLocalEulerAngles({0, 0, 90});
    MergeGridObject* object = grid->Add(MergeFamily::Resource, 0);
    grid->GetSlot(1, 0, true)->SetGridObject(object, true, true);
    EXPECT_TRUE(grid->GetSlot(0, 0, true)->IsEmpty());
    EXPECT_EQ(object->gridSlot(), grid->GetSlot(1, 0, true));
    EXPECT_EQ(object->transform()->position(), grid->GetSlot(1, 0, true)->transform()->position());
    EXPECT_EQ(object->transform()->up(), grid->GetSlot(1, 0, true)->transform()->up());
}

TEST_F(MergeGridTest, DestroyedObjectTakesItselfOutOfItsSlot) {
    MergeGrid* grid = Grid({1, 1});
    MergeGridObject* object = grid->Add(MergeFamily::Resource, 0);
    int unset = 0;
    grid->GetSlot(0, 0, true)->onUnsetObject.Subscribe([&] { ++unset; });
    // Only the object is destroyed and the test does not touch the slot, so the object has to
    // detach itself; the count of 1 shows that it does so just once.
    world.engine.Destroy(object->gameObject());
    world.Frame();
    EXPECT_TRUE(grid->GetSlot(0, 0, true)->IsEmpty());
    EXPECT_EQ(unset, 1);
}

TEST_F(MergeGridTest, PlaneFollowsTheGridParent) {
    MergeGrid* grid = Grid({1, 1});
    EXPECT_EQ(grid->plane().normal, engine::Vector3(0, -1, 0));
    grid->gridParent()->SetPosition({0, 2, 0});
    world.Frame();
    // The plane now lies level at y = 2, so a point at that height is at distance 0 whatever its x
    // and z.
    EXPECT_NEAR(grid->plane().GetDistanceToPoint({5, 2, -3}), 0.0f, 1e-5f);
    EXPECT_NEAR(grid->plane().normal.magnitude(), 1.0f, 1e-5f);
}

}  // namespace
