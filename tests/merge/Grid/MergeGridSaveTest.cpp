/*
 * Exercises a board's save cycle: the exact stored text, loading it back, damaged or oversized
 * saves, automatic saving and loading, and a merge catalogue that fails to load or must stay in
 * memory. Fixture tests run in a small world with two families and mostly switch automation off,
 * so that Save and Load happen when called. The later tests run an engine on the shipped content.
 * A recurring rule is that text holding cells the board cannot restore is copied beside the save
 * before the board writes over it. Plain Destroy and automatic saves take effect once a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/resources/ResourceStore.h"
#include "engine/storage/PersistentStore.h"
#include "tests/merge/MergeTestWorld.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

// Family 4 is Resource, so this is a Resource of tier 2 beside an empty cell. An empty cell is
// still written in full, with tier and family 0, and the comparison is character by character, so
// key order and spacing count.
constexpr const char* kTwoByOne =
    R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}},)"
    R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],"Count":2}],"Count":1}})";
constexpr const char* kEmptyOneByOne =
    R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],)"
    R"("Count":1}],"Count":1}})";

// Gives each test a fresh world whose catalogue holds Resource and Attack only. Tests reach the
// store by two routes: Store and Kept go through the game's data manager, while Stored looks at
// the underlying store and has to add the version itself.
class MergeGridSave : public ::testing::Test {
protected:
    MergeGridSave() {
        // Tiers count from 0: with 5 tiers Resource reaches tier 4, and with 3 Attack reaches tier
        // 2, the highest values the tests below place on a board.
        world.AddFamily(MergeFamily::Resource, 5);
        world.AddFamily(MergeFamily::Attack, 3);
    }
    // The text the store holds under the grid's key (the game's store appends its version, 1).
    std::string Stored(const std::string& key) {
        return world.engine.GetSystem<engine::PersistentStore>().store().GetString(key + "1", "<none>");
    }
    void Store(const std::string& key, const std::string& text) { world.data->SetString(key, text); }
    // The text kept beside the save when it was damaged.
    std::string Kept(const std::string& key) {
        return world.data->GetString(key + MergeGrid::DAMAGED_SUFFIX, "<none>");
    }
    MergeGrid* Grid(const std::string& key, engine::Vector2Int size, bool autoLoad = false) {
        // The settings have to be in place while the board is being made, since with autoLoad the
        // cells are already restored when this returns. The board is named "Board" whatever its
        // key.
        return world.MakeGrid("Board", size, key, [&](MergeGrid& g) {
            g.SetAutoSave(false);
            g.SetAutoLoad(autoLoad);
        });
    }
    // "family:tier" per cell, "-" for an empty slot, rows separated by "|".
    static std::string Board(MergeGrid& grid) {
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
    EXPECT_EQ(Board(*grid), "Resource:2 -");
    EXPECT_TRUE(grid->HasSave());
}

TEST_F(MergeGridSave, SaveAndLoadRestoreEveryCellIncludingLockedSlots) {
    MergeGrid* grid = Grid("Round", {3, 2});
    // Locking comes before the objects are added: adding at an explicit cell ignores the lock, and
    // Attack:2 still ends up in 2;1 and in the save.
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
    EXPECT_EQ(before, "- Resource:4 -|Attack:0 - Attack:2");
    EXPECT_TRUE(grid->GetSlot(2, 1, true)->isLocked) << "the lock is not saved, so it stays as authored";
}

TEST_F(MergeGridSave, ObjectThatCannotBeSavedIsWrittenAsNoneAndReadsBackEmpty) {
    MergeGrid* grid = Grid("Unsaved", {1, 1});
    // An object barred from saving still marks its cell as not empty, but with tier 0 and family
    // 0. No object comes from that pair on loading, so the slot ends up empty.
    grid->Add(MergeFamily::Resource, 3)->SetCanBeSaved(false);
    grid->Save();
    EXPECT_EQ(
        Stored("Unsaved"),
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":0,"famillyType":0}}],)"
        R"("Count":1}],"Count":1}})");
    grid->Load();
    EXPECT_EQ(Board(*grid), "-");
}

TEST_F(MergeGridSave, LoadingWithoutAnEntryClearsTheBoardQuietly) {
    MergeGrid* grid = Grid("Nothing", {2, 1});
    // The two objects show that Load empties the board even when the key has no entry.
    grid->Add(MergeFamily::Resource, 0);
    grid->Add(MergeFamily::Resource, 1);
    engine::LogCapture log;
    EXPECT_FALSE(grid->HasSave());
    grid->Load();
    EXPECT_EQ(Board(*grid), "- -");
    EXPECT_EQ(log.entries().size(), 0u);
    world.Frame();
    EXPECT_TRUE(world.LiveObjects().empty()) << "the objects are destroyed";
}

TEST_F(MergeGridSave, WiderSaveFillsTheGridsColumnsAndKeepsTheTextOfTheRest) {
    MergeGrid* wide = Grid("Wide", {3, 2});
    // Tiers are x + y, giving rows 0 1 2 and 1 2 3. A grid two columns wide keeps 0 1 and 1 2, and
    // the third column's tiers 2 and 3 are the two objects reported.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) wide->Add(MergeFamily::Resource, x + y, x, y);
    wide->Save();
    const std::string text = Stored("Wide");
    world.engine.Destroy(wide->gameObject());
    world.Frame();
    engine::LogCapture log;
    MergeGrid* narrow = Grid("Wide", {2, 2}, true);
    EXPECT_EQ(Board(*narrow), "Resource:0 Resource:1|Resource:1 Resource:2");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 objects beyond the grid's 2;2"));
    EXPECT_EQ(Kept("Wide"), text);
}

struct DamagedSave {
    const char* name;
    std::string text;
    const char* board;
};

TEST_F(MergeGridSave, DamagedSavesKeepTheirValidPartAndLogAnError) {
    const std::string cell2 = R"({"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}})";
    const std::string cell1 = R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":5}})";
    // Cells keep their place whatever is wrong around them: an unreadable tier in cell 0;0 leaves
    // Attack:1 in column 1, an unreadable first row leaves the second where it was, and missing
    // cells or rows at the end read as empty.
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
        for (const engine::LogEntry& e : log.entries())
            named = named || (e.level == engine::LogLevel::Error &&
                              e.message.find("MergeGrid : the save Damaged") == 0);
        EXPECT_TRUE(named) << "the error names the save";
        // Text the reader could not take whole is kept beside the save before the board saves again.
        const std::string kept =
            VQBehaviour::DATAMANAGER->GetString(std::string("Damaged") + MergeGrid::DAMAGED_SUFFIX, "<none>");
        // Which cases must keep their text is derived from the table itself: names starting with
        // "unreadable" and boards expected to be blank. Renaming a case can therefore change what
        // is checked.
        const bool unreadable =
            std::string(c.name).rfind("unreadable", 0) == 0 || std::string(c.board) == "- -|- -";
        if (unreadable) {
            EXPECT_EQ(kept, c.text);
        }
        // The copy is removed so that the next case starts without one; a different text arriving
        // while a copy exists is filed under another key, as the test with the key Twice shows.
        VQBehaviour::DATAMANAGER->DeleteKey(std::string("Damaged") + MergeGrid::DAMAGED_SUFFIX);
        world.engine.Destroy(grid->gameObject());
        world.Frame();
    }
}

TEST_F(MergeGridSave, UnknownFamilyOrTierLeavesTheSlotEmptyAndIsStillAnnounced) {
    Store(
        "Unknown",
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":0,"famillyType":7}},)"
        R"({"isEmpty":false,"objectSave":{"tier":9,"famillyType":4}},)"
        R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":4}}],"Count":3}],"Count":1}})");
    // Loading is left to an explicit call, so the subscription and the log capture are in place
    // before the first cell is restored.
    MergeGrid* grid = Grid("Unknown", {3, 1});
    std::vector<MergeGridObject*> added;
    grid->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject* o) { added.push_back(o); });
    engine::LogCapture log;
    grid->Load();
    EXPECT_EQ(Board(*grid), "- - Resource:1");
    // All three cells raise the event, the two that failed with a null object, so a subscriber
    // must accept null.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], nullptr);
    EXPECT_EQ(added[1], nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SO_MergeDatas : Cant find any MergeFamilly of type Speed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cell 0;0: the catalogue has no Speed tier 0"));
}

// A board whose save holds what the grid cannot take is saved again without it, so the text the
// player had is kept beside it first.
TEST_F(MergeGridSave, CellsThatCannotBeRestoredKeepTheOriginalTextAfterTheBoardSavesAgain) {
    auto cell = [](int tier, const std::string& family) {
        return R"({"isEmpty":false,"objectSave":{"tier":)" + std::to_string(tier) + R"(,"famillyType":)" +
               family + "}}";
    };
    auto board = [&](const std::string& rows) { return R"({"matrixSave":{"listArrays":[)" + rows + "]}}"; };
    auto row = [](const std::string& cells) { return R"({"listCells":[)" + cells + "]}"; };
    const std::string good = cell(2, "4");
    // In the row beyond the grid both cells are marked as not empty, yet only one object is
    // reported lost, because the cell with family 0 holds none. The error column is only part of a
    // message, enough to name the cell or the number of objects.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"family 99", board(row(good + "," + cell(1, "99"))), "cell 1;0: the catalogue has no 99 tier 1"},
        {"family -3", board(row(cell(0, "-3") + "," + good)), "cell 0;0"},
        {"family 2147483647", board(row(good + "," + cell(0, "2147483647"))), "cell 1;0"},
        {"tier -1", board(row(cell(-1, "4") + "," + good)),
         "cell 0;0: the catalogue has no Resource tier -1"},
        {"tier 99", board(row(good + "," + cell(99, "5"))), "cell 1;0: the catalogue has no Attack tier 99"},
        {"a row beyond the grid",
         board(row(good + "," + good) + "," + row(cell(0, "0") + "," + cell(1, "5"))),
         "1 objects beyond the grid's 2;1"},
        {"a cell beyond the grid", board(row(good + "," + good + "," + cell(3, "4"))),
         "1 objects beyond the grid's 2;1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store("Lost", c.text);
        engine::LogCapture log;
        // No settings are passed, so loading and saving are automatic: the board restores what it
        // can while being made and writes itself back during the frame. The copy is needed because
        // that write replaces the stored text.
        MergeGrid* grid = world.MakeGrid("Board", {2, 1}, "Lost");
        world.Frame();
        EXPECT_NE(Stored("Lost"), c.text) << "the board saved itself again";
        EXPECT_EQ(Kept("Lost"), c.text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGrid : the save Lost of Board is damaged"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        VQBehaviour::DATAMANAGER->DeleteKey(std::string("Lost") + MergeGrid::DAMAGED_SUFFIX);
        world.engine.Destroy(grid->gameObject());
        world.Frame();
    }
}

TEST_F(MergeGridSave, AnotherDamagedTextIsKeptBesideTheFirstOne) {
    const std::string first = R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":)"
                              R"({"tier":9,"famillyType":4}}]}]}})";
    const std::string second = R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":)"
                               R"({"tier":8,"famillyType":4}}]}]}})";
    MergeGrid* grid = Grid("Twice", {1, 1});
    engine::LogCapture log;
    // Three loads of two distinct texts: first takes the plain damaged key, second finds it
    // occupied by another text and goes to Twice.2, and the repeated second matches a copy already
    // there, so no Twice.3 is made.
    for (const std::string& text : {first, second, second}) {
        Store("Twice", text);
        grid->Load();
    }
    EXPECT_EQ(Kept("Twice"), first);
    EXPECT_EQ(
        VQBehaviour::DATAMANAGER->GetString(std::string("Twice.2") + MergeGrid::DAMAGED_SUFFIX, "<none>"),
        second);
    EXPECT_FALSE(VQBehaviour::DATAMANAGER->HasKey(std::string("Twice.3") + MergeGrid::DAMAGED_SUFFIX))
        << "the same text is kept once";
}

TEST_F(MergeGridSave, AutoSaveWritesOnceAfterTheFrameOfAChange) {
    MergeGrid* grid = world.MakeGrid("Board", {2, 1}, "Auto");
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
    // Replacing the stored text after the load gives the final check its force: the original can
    // only come back if the board writes it again.
    world.data->SetString("Auto", "overwritten");
    world.Frame();
    EXPECT_EQ(Stored("Auto"), kTwoByOne) << "restored objects mark the grid dirty";
}

TEST_F(MergeGridSave, OccupiedSlotIsEmptiedBeforeItsCellIsRestored) {
    Store("Busy", kTwoByOne);
    MergeGrid* grid = Grid("Busy", {2, 1});
    // The save describes 1;0 as empty, so nothing takes this object's place: restoring an empty
    // cell also clears its slot. Destruction is requested but no frame follows, which is why old
    // can still be inspected at the end.
    MergeGridObject* old = grid->Add(MergeFamily::Attack, 1, 1, 0);
    engine::LogCapture log;
    EXPECT_TRUE(grid->_Load("Busy"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "GridSlot _Load() : Found an existing grid slot that wasn't empty 1;0"));
    EXPECT_EQ(Board(*grid), "Resource:2 -");
    EXPECT_TRUE(old->gameObject()->IsDestroying());
}

// A 2 by 1 board saved under "Player", with the game store, made and created in one batch.
MergeGrid* MakePlayerBoard(engine::Engine& engine) {
    // Assigned inside the batch, which has run by the time CreateInBatch returns. Size, key and
    // slot parent are set there too, so the board has them when it comes to life.
    MergeGrid* grid = nullptr;
    engine.CreateInBatch([&] {
        engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
        engine::GameObject* node = engine.CreateGameObject("Board");
        grid = node->AddComponent<MergeGrid>();
        grid->SetGridSize({2, 1});
        grid->SetSaveKey("Player");
        grid->SetGridParent(engine.CreateGameObject("Slots", node)->transform());
    });
    return grid;
}

// The shipped catalogue with one of its files broken by an overlay.
TEST(MergeGridSaveWithoutCatalogue, BoardIsNotSavedOverWhileTheCatalogueFailsToLoad) {
    const struct {
        const char* name;
        const char* file;
        const char* text;
    } cases[] = {
        {"unknown type", "MergeDatas.json", R"({"type":"SO_MergeDatasOld","fields":{}})"},
        {"bad field in a family", "Merge/Families/Attack.json",
         R"({"type":"SO_MergeFamily","fields":{"mergeFamilyType":"Attack","listPrefabTiers":[]}})"},
    };
    const std::string text =
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":2,"famillyType":4}},)"
        R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}],"Count":2}],"Count":1}})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDirectory overlay;
        // Attack.json sits in nested folders and an ofstream does not create folders, so they are
        // made first.
        std::filesystem::create_directories((overlay.Path() / c.file).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine looks for it.
        std::ofstream(overlay.Path() / c.file) << c.text;
        engine::LogCapture log;
        engine::Engine engine;
        auto& resources = engine.GetSystem<engine::ResourceStore>();
        resources.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
        resources.AddOverlay(overlay.Path());
        engine::KeyValueStore& store = engine.GetSystem<engine::PersistentStore>().store();
        // Written before the board exists, so that its automatic load finds a save it cannot
        // restore.
        store.SetString("Player1", text);
        MergeGrid* grid = MakePlayerBoard(engine);
        engine.Step(1.0f / 60.0f);
        grid->Save();
        // Two ways of saving are tried: the explicit Save above, and the automatic one that a
        // dirty slot triggers in the next frame. Neither may touch the text.
        grid->GetSlot(1, 0, true)->SetDirty(true);
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(store.GetString("Player1", "<none>"), text) << "never saved over";
        EXPECT_EQ(store.GetString(std::string("Player") + MergeGrid::DAMAGED_SUFFIX + "1", "<none>"), text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the merge catalogue is missing"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGrid : Board is not saved into Player"));

        // Mended content: the board still waits for a load with the catalogue before it saves.
        resources.ClearOverlays();
        grid->Save();
        EXPECT_EQ(store.GetString("Player1", "<none>"), text);
        // Loading with the catalogue present lifts the block. The save gives back the Resource of
        // tier 2, and writing that board produces the same text character for character; the item
        // added afterwards is what makes the text differ.
        grid->Load();
        ASSERT_NE(grid->GetSlot(0, 0, true)->gridObject(), nullptr);
        EXPECT_EQ(grid->GetSlot(0, 0, true)->gridObject()->tier(), 2);
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(store.GetString("Player1", "<none>"), text) << "saved again, as it was";
        grid->Add(MergeFamily::Resource, 0);
        engine.Step(1.0f / 60.0f);
        EXPECT_NE(store.GetString("Player1", "<none>"), text) << "saves resume";
    }
}

}  // namespace

namespace {

// The shipped catalogue stays loaded while a board uses it (it saved, or an item made from the
// catalogue went onto it, as at the first launch), through the release of unused assets at every
// return home, and goes with the last board.
TEST(MergeGridCatalogue, IsHeldByTheBoardThroughTheReleaseOfUnusedAssets) {
    const struct {
        const char* name;
        void (*use)(engine::Engine&, MergeGrid&);
    } cases[] = {
        {"saved", [](engine::Engine&, MergeGrid& grid) { grid.Save(); }},
        {"item added",
         [](engine::Engine& e, MergeGrid& grid) {
             grid.Add(SO_MergeDatas::CreateGridObject(e, MergeFamily::Attack, 0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        engine::Engine engine;
        auto& resources = engine.GetSystem<engine::ResourceStore>();
        resources.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
        MergeGrid* grid = MakePlayerBoard(engine);
        engine.Step(1.0f / 60.0f);
        c.use(engine, *grid);
        // A weak pointer watches the catalogue without keeping it loaded, so whatever holds it
        // through the release below is not the test.
        const std::weak_ptr<SO_MergeDatas> seen = SO_MergeDatas::Instance(engine);
        ASSERT_FALSE(seen.expired());
        resources.UnloadUnused();
        EXPECT_FALSE(seen.expired());
        grid->Save();
        EXPECT_EQ(SO_MergeDatas::Instance(engine), seen.lock()) << "not read again";
        // The board is destroyed at once, without waiting for a frame, so its hold on the
        // catalogue is gone before the second release.
        engine.DestroyImmediate(grid->gameObject());
        resources.UnloadUnused();
        EXPECT_TRUE(seen.expired());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "MergeGrid"));
    }
}

}  // namespace
