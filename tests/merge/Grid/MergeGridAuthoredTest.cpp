/*
 * Loads boards from JSON documents to check how a MergeGrid takes over slots that were placed by
 * hand, and when it bakes new ones instead. BoardScene composes the text, Write stores it in a
 * temporary overlay above the real content, and LoadScene loads it and runs one frame; the tests
 * then read the grid cell by cell. Engine and store live for a whole test, so loading a scene a
 * second time restores what the first one saved. The captured log tells a quiet load from one that
 * warned or was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/storage/PersistentStore.h"
#include "game/ExecutionOrderTable.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin;

namespace {

// Listens to the slot on its node from its own creation step, as equipment and unlock slots do.
class MergeSlotProbe : public VQBehaviour {
public:
    // One "family:tier" entry for each event, in the order heard, such as "Resource:3".
    std::vector<std::string> heard;

protected:
    void Awake() override {
        VQBehaviour::Awake();
        // The probe works only on a node that also has a slot; on any other node it stays silent.
        MergeGridSlot* slot = gameObject()->GetComponent<MergeGridSlot>();
        if (!slot) return;
        // The object is read from the slot when the event arrives, not passed in, so the slot must
        // already hold it by the time onSetObject is raised.
        slot->onSetObject.Subscribe(*this, [this, slot] {
            const MergeGridObject* o = slot->gridObject();
            heard.push_back(ToString(o->family()) + ":" + std::to_string(o->tier()));
        });
    }
};
// Lets the scene text below name the probe as a component type.
VQ_REGISTER_COMPONENT(MergeSlotProbe)

// A 2 x 2 board whose slots are authored in the scene, listed in another order than the cells.
std::string BoardScene(const std::string& gridFields, const std::string& slots) {
    // The grid fields are inserted straight after a comma, so they must not be empty or end with a
    // comma of their own. The slots text may be empty, which gives a board without authored slots.
    return R"({"roots":[{"name":"DataManager","components":[{"type":"DataManager"}]},
      {"name":"Board","components":[{"type":"MergeGrid","fields":{"saveKey":"Authored",
        "_prefabGridSlot":"Merge/Templates/Slot","_gridParent":"slots",)" +
           gridFields + R"(}}],
       "children":[{"name":"Slots","id":"slots","children":[)" +
           slots + "]}]}]}";
}
// The child order is Plain, Hand, Head, Locked, which differs from the matrix, so a test can tell
// which of the two placed the slots. Only Plain comes from the slot template, and only Hand and
// Head carry a probe.
const std::string kSlots =
    R"({"name":"Plain","id":"plain","template":"Merge/Templates/Slot"},
       {"name":"Hand","id":"hand","components":[{"type":"MergeGridSlot"},{"type":"MergeSlotProbe"}]},
       {"name":"Head","id":"head","components":[{"type":"MergeGridSlot"},{"type":"MergeSlotProbe"}]},
       {"name":"Locked","id":"locked","components":[{"type":"MergeGridSlot","fields":{"isLocked":true}}]})";
// The outer list holds rows and the inner one columns. "locked" is first in the second row and so
// becomes cell (0, 1).
const std::string kMatrix =
    R"("_gridSize":[2,2],"_list2DSlots":{"listArrays":[{"listCells":["hand","head"]},{"listCells":["locked","plain"]}]})";

class MergeGridAuthored : public ::testing::Test {
protected:
    MergeGridAuthored() {
        // Set before any scene is loaded, because restoring a save must come after the slot
        // listeners have subscribed in their Awake.
        ApplyExecutionOrder(engine.executionOrder());
        resources().SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
        resources().AddOverlay(overlay.Path());
    }
    engine::ResourceStore& resources() { return engine.GetSystem<engine::ResourceStore>(); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((overlay.Path() / relative).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the store is told to read it again.
        std::ofstream(overlay.Path() / relative) << text;
        resources().ClearOverlays();  // drops the cache, so a rewritten document is read again
        resources().AddOverlay(overlay.Path());
    }
    // Loads the scene document and runs its first frame; the board, or null.
    MergeGrid* LoadScene(const std::string& text) {
        Write("Scenes/Board.json", text);
        auto scene = resources().Load<engine::SceneAsset>("Scenes/Board");
        // A document that is refused ends here, before anything of it enters the scene.
        if (!scene) return nullptr;
        scene->Load(engine);
        engine.Step(1.0f / 60.0f);
        return engine.FindObjectOfType<MergeGrid>();
    }
    engine::KeyValueStore& store() { return engine.GetSystem<engine::PersistentStore>().store(); }
    // Slot names by cell, rows separated by "|".
    static std::string Names(MergeGrid& grid) {
        // Gives "Hand Head|Locked Plain" for the standard matrix. A cell without a slot shows as
        // "?" so that a hole is visible in the failure text.
        std::string out;
        for (int y = 0; y < grid.gridSize().y; ++y) {
            if (y) out += "|";
            for (int x = 0; x < grid.gridSize().x; ++x) {
                MergeGridSlot* slot = grid.GetSlot(x, y, true);
                out += (x ? " " : "") + (slot ? slot->gameObject()->name() : std::string("?"));
            }
        }
        return out;
    }
    static std::vector<std::string> Heard(MergeGrid& grid, int x, int y) {
        // Only for cells whose node has a probe, which in the standard scene means Hand and Head;
        // the pointers are not checked.
        return grid.GetSlot(x, y, true)->gameObject()->GetComponent<MergeSlotProbe>()->heard;
    }
    static int SlotChildren(MergeGrid& grid) {
        int count = 0;
        for (int i = 0; i < grid.gridParent()->childCount(); ++i) {
            engine::GameObject* child = grid.gridParent()->GetChild(i)->gameObject();
            // Nodes being destroyed may still be listed as children. Leaving them out makes the
            // count show the slots that will remain, so replaced slots do not add to it.
            if (child->GetComponent<MergeGridSlot>() && !child->IsDestroying()) ++count;
        }
        return count;
    }

    // Declared before the engine and so destroyed after it: the overlay directory and the log
    // capture are still there while the engine shuts down.
    engine::test::TempDirectory overlay;
    engine::LogCapture log;
    engine::Engine engine;
};

TEST_F(MergeGridAuthored, AuthoredMatrixThatMatchesTheSizeIsKeptAsItStands) {
    MergeGrid* grid = LoadScene(BoardScene(kMatrix, kSlots));
    ASSERT_NE(grid, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_EQ(Names(*grid), "Hand Head|Locked Plain");
    EXPECT_EQ(SlotChildren(*grid), 4) << "nothing was baked";
    EXPECT_TRUE(grid->GetSlot(0, 1, true)->isLocked);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            MergeGridSlot* slot = grid->GetSlot(x, y, true);
            EXPECT_EQ(slot->cellPos(), engine::Vector2Int(x, y));
            EXPECT_EQ(slot->gridParent.get(), grid);
            // A cell's y becomes the local z, so cell (1, 1) lies at (1, 0, 1). The authored slots
            // state no position, so the grid must have set it.
            EXPECT_EQ(slot->transform()->localPosition(), engine::Vector3(float(x), 0, float(y)));
        }
    EXPECT_EQ(grid->GetSlot(1, 1, true)->objectParent()->gameObject()->name(), "Holder")
        << "a slot from a template keeps its holder";

    // The grid listens to the authored slots: a change is saved after the frame.
    MergeGridObject* added = grid->Add(MergeFamily::Resource, 3);
    EXPECT_EQ(grid->GetSlot(0, 0, true)->gridObject(), added) << "the first cell is the authored hand slot";
    // The save is written during a frame, not inside Add, so the store is read only after a step.
    engine.Step(1.0f / 60.0f);
    EXPECT_NE(store().GetString("Authored1", "<none>").find(R"("tier":3,"famillyType":4)"),
              std::string::npos);
    // Exactly one entry: the slot raised its event once for one added object.
    EXPECT_EQ(Heard(*grid, 0, 0), std::vector<std::string>{"Resource:3"});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MergeGridAuthored, SlotChildrenWithoutAMatrixAreTakenRowByRowInChildOrder) {
    MergeGrid* grid = LoadScene(BoardScene(R"("_gridSize":[2,2])", kSlots));
    ASSERT_NE(grid, nullptr);
    // Without a matrix the children fill the first row and then the second, so Head, the third
    // child, lands in cell (0, 1).
    EXPECT_EQ(Names(*grid), "Plain Hand|Head Locked");
    EXPECT_EQ(grid->GetSlot(1, 0, true)->cellPos(), engine::Vector2Int(1, 0));
    EXPECT_EQ(SlotChildren(*grid), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(MergeGridAuthored, SlotsThatDoNotMatchTheSizeAreBakedAnewWithAWarning) {
    // Each case disagrees with its size in another way: too few rows, a row that is too short, and
    // four children where 3 x 2 needs six.
    const struct {
        const char* name;
        std::string fields;
    } cases[] = {
        {"matrix of one row",
         R"("_gridSize":[2,2],"_list2DSlots":{"listArrays":[{"listCells":["hand","head"]}]})"},
        {"matrix with a short first row",
         R"("_gridSize":[2,2],"_list2DSlots":{"listArrays":[{"listCells":["hand"]},{"listCells":["locked","plain"]}]})"},
        {"four children for six cells", R"("_gridSize":[3,2])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one capture, so a warning from the case before would otherwise satisfy
        // this one.
        log.Clear();
        MergeGrid* grid = LoadScene(BoardScene(c.fields, kSlots));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "baked anew"));
        const int cells = grid->gridSize().x * grid->gridSize().y;
        EXPECT_EQ(SlotChildren(*grid), cells) << "the authored slots are gone";
        // Every case has two rows, so this is the last cell. Its name shows a clone of the grid's
        // slot template rather than one of the authored slots.
        EXPECT_EQ(grid->GetSlot(grid->gridSize().x - 1, 1, true)->gameObject()->name(), "Slot(Clone)");
    }
}

TEST_F(MergeGridAuthored, SavedBoardComesBackIntoTheAuthoredSlotsAndReachesTheirListeners) {
    MergeGrid* grid = LoadScene(BoardScene(kMatrix, kSlots));
    ASSERT_NE(grid, nullptr);
    // The three cells cover a slot with a probe, the slot from the template and the locked slot.
    // Giving the position places an object in the locked cell, which an Add without one skips.
    grid->Add(MergeFamily::Attack, 2, 1, 0);
    grid->Add(MergeFamily::Resource, 4, 1, 1);
    grid->Add(MergeFamily::Defense, 1, 0, 1);
    engine.Step(1.0f / 60.0f);
    const std::string saved = store().GetString("Authored1", "<none>");

    // The scene again: the board is restored at the grid's creation, after the slots' listeners.
    MergeGrid* again = LoadScene(BoardScene(kMatrix, kSlots));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Names(*again), "Hand Head|Locked Plain");
    EXPECT_TRUE(again->GetSlot(0, 1, true)->isLocked);
    // These probes belong to the second scene and began empty, so the entry can only come from the
    // restore. It also shows that the probe had subscribed before the board was loaded.
    EXPECT_EQ(Heard(*again, 1, 0), std::vector<std::string>{"Attack:2"});
    EXPECT_TRUE(Heard(*again, 0, 0).empty());
    ASSERT_NE(again->GetSlot(1, 1, true)->gridObject(), nullptr);
    EXPECT_EQ(again->GetSlot(1, 1, true)->gridObject()->tier(), 4);
    ASSERT_NE(again->GetSlot(0, 1, true)->gridObject(), nullptr) << "a locked slot is loaded like the others";
    EXPECT_EQ(again->GetSlot(0, 1, true)->gridObject()->family(), MergeFamily::Defense);
    engine.Step(1.0f / 60.0f);
    // A frame after the restore the saved text must be the same, so loading a board neither drops
    // nor changes what is stored.
    EXPECT_EQ(store().GetString("Authored1", "<none>"), saved);
    EXPECT_EQ(SlotChildren(*again), 4);
}

TEST_F(MergeGridAuthored, EachCloneOfATemplateKeepsItsOwnAuthoredSlots) {
    // The matrix lists right before left, against the child order, so the names show that the ids
    // were followed. Loading and saving are off, which keeps the two clones from meeting through
    // the store.
    Write("Boards/Pair.json", R"({"name":"Pair","components":[{"type":"MergeGrid","fields":{
        "_gridSize":[2,1],"_shouldAutoLoad":false,"_shouldAutoSave":false,"_gridParent":"slots",
        "_list2DSlots":{"listArrays":[{"listCells":["right","left"]}]}}}],
      "children":[{"name":"Slots","id":"slots","children":[
        {"name":"Left","id":"left","components":[{"type":"MergeGridSlot"}]},
        {"name":"Right","id":"right","components":[{"type":"MergeGridSlot","fields":{"isLocked":true}}]}]}]})");
    auto pair = resources().Load<engine::TemplateAsset>("Boards/Pair");
    ASSERT_NE(pair, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    // No frame is run after cloning; the slots must be in place once Instantiate returns.
    MergeGrid* first = pair->Instantiate()->GetComponent<MergeGrid>();
    MergeGrid* second = pair->Instantiate()->GetComponent<MergeGrid>();
    for (MergeGrid* grid : {first, second}) {
        EXPECT_EQ(Names(*grid), "Right Left");
        // The matrix of a clone must point at the clone's own children. If it still pointed at the
        // template's slots, or at those of the other clone, the parent would differ.
        EXPECT_EQ(grid->GetSlot(0, 0, true)->transform()->parent(), grid->gridParent());
        EXPECT_EQ(grid->GetSlot(0, 0, true)->gridParent.get(), grid);
        EXPECT_TRUE(grid->GetSlot(0, 0, true)->isLocked);
    }
    EXPECT_NE(first->GetSlot(1, 0, true), second->GetSlot(1, 0, true));
    first->Add(MergeFamily::Resource, 0);
    EXPECT_FALSE(first->GetSlot(1, 0, true)->IsEmpty()) << "the locked first cell is skipped";
    // The object added to the first board must not show up here, which it would if both grids
    // shared a slot.
    EXPECT_TRUE(second->GetSlot(1, 0, true)->IsEmpty());
}

TEST_F(MergeGridAuthored, BrokenBoardDocumentsAreRefusedNamingTheFileAndField) {
    // The reason is the name of the field that the error must mention. "slots" is a real id, but
    // it belongs to the container node, which has no MergeGridSlot.
    const struct {
        const char* name;
        std::string fields;
        const char* reason;
    } cases[] = {
        {"slot id of an object without a slot",
         R"("_gridSize":[1,1],"_list2DSlots":{"listArrays":[{"listCells":["slots"]}]})", "_list2DSlots"},
        {"unknown slot id", R"("_gridSize":[1,1],"_list2DSlots":{"listArrays":[{"listCells":["nowhere"]}]})",
         "_list2DSlots"},
        {"huge board", R"("_gridSize":[100000,100000])", "_gridSize"},
        {"too many columns", R"("_gridSize":[65,1])", "_gridSize"},
        {"negative rows", R"("_gridSize":[2,-1])", "_gridSize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(LoadScene(BoardScene(c.fields, kSlots)), nullptr);
        // One broken field gives one error, so the refusal is not followed by further messages
        // from a half-loaded board.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        const std::string& error = log.entries().back().message;
        EXPECT_NE(error.find("Scenes/Board.json"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("field ") + c.reason), std::string::npos) << error;
    }
    log.Clear();
    // The other side of the limit: 65 columns are refused above, while 64 are accepted. With no
    // authored slots all 4096 cells are baked, and (63, 63) is the last of them.
    MergeGrid* largest = LoadScene(BoardScene(R"("_gridSize":[64,64])", ""));
    ASSERT_NE(largest, nullptr);
    EXPECT_NE(largest->GetSlot(63, 63, true), nullptr);
}

}  // namespace
