/*
 * Checks how a board becomes stored text and how such text becomes a board again, including
 * damaged text, unknown content and the moments at which automatic saving and loading happen. Text
 * goes in through the game's data manager and is read back from the engine store beneath it, where
 * the key carries a version suffix. The fixture's Grid helper turns auto save off, and auto load
 * too unless asked for, so a test decides when each step runs. The two tests of the automatic
 * behaviour make their grids directly from the test world and keep its defaults.
 */
#include <gtest/gtest.h>

#include "engine/storage/PersistentStore.h"
#include "tests/merge/MergeTestWorld.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

// A 2 x 1 board with a tier 2 Resource, family number 4, in the first cell and nothing in the
// second. The comparison is exact, so key order, spacing and the spelling of "famillyType" belong
// to the saved format.
constexpr const char* kTwoByOne =
    R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}},)"
    R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],"Count":2}],"Count":1}})";
constexpr const char* kEmptyOneByOne =
    R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],)"
    R"("Count":1}],"Count":1}})";

class MergeGridSave : public ::testing::Test {
protected:
    // Resource has tiers 0 to 4 and Attack 0 to 2. The test of unknown content relies on Speed
    // being absent and on Resource having no tier 9.
    MergeGridSave() {
        world.AddFamily(MergeFamily::Resource, 5);
        world.AddFamily(MergeFamily::Attack, 3);
    }
    // The text the store holds under the grid's key (the game's store appends its version, 1).
    std::string Stored(const std::string& key) {
        // The default value keeps a key that was never written apart from one that holds some
        // text.
        return world.engine.GetSystem<engine::PersistentStore>().store().GetString(key + "1", "<none>");
    }
    void Store(const std::string& key, const std::string& text) { world.data->SetString(key, text); }
    MergeGrid* Grid(const std::string& key, engine::Vector2Int size, bool autoLoad = false) {
        // These switches have to be set in the callback, which runs before the grid's creation
        // step. Set afterwards, they would come too late to decide whether the grid loads its
        // save.
        return world.MakeGrid("Board", size, key, [&](MergeGrid& g) {
            g.SetAutoSave(false);
            g.SetAutoLoad(autoLoad);
        });
    }
    // "family:tier" per cell, "-" for an empty slot, rows separated by "|".
    static std::string Board(MergeGrid& grid) {
        // On a 2 x 2 board with one tier 2 Resource in 0;0 the result is "Resource:2 -|- -".
        std::string out;
        for (int y = 0; y < grid.gridSize().y; ++y) {
            if (y) out += "|";
            for (int x = 0; x < grid.gridSize().x; ++x) {
                if (x) out += " ";
                MergeGridObject* o = grid.GetSlot(x, y, true)->gridObject();
                out += o ? ToString(o->family()) + ":" + std::to_string(o->tier()) : "-";
            }
        }
        return out;
    }
    MergeTestWorld world;
};

TEST_F(MergeGridSave, StoredTextMatchesTheExampleTexts) {
    MergeGrid* two = Grid("Two", {2, 1});
    two->Add(MergeFamily::Resource, 2, 0, 0);
    two->Save();
    EXPECT_EQ(Stored("Two"), kTwoByOne);
    Grid("One", {1, 1})->Save();
    EXPECT_EQ(Stored("One"), kEmptyOneByOne);
}

TEST_F(MergeGridSave, ExampleTextLoadsBackIntoTheSameBoard) {
    Store("Two", kTwoByOne);
    MergeGrid* grid = Grid("Two", {2, 1}, true);
    // The board was filled while it was created, so no call to Load is needed.
    EXPECT_EQ(Board(*grid), "Resource:2 -");
    EXPECT_TRUE(grid->HasSave());
}

TEST_F(MergeGridSave, SaveAndLoadRestoreEveryCellIncludingLockedSlots) {
    MergeGrid* grid = Grid("Round", {3, 2});
    // The same slot receives an Attack object below: a lock stops neither an Add that names its
    // cell nor the restoring of that cell.
    grid->GetSlot(2, 1, true)->isLocked = true;
    grid->Add(MergeFamily::Resource, 4, 1, 0);
    grid->Add(MergeFamily::Attack, 0, 0, 1);
    grid->Add(MergeFamily::Attack, 2, 2, 1);
    grid->Save();
    const std::string before = Board(*grid);
    grid->_ClearGridSlots();
    world.Frame();
    EXPECT_EQ(Board(*grid), "- - -|- - -");
    EXPECT_TRUE(world.LiveObjects().empty());
    grid->Load();
    EXPECT_EQ(Board(*grid), before);
    // Pins the starting board itself. Without this, a board that was empty both before and after
    // loading would pass the comparison above.
    EXPECT_EQ(before, "- Resource:4 -|Attack:0 - Attack:2");
    EXPECT_TRUE(grid->GetSlot(2, 1, true)->isLocked) << "the lock is not saved, so it stays as authored";
}

TEST_F(MergeGridSave, ObjectThatCannotBeSavedIsWrittenAsNoneAndReadsBackEmpty) {
    MergeGrid* grid = Grid("Unsaved", {1, 1});
    grid->Add(MergeFamily::Resource, 3)->SetCanBeSaved(false);
    grid->Save();
    // The cell is written as not empty but with tier 0 and family 0. Loading makes no object from
    // that pair, so the slot comes back empty.
    EXPECT_EQ(
        Stored("Unsaved"),
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":0,"famillyType":0}}],)"
        R"("Count":1}],"Count":1}})");
    grid->Load();
    EXPECT_EQ(Board(*grid), "-");
}

TEST_F(MergeGridSave, LoadingWithoutAnEntryClearsTheBoardQuietly) {
    MergeGrid* grid = Grid("Nothing", {2, 1});
    grid->Add(MergeFamily::Resource, 0);
    grid->Add(MergeFamily::Resource, 1);
    // Starts after the two objects were added, so only what HasSave and Load log is counted.
    engine::LogCapture log;
    EXPECT_FALSE(grid->HasSave());
    grid->Load();
    EXPECT_EQ(Board(*grid), "- -");
    EXPECT_EQ(log.entries().size(), 0u);
    world.Frame();
    EXPECT_TRUE(world.LiveObjects().empty()) << "the objects are destroyed";
}

TEST_F(MergeGridSave, WiderSaveFillsOnlyTheGridsColumns) {
    MergeGrid* wide = Grid("Wide", {3, 2});
    // Tier x + y gives the rows 0 1 2 and 1 2 3. If the cells were read as one long run, the
    // second row of the narrow board would begin with tier 2 and not tier 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) wide->Add(MergeFamily::Resource, x + y, x, y);
    wide->Save();
    // The wide board is gone before the narrow one takes over its key, so the two never share the
    // save.
    world.engine.Destroy(wide->gameObject());
    world.Frame();
    engine::LogCapture log;
    MergeGrid* narrow = Grid("Wide", {2, 2}, true);
    EXPECT_EQ(Board(*narrow), "Resource:0 Resource:1|Resource:1 Resource:2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "extra cells are ignored silently";
}

// The name does more than label a case: a name beginning with "unreadable" also tells the test
// that the original text has to be kept.
struct DamagedSave {
    const char* name;
    std::string text;
    const char* board;
};

TEST_F(MergeGridSave, DamagedSavesKeepTheirValidPartAndLogAnError) {
    const std::string cell2 = R"({"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}})";
    const std::string cell1 = R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":5}})";
    // Every case is loaded into a 2 x 2 board, and readable cells keep their own place. In
    // "shorter row" the first row has one cell, so 1;0 stays empty and the second row still begins
    // at 0;1 without moving up.
    const DamagedSave cases[] = {
        {"fewer rows", R"({"matrixSave":{"listArrays":[{"listCells":[)" + cell2 + "," + cell1 + R"(]}]}})",
         "Resource:2 Attack:1|- -"},
        {"shorter row",
         R"({"matrixSave":{"listArrays":[{"listCells":[)" + cell2 + R"(]},{"listCells":[)" + cell1 + "," +
             cell2 + R"(]}]}})",
         "Resource:2 -|Attack:1 Resource:2"},
        {"unreadable cell",
         R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":"two","famillyType":4}},)" +
             cell1 + R"(]},{"listCells":[)" + cell2 + "," + cell2 + R"(]}]}})",
         "- Attack:1|Resource:2 Resource:2"},
        {"unreadable row",
         R"({"matrixSave":{"listArrays":[{"listCells":7},{"listCells":[)" + cell1 + "," + cell2 + R"(]}]}})",
         "- -|Attack:1 Resource:2"},
        {"not a document", R"({"matrixSave":{"listArrays":[{"listCe)", "- -|- -"},
        {"not a board", R"([1,2,3])", "- -|- -"},
        {"empty text", "", "- -|- -"},
    };
    for (const DamagedSave& c : cases) {
        SCOPED_TRACE(c.name);
        Store("Damaged", c.text);
        engine::LogCapture log;
        MergeGrid* grid = Grid("Damaged", {2, 2}, true);
        EXPECT_EQ(Board(*grid), c.board);
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        bool named = false;
        // A find result of 0 means that the message begins with this text, which includes the key
        // of the save.
        for (const engine::LogEntry& e : log.entries())
            named = named || (e.level == engine::LogLevel::Error &&
                              e.message.find("MergeGrid : the save Damaged") == 0);
        EXPECT_TRUE(named) << "the error names the save";
        // Text the reader could not take whole is kept beside the save before the board saves again.
        const std::string kept =
            VQBehaviour::DATAMANAGER->GetString(std::string("Damaged") + MergeGrid::DAMAGED_SUFFIX, "<none>");
        // Counts as not read whole when the name says so or when nothing at all was restored. Rows
        // or cells that are just absent, as in "fewer rows", do not count, and no kept copy is
        // checked for them.
        const bool unreadable =
            std::string(c.name).rfind("unreadable", 0) == 0 || std::string(c.board) == "- -|- -";
        if (unreadable) {
            EXPECT_EQ(kept, c.text);
        }
        // The kept copy and the board are removed, so the next case cannot pass on what this one
        // left behind.
        VQBehaviour::DATAMANAGER->DeleteKey(std::string("Damaged") + MergeGrid::DAMAGED_SUFFIX);
        world.engine.Destroy(grid->gameObject());
        world.Frame();
    }
}

TEST_F(MergeGridSave, UnknownFamilyOrTierLeavesTheSlotEmptyAndIsStillAnnounced) {
    // Cell by cell: family 7 is Speed, which the catalogue lacks; tier 9 lies beyond the five
    // Resource tiers; the third cell is valid and has to load in spite of the other two.
    Store(
        "Unknown",
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":0,"famillyType":7}},)"
        R"({"isEmpty":false,"objectSave":{"tier":9,"famillyType":4}},)"
        R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":4}}],"Count":3}],"Count":1}})");
    MergeGrid* grid = Grid("Unknown", {3, 1});
    std::vector<MergeGridObject*> added;
    // Subscribed before the explicit Load, as events raised during creation would be missed.
    grid->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject* o) { added.push_back(o); });
    engine::LogCapture log;
    grid->Load();
    EXPECT_EQ(Board(*grid), "- - Resource:1");
    // One event comes for each cell that is not empty, even when no object could be made, so
    // listeners have to expect a null object.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], nullptr);
    EXPECT_EQ(added[1], nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SO_MergeDatas : Cant find any MergeFamilly of type Speed"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "a missing tier is not logged";
}

TEST_F(MergeGridSave, AutoSaveWritesOnceAfterTheFrameOfAChange) {
    MergeGrid* grid = world.MakeGrid("Board", {2, 1}, "Auto");
    // This frame shows that a new board without changes is not written at all.
    world.Frame();
    EXPECT_EQ(Stored("Auto"), "<none>") << "nothing changed yet";
    grid->Add(MergeFamily::Resource, 2);
    EXPECT_EQ(Stored("Auto"), "<none>") << "saved after the frame's updates, not inside Add";
    world.Frame();
    EXPECT_EQ(Stored("Auto"), kTwoByOne);
}

TEST_F(MergeGridSave, AutoLoadRebuildsTheBoardAtCreationAndSavesItAgain) {
    Store("Auto", kTwoByOne);
    MergeGrid* grid = world.MakeGrid("Board", {2, 1}, "Auto");
    EXPECT_EQ(Board(*grid), "Resource:2 -");
    // The stored text is replaced because the loaded board would otherwise match it without any
    // save having taken place.
    world.data->SetString("Auto", "overwritten");
    world.Frame();
    EXPECT_EQ(Stored("Auto"), kTwoByOne) << "restored objects mark the grid dirty";
}

TEST_F(MergeGridSave, OccupiedSlotIsEmptiedBeforeItsCellIsRestored) {
    Store("Busy", kTwoByOne);
    MergeGrid* grid = Grid("Busy", {2, 1});
    // Placed in 1;0, which the text marks as empty: the old object has to go even though nothing
    // takes its place.
    MergeGridObject* old = grid->Add(MergeFamily::Attack, 1, 1, 0);
    engine::LogCapture log;
    EXPECT_TRUE(grid->_Load("Busy"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "GridSlot _Load() : Found an existing grid slot that wasn't empty 1;0"));
    EXPECT_EQ(Board(*grid), "Resource:2 -");
    // No frame has passed since the load, so the old object can still be asked and is just marked
    // for destruction.
    EXPECT_TRUE(old->gameObject()->IsDestroying());
}

}  // namespace
