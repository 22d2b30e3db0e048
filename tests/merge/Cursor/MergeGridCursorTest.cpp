/*
 * Tests the base grid cursor on a single board by feeding pointer events into the input system and
 * running frames. The cursor projects the pointer onto the board's plane, rounds the point to a
 * cell and works with the slot there, so unlike a ray against colliders it can name cells that lie
 * off the board or hold no slot. Tests press, drag and release through the helpers, then look at
 * the board, at the cursor's state and at the events it raised. The last two tests leave the
 * fixture out and check where the cursor gets its camera.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/storage/PersistentStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "tests/merge/MergeTestWorld.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

constexpr MergeFamily A = MergeFamily::Resource;
constexpr MergeFamily B = MergeFamily::Attack;

// A 5 x 5 board on the ground seen from above, driven through the input system like a player would.
class MergeGridCursorTest : public ::testing::Test {
protected:
    MergeGridCursorTest() {
        world.AddFamily(A, 5);
        world.AddFamily(B, 3);
        // The objects are made in one batch so that size, save key, slot parent and camera tag are
        // set before the components start. The cursor looks for its camera at that point.
        world.engine.CreateInBatch([&] {
            engine::GameObject* eye = world.engine.CreateGameObject("Camera");
            eye->SetTag("MainCamera");
            camera = eye->AddComponent<engine::Camera>();
            eye->transform()->SetPosition({2, 10, 2});
            // Looking straight down, screen up along +z.
            eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
            engine::GameObject* board = world.engine.CreateGameObject("Board");
            grid = board->AddComponent<MergeGrid>();
            grid->SetGridSize({5, 5});
            grid->SetSaveKey("Cursor");
            grid->SetGridParent(world.engine.CreateGameObject("Slots", board)->transform());
            cursor = board->AddComponent<MergeGridCursor>();
            driver = board->AddComponent<GridManagerExample>();
        });
        // Gives the pointer a defined place over cell (0, 0) before the first test step.
        input().QueuePointerMove(Screen(engine::Vector2Int{0, 0}));
        world.Frame();
    }
    engine::Input& input() { return world.engine.GetSystem<engine::Input>(); }
    // The parameter hides the member of the same name, so the test world cannot be reached inside
    // this method.
    engine::Vector2 ScreenAt(engine::Vector3 world) const {
        engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A cell's y runs along the world's z axis, as the board lies flat on the ground: cell (3, 2)
    // is the point (3, 0, 2).
    engine::Vector2 Screen(engine::Vector2Int cell) const {
        return ScreenAt(engine::Vector3(static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)));
    }
    // Narrows the result to the mergeable type, which the tests need for the hover state and the
    // visual transform. An object of another kind would come back as null.
    MergeGridObjectMergeable* Add(MergeFamily family, int tier, engine::Vector2Int cell) {
        return dynamic_cast<MergeGridObjectMergeable*>(grid->Add(family, tier, cell.x, cell.y));
    }
    MergeGridObject* At(engine::Vector2Int cell) { return grid->GetSlot(cell.x, cell.y, true)->gridObject(); }
    void DownAt(engine::Vector3 p) {
        input().QueuePointerDown(ScreenAt(p));
        world.Frame();
    }
    void Down(engine::Vector2Int cell) { DownAt(engine::Vector3(float(cell.x), 0, float(cell.y))); }
    // Moves the held pointer there over a few frames.
    void DragToPoint(engine::Vector3 p, int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            input().QueuePointerMove(ScreenAt(p));
            world.Frame();
        }
    }
    void DragTo(engine::Vector2Int cell, int frames = 6) {
        DragToPoint(engine::Vector3(float(cell.x), 0, float(cell.y)), frames);
    }
    void UpAt(engine::Vector3 p) {
        input().QueuePointerUp(ScreenAt(p));
        world.Frame();
    }
    void Up(engine::Vector2Int cell) { UpAt(engine::Vector3(float(cell.x), 0, float(cell.y))); }
    // Takes eight frames by default: press, six moves, release. The six moves are what the hold
    // counts in the tests refer to.
    void Drag(engine::Vector2Int from, engine::Vector2Int to) {
        Down(from);
        DragTo(to);
        Up(to);
    }

    MergeTestWorld world;
    engine::Camera* camera = nullptr;
    MergeGrid* grid = nullptr;
    MergeGridCursor* cursor = nullptr;
    GridManagerExample* driver = nullptr;
};

TEST_F(MergeGridCursorTest, DriverWiresItsGridAndCursor) {
    EXPECT_EQ(GridManagerExample::Instance.get(), driver);
    EXPECT_EQ(driver->grid(), grid);
    EXPECT_EQ(cursor->currentMergeGrid.get(), grid);
    EXPECT_EQ(cursor->mainCamera(), camera);
}

// Halves go to the even neighbour: 2.5 gives column 2 but 3.5 gives 4, and -0.5 gives 0. Plain
// rounding up would put 2.5 into column 3, so a change of rounding shows up at the edges between
// cells.
TEST_F(MergeGridCursorTest, PointerCellsRoundHalvesToEven) {
    const struct {
        float x;
        int column;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.49f, 1}, {1.51f, 2}};
    // The screen's centre looks straight down the camera's axis, so the plane point is exact.
    const engine::Vector2 centre(engine::Screen::kReferenceWidth / 2.0f,
                                 engine::Screen::kReferenceHeight / 2.0f);
    for (const auto& c : cases) {
        // The camera is moved instead of the pointer, which stays at the centre of the screen. The
        // point on the plane then has exactly the camera's x, with no projection error to blur a
        // half.
        camera->transform()->SetPosition({c.x, 10, 1});
        input().QueuePointerMove(centre);
        world.Frame();
        EXPECT_EQ(cursor->_GetMouseToPlanePos(grid->plane()).x, c.x);
        EXPECT_EQ(cursor->_MouseToCellPos(*grid), engine::Vector2Int(c.column, 1)) << c.x;
    }
}

TEST_F(MergeGridCursorTest, DraggingToAnEmptySlotMovesTheObjectAndSavesTheBoard) {
    MergeGridObjectMergeable* object = Add(A, 1, {0, 0});
    std::vector<MergeGridObject*> clicks, releases;
    cursor->onClick.Subscribe([&](MergeGridObject* o) { clicks.push_back(o); });
    cursor->onRelease.Subscribe([&](MergeGridObject* o) { releases.push_back(o); });
    int grabs = 0, holds = 0, taps = 0;
    object->onGrab.Subscribe([&] { ++grabs; });
    object->onHold.Subscribe([&] { ++holds; });
    object->onReleaseClick.Subscribe([&] { ++taps; });
    Drag({0, 0}, {3, 2});
    EXPECT_EQ(At({3, 2}), object);
    EXPECT_EQ(At({0, 0}), nullptr);
    EXPECT_EQ(clicks, std::vector<MergeGridObject*>{object});
    EXPECT_EQ(releases, std::vector<MergeGridObject*>{object});
    EXPECT_EQ(grabs, 1);
    // One hold for each of the six move frames; the press and release frames add none.
    EXPECT_EQ(holds, 6);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(cursor->isHoldingObject());
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3::zero()) << "snapped onto its new slot";
    // The board's save key is Cursor, and the store holds it with a 1 appended. A piece of the
    // text is enough here, since the position was checked on the board itself.
    const std::string saved =
        world.engine.GetSystem<engine::PersistentStore>().store().GetString("Cursor1", "");
    EXPECT_NE(saved.find(R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":4}})"), std::string::npos);
}

TEST_F(MergeGridCursorTest, HeldObjectFollowsThePointerNinetyPercentPerFrame) {
    MergeGridObjectMergeable* object = Add(A, 1, {0, 0});
    Down({0, 0});
    DragToPoint(engine::Vector3(2, 0, 0), 1);
    // Target is the plane point plus the offset (0, 1, 0); at 60 frames per second and speed 60
    // the object closes 0.9 of the distance.
    const engine::Vector3 p = object->transform()->position();
    // The step is 0.9 * dt * speed = 0.9 * (1/60) * 60 = 0.9 of the distance, so x goes from 0 to
    // 1.8 and y from 0 to 0.9. Had the press frame moved the object as well, y would already be at
    // 0.99.
    EXPECT_NEAR(p.x, 1.8f, 1e-3f);
    EXPECT_NEAR(p.y, 0.9f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    cursor->SetSpeedObjectFollowCursor(6.0f);
    DragToPoint(engine::Vector3(2, 0, 0), 1);
    const engine::Vector3 q = object->transform()->position();
    // At speed 6 the step shrinks to 0.9 * (1/60) * 6 = 0.09. Of the 0.2 still missing the object
    // covers 0.018 and reaches 1.818.
    EXPECT_NEAR(q.x, 1.8f + 0.2f * 0.9f * 0.1f, 1e-3f) << "slower: 0.9 * dt * speed of the distance";
}

TEST_F(MergeGridCursorTest, TapInsideTheDeadZoneIsAClickAndMovesNothing) {
    MergeGridObjectMergeable* object = Add(A, 1, {1, 1});
    int taps = 0;
    object->onReleaseClick.Subscribe([&] { ++taps; });
    Down({1, 1});
    // About 0.22 units from the press point, which is inside the dead zone. The object is dragged
    // along all the same, so the release has to put it back as well as report the tap.
    DragToPoint(engine::Vector3(1.2f, 0, 1.1f), 3);
    EXPECT_TRUE(cursor->isInClickState());
    EXPECT_NE(object->transform()->localPosition(), engine::Vector3::zero())
        << "the base cursor still moves it";
    UpAt(engine::Vector3(1.2f, 0, 1.1f));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(At({1, 1}), object);
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(MergeGridCursorTest, LeavingTheDeadZoneEndsTheTapEvenWhenComingBack) {
    MergeGridObjectMergeable* object = Add(A, 1, {1, 1});
    int taps = 0;
    object->onReleaseClick.Subscribe([&] { ++taps; });
    Down({1, 1});
    DragTo({2, 1}, 2);
    EXPECT_FALSE(cursor->isInClickState());
    DragTo({1, 1}, 2);
    // The pointer is released exactly where it was pressed. The path in between decides that this
    // is no tap, not the distance at the end.
    Up({1, 1});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(At({1, 1}), object) << "dropped onto its own slot: nothing changes";
}

TEST_F(MergeGridCursorTest, DroppingOntoATwinMergesIntoTheTargetSlot) {
    MergeGridObjectMergeable* held = Add(A, 2, {0, 0});
    MergeGridObjectMergeable* target = Add(A, 2, {4, 4});
    int added = 0;
    // Subscribed after both items were added, so the count covers the merge alone: one arrival for
    // the result and none for the two items it replaces.
    grid->onAddObject.Subscribe([&](MergeGrid*, MergeGridObject*) { ++added; });
    Drag({0, 0}, {4, 4});
    MergeGridObject* result = At({4, 4});
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, target);
    EXPECT_EQ(result->tier(), 3);
    EXPECT_EQ(At({0, 0}), nullptr);
    // The held item has lost its slot link at once, although its object may live on for some
    // frames.
    EXPECT_EQ(held->gridSlot(), nullptr);
    EXPECT_EQ(added, 1);
    // Gives the two merged items time to disappear, leaving the result as the one live object.
    world.Frame(30);
    EXPECT_EQ(world.LiveObjects().size(), 1u);
}

TEST_F(MergeGridCursorTest, DroppingWhereOnlyTheTargetCanMergeLandsTheResultInTheHeldSlot) {
    // Lets the top tier of A become a B when it meets a B of tier 1. Tier 4 is the last of A's
    // five tiers, so the held item has no next tier within its own family.
    world.Family(A)->hasNextFamily = true;
    world.Family(A)->nextFamily = B;
    world.Family(A)->_needSpecificObjectToUpgradeFamily = true;
    world.Family(A)->_specificObjectFamily = B;
    world.Family(A)->_specificObjectTier = 1;
    Add(A, 4, {0, 0});
    Add(B, 1, {2, 0});
    // The result is a B of tier 0 in cell (0, 0), where the held item came from, and the cell it
    // was dropped on is emptied. A merge of two equal items works the other way round.
    Drag({0, 0}, {2, 0});
    ASSERT_NE(At({0, 0}), nullptr);
    EXPECT_EQ(At({0, 0})->family(), B);
    EXPECT_EQ(At({0, 0})->tier(), 0);
    EXPECT_EQ(At({2, 0}), nullptr);
}

TEST_F(MergeGridCursorTest, DroppingOntoAnObjectThatCannotMergeSendsTheHeldObjectBack) {
    MergeGridObjectMergeable* held = Add(A, 2, {0, 0});
    MergeGridObjectMergeable* other = Add(A, 3, {1, 0});
    // Same family but tier 2 against tier 3, so neither can take the other. Both items keep their
    // slots, and the held one is set back to the centre of its own.
    Drag({0, 0}, {1, 0});
    EXPECT_EQ(At({0, 0}), held);
    EXPECT_EQ(At({1, 0}), other);
    EXPECT_EQ(held->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(MergeGridCursorTest, DropOutsideTheBoardOrOnALockedSlotChangesNothing) {
    MergeGridObjectMergeable* held = Add(A, 2, {0, 0});
    grid->GetSlot(1, 0, true)->isLocked = true;
    Drag({0, 0}, {1, 0});
    EXPECT_EQ(At({0, 0}), held);
    // The columns run from 0 to 4, so 7 is a cell the board does not have. The first drop left the
    // item in place, and it is grabbed again from the same cell.
    Drag({0, 0}, {7, 0});
    EXPECT_EQ(At({0, 0}), held);
    EXPECT_TRUE(grid->GetSlot(1, 0, true)->IsEmpty());
}

TEST_F(MergeGridCursorTest, PressOnAnEmptyOrLockedSlotGrabsNothing) {
    MergeGridObjectMergeable* locked = Add(A, 2, {2, 2});
    grid->GetSlot(2, 2, true)->isLocked = true;
    std::vector<MergeGridObject*> clicks, releases;
    cursor->onClick.Subscribe([&](MergeGridObject* o) { clicks.push_back(o); });
    cursor->onRelease.Subscribe([&](MergeGridObject* o) { releases.push_back(o); });
    Drag({1, 1}, {3, 3});
    Drag({2, 2}, {3, 3});
    // This cursor reports a press that grabs nothing as a click with null. The slot-collision
    // cursor raises no click for an empty or locked slot, so a listener shared by both cannot
    // count on the null.
    EXPECT_EQ(clicks, (std::vector<MergeGridObject*>{nullptr, nullptr}));
    EXPECT_EQ(releases, (std::vector<MergeGridObject*>{nullptr, nullptr}));
    EXPECT_EQ(At({2, 2}), locked);
}

TEST_F(MergeGridCursorTest, PressOnABlockingInterfaceLayerGrabsNothing) {
    MergeGridObjectMergeable* object = Add(A, 1, {0, 0});
    world.engine.GetSystem<engine::EventSystem>();
    engine::GameObject* panel = nullptr;
    world.engine.CreateInBatch([&] {
        engine::GameObject* ui = world.engine.CreateGameObject("Canvas");
        ui->AddComponent<engine::Canvas>();
        panel = world.engine.CreateGameObject("Panel", ui);
        panel->AddComponent<engine::Image>();
        // Layer 5 blocks the press, so the first drag reports a click with null. After the switch
        // to layer 0 the same panel still covers the board, but the press goes through to the
        // object.
        panel->SetLayer(5);
    });
    std::vector<MergeGridObject*> clicks;
    cursor->onClick.Subscribe([&](MergeGridObject* o) { clicks.push_back(o); });
    Drag({0, 0}, {2, 0});
    EXPECT_EQ(At({0, 0}), object);
    panel->SetLayer(0);
    Drag({0, 0}, {2, 0});
    EXPECT_EQ(At({2, 0}), object) << "other layers do not block";
    EXPECT_EQ(clicks, (std::vector<MergeGridObject*>{nullptr, object}));
}

TEST_F(MergeGridCursorTest, HoverFollowsTheCellUnderThePointerAndStaysOffTheBoard) {
    Add(A, 1, {0, 0});
    MergeGridObjectMergeable* twin = Add(A, 1, {1, 0});
    MergeGridObjectMergeable* other = Add(A, 3, {2, 0});
    int twinStopped = 0;
    twin->onStoppedBeingHovered.Subscribe([&] { ++twinStopped; });
    Down({0, 0});
    // The scale changes over time, so 30 frames are run to let it settle near 1.35 before it is
    // read.
    DragTo({1, 0}, 30);
    EXPECT_EQ(cursor->currentHoveredObject(), twin);
    EXPECT_TRUE(twin->isHovered());
    EXPECT_NEAR(twin->visualTransform()->localScale().x, 1.35f, 0.01f) << "a merge would happen";
    DragTo({2, 0}, 10);
    // Moving on to another object ends the hover of the first exactly once. The new one is hovered
    // although no merge is possible; just the enlargement is left out.
    EXPECT_EQ(twinStopped, 1);
    EXPECT_FALSE(twin->isHovered());
    EXPECT_EQ(cursor->currentHoveredObject(), other);
    EXPECT_FLOAT_EQ(other->visualTransform()->localScale().x, 1.0f) << "tier 1 cannot merge into tier 3";
    // Row 9 is beyond the board's last row, 4. There is no cell to hover there, and the previous
    // hover stays until the release clears it.
    DragTo({2, 9}, 3);
    EXPECT_EQ(cursor->currentHoveredObject(), other) << "off the board the last one stays hovered";
    Up({2, 9});
    EXPECT_EQ(cursor->currentHoveredObject(), nullptr);
    EXPECT_FALSE(other->isHovered());
}

TEST_F(MergeGridCursorTest, PressAndReleaseInOneFrameIsATap) {
    MergeGridObjectMergeable* object = Add(A, 1, {3, 3});
    int taps = 0;
    object->onReleaseClick.Subscribe([&] { ++taps; });
    // Both events are queued before a frame runs, so press and release arrive together. Two frames
    // follow, and the release may be handled in either of them.
    input().QueuePointerDown(Screen(engine::Vector2Int{3, 3}));
    input().QueuePointerUp(Screen(engine::Vector2Int{3, 3}));
    world.Frame(2);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(cursor->isHoldingObject()) << "the next press can grab again";
    // A release lost in the double event would leave the object held and this drag refused. Moving
    // it to the next cell shows that the cursor is ready again.
    Drag({3, 3}, {4, 3});
    EXPECT_EQ(At({4, 3}), object);
}

TEST_F(MergeGridCursorTest, SecondGrabWhileHoldingIsRefused) {
    MergeGridObjectMergeable* first = Add(A, 1, {0, 0});
    Add(A, 1, {1, 0});
    Down({0, 0});
    input().QueuePointerMove(Screen(engine::Vector2Int{1, 0}));
    world.Frame();
    engine::LogCapture log;
    // The handler is called directly because the pointer is already down. It points at a second
    // object that could be grabbed, so the refusal comes from the object already held.
    cursor->OnClick();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "You are currently holding an object. wtf"));
    EXPECT_EQ(cursor->currentHoldedObject(), first);
}

TEST_F(MergeGridCursorTest, CellsWithoutSlotAreLogged) {
    Add(A, 1, {0, 0});
    // Removes the slot's object but not the cell, so (1, 0) is inside the board and yet has no
    // slot. The frame after it lets the removal take effect.
    world.engine.Destroy(grid->GetSlot(1, 0, true)->gameObject());
    world.Frame();
    engine::LogCapture log;
    Down({1, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGridCursor : slot is null at 1;0"));
    Up({1, 0});
    Down({0, 0});
    // Here the empty place is met while hovering with a held object, which goes through another
    // check than the press and logs its own message.
    DragTo({1, 0}, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeGridCursor : tempSlot is null"));
    Up({1, 0});
    EXPECT_NE(At({0, 0}), nullptr) << "dropped where there is no slot: it goes back";
}

// The world has neither a tagged camera nor a rig. No frame is run before the check, so the
// message must come from the cursor's creation at the end of the batch.
TEST(MergeGridCursorCamera, MissingMainCameraIsLoggedAtCreation) {
    MergeTestWorld world;
    engine::LogCapture log;
    world.engine.CreateInBatch(
        [&] { world.engine.CreateGameObject("Cursor")->AddComponent<MergeGridCursor>(); });
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Your camera must be tagged as MainCamera or your vqCamera referenced in \"Cam\""));
}

TEST(MergeGridCursorCamera, WithoutAMainCameraTheRigsCameraIsUsed) {
    MergeTestWorld world;
    engine::LogCapture log;
    MergeGridCursor* cursor = nullptr;
    engine::Camera* rigCamera = nullptr;
    // The rig is created ahead of the boards' cursors.
    ApplyExecutionOrder(world.engine.executionOrder());
    world.engine.CreateInBatch([&] {
        // An untagged camera: only the rig knows it.
        rigCamera = world.engine.CreateGameObject("Rig Camera")->AddComponent<engine::Camera>();
        // The cursor is created before the rig on purpose. In plain creation order it would look
        // for a camera before the rig has started; the execution order applied above puts the rig
        // first. The rig's camera is assigned inside the batch, so it is set by then.
        cursor = world.engine.CreateGameObject("Cursor")->AddComponent<MergeGridCursor>();
        world.engine.CreateGameObject("Cam")->AddComponent<Cam>()->vqCamera = rigCamera;
    });
    EXPECT_EQ(cursor->mainCamera(), rigCamera);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
