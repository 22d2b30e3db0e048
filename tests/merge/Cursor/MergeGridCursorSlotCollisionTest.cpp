/*
 * Drives the slot-collision cursor with queued pointer events across several boards whose slots
 * are found by rays against their box colliders. A world point is projected to the screen through
 * the rig camera, queued as pointer input and handled in the next frame, so presses, moves and
 * releases reach the cursor through the input system. The main board carries the single cursor and
 * its driver; the other boards add slots for the ray to hit. A derived fixture puts a shelf above
 * the main board to test ray depth, locked slots and the detection layer. The last test checks how
 * a slot takes its collider.
 */
#include "merge/Cursor/MergeGridCursor_SlotCollision.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"
#include "merge/Cursor/GridManagerExample.h"
#include "merge/Grid/MergeGridSlot_Collisionable.h"
#include "merge/Objects/BaseBubble.h"
#include "tests/merge/MergeTestWorld.h"

using namespace Velquin;
using Velquin::test::MergeTestWorld;

namespace {

constexpr MergeFamily A = MergeFamily::Resource;
constexpr MergeFamily B = MergeFamily::Attack;
// Layer given to the slot template. It matters in the detection layer test, where the cursor's
// mask is built as 1 << 8.
constexpr int kSlotLayer = 8;

// A main board of 3 x 3 at the origin and an equipment board of 2 x 1 beyond it, turned a quarter
// about the vertical, both of ray-found slots, seen from above by the rig's (untagged) camera. One
// slot-collision cursor drives both, through the input system.
class SlotCollisionCursorTest : public ::testing::Test {
protected:
    SlotCollisionCursorTest() {
        world.AddFamily(A, 5);
        world.AddFamily(B, 3);
        // The box is 0.95 wide on cells one unit apart, so a slot reaches 0.475 to either side of
        // its centre. The slots of a board leave gaps of 0.05 between them, and a point at x =
        // -1.3 is well clear of the first column.
        slotTemplate = world.MakeTemplate("CollisionSlot", [](engine::GameObject& root) {
            root.AddComponent<MergeGridSlot_Collisionable>();
            root.AddComponent<engine::BoxCollider>()->SetSize({0.95f, 0.1f, 0.95f});
            root.SetLayer(kSlotLayer);
        });
        ApplyExecutionOrder(world.engine.executionOrder());
        world.engine.CreateInBatch([&] {
            engine::GameObject* eye = world.engine.CreateGameObject("Rig Camera");
            camera = eye->AddComponent<engine::Camera>();
            eye->transform()->SetPosition({1, 10, 2.5f});
            eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
            // The camera has no tag, so the cursor can find it only through the rig. The rig is
            // made in a batch of its own before the board that carries the cursor.
            world.engine.CreateGameObject("Cam")->AddComponent<Cam>()->vqCamera = camera;
        });
        main = world.MakeGrid("MainBoard", {3, 3}, "SlotMain", [&](MergeGrid& g) {
            g.SetPrefabGridSlot(slotTemplate);
            cursor = g.gameObject()->AddComponent<MergeGridCursor_SlotCollision>();
            g.gameObject()->AddComponent<GridManagerExample>();
        });
        equipment = world.MakeGrid("EquipmentBoard", {2, 1}, "SlotEquipment", [&](MergeGrid& g) {
            g.SetPrefabGridSlot(slotTemplate);
            g.transform()->SetPosition({0, 0, 5});
            // The turn is put on the slot parent and not on the board, so the slots face a quarter
            // away from those of the main board. The rotation test depends on these 90 degrees.
            g.gridParent()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        });
        // Puts the pointer over the middle cell and runs a frame, so a test starts with a known
        // pointer position.
        input().QueuePointerMove(ScreenAt({1, 0, 1}));
        world.Frame();
    }

    engine::Input& input() { return world.engine.GetSystem<engine::Input>(); }
    // Drops the depth of the projected point, since pointer input is two-dimensional. The result
    // depends on where the camera is at the time of the call, so the camera must be moved before a
    // point is converted.
    engine::Vector2 ScreenAt(engine::Vector3 p) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    static engine::Vector3 At(MergeGridSlot* slot) { return slot->transform()->position(); }
    MergeGridSlot* Main(int x, int y) const { return main->GetSlot(x, y, true); }
    MergeGridSlot* Equip(int x) const { return equipment->GetSlot(x, 0, true); }
    MergeGridObject* Add(MergeGrid* grid, MergeFamily family, int tier, int x, int y) {
        return grid->Add(family, tier, x, y);
    }
    // The bubble is made from the data of family A at tier 1 and then put into a slot. Tier 1 is
    // used so that an ordinary item of the same family and tier can serve as its twin.
    BaseBubble* AddBubble(int x, int y) {
        auto* bubble = dynamic_cast<BaseBubble*>(SO_MergeDatas::CreateBubbleObject(world.engine, A, 1));
        main->Add(bubble, Main(x, y));
        return bubble;
    }

    void DownAt(engine::Vector3 p) {
        input().QueuePointerDown(ScreenAt(p));
        world.Frame();
    }
    // Queues the same point again before every frame. The held item moves and turns a step per
    // frame, so the number of frames sets how far it gets and how often onHold can fire.
    void MoveTo(engine::Vector3 p, int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            input().QueuePointerMove(ScreenAt(p));
            world.Frame();
        }
    }
    void UpAt(engine::Vector3 p) {
        input().QueuePointerUp(ScreenAt(p));
        world.Frame();
    }
    void Drag(MergeGridSlot* from, MergeGridSlot* to) { Drag(At(from), At(to)); }
    // With the default six moves a drag takes eight frames: one for the press, six for the moves
    // and one for the release.
    void Drag(engine::Vector3 from, engine::Vector3 to) {
        DownAt(from);
        MoveTo(to);
        UpAt(to);
    }
    // The stored key is the board's save key followed by 1, for example SlotMain1. A board that
    // has not saved yet gives an empty string.
    std::string Saved(const std::string& key) {
        return world.engine.GetSystem<engine::PersistentStore>().store().GetString(key + "1", "");
    }

    MergeTestWorld world;
    MergeTemplate slotTemplate;
    engine::Camera* camera = nullptr;
    MergeGrid* main = nullptr;
    MergeGrid* equipment = nullptr;
    MergeGridCursor_SlotCollision* cursor = nullptr;
};

// Exact text of one saved cell, with family A stored as 4. The spelling famillyType is part of the
// format, and the comparison fails if it is altered here alone.
constexpr const char* kTier1OfA = R"({"isEmpty":false,"objectSave":{"tier":1,"famillyType":4}})";
// An empty cell still writes an objectSave, with zeros in it, so isEmpty is what tells it from a
// real tier 0 item.
constexpr const char* kEmptyCell = R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}})";

TEST_F(SlotCollisionCursorTest, DraggingOntoAnEmptySlotOfTheOtherBoardMovesTheItemAndBothBoardsSave) {
    MergeGridObject* item = Add(main, A, 1, 0, 0);
    world.Frame();
    int grabs = 0, holds = 0, taps = 0;
    item->onGrab.Subscribe([&] { ++grabs; });
    item->onHold.Subscribe([&] { ++holds; });
    item->onReleaseClick.Subscribe([&] { ++taps; });
    std::vector<MergeGridObject*> clicks;
    cursor->onClick.Subscribe([&](MergeGridObject* o) { clicks.push_back(o); });
    Drag(Main(0, 0), Equip(1));
    EXPECT_EQ(Equip(1)->gridObject(), item);
    EXPECT_TRUE(Main(0, 0)->IsEmpty());
    EXPECT_EQ(item->gridSlot(), Equip(1));
    EXPECT_EQ(cursor->currentMergeGrid.get(), main) << "the grid of the grabbed item";
    EXPECT_EQ(clicks, std::vector<MergeGridObject*>{item});
    // One press gives one grab, the six move frames give six holds, and the release adds no hold.
    // The tap count stays at 0 because the drag left the dead zone.
    EXPECT_EQ((std::vector<int>{grabs, holds, taps}), (std::vector<int>{1, 6, 0}));
    EXPECT_EQ(item->transform()->position(), At(Equip(1))) << "snapped onto the new slot";
    // The 2 x 1 board is saved as one list of two cells running along x. The empty slot 0 comes
    // first and the item in slot 1 second.
    EXPECT_EQ(Saved("SlotEquipment"), std::string(R"({"matrixSave":{"listArrays":[{"listCells":[)") +
                                          kEmptyCell + "," + kTier1OfA + R"(],"Count":2}],"Count":1}})");
    EXPECT_EQ(Saved("SlotMain").find(kTier1OfA), std::string::npos) << "the main board saved its loss";
    // And back to the main board.
    Drag(Equip(1), Main(2, 2));
    EXPECT_EQ(Main(2, 2)->gridObject(), item);
    EXPECT_NE(Saved("SlotMain").find(kTier1OfA), std::string::npos);
    EXPECT_EQ(Saved("SlotEquipment").find(kTier1OfA), std::string::npos);
}

TEST_F(SlotCollisionCursorTest, MergesAcrossBoardsLandInTheReceiversSlot) {
    // held -> target: Yes lands in the target's slot, on whichever board; No_ButYourTargetCan lands
    // in the held item's slot.
    world.Family(A)->hasNextFamily = true;
    world.Family(A)->nextFamily = B;
    world.Family(A)->_needSpecificObjectToUpgradeFamily = true;
    world.Family(A)->_specificObjectFamily = B;
    world.Family(A)->_specificObjectTier = 1;
    Add(main, A, 2, 0, 0);
    Add(equipment, A, 2, 0, 0);
    Drag(Main(0, 0), Equip(0));
    ASSERT_NE(Equip(0)->gridObject(), nullptr);
    EXPECT_EQ(Equip(0)->gridObject()->tier(), 3);
    EXPECT_TRUE(Main(0, 0)->IsEmpty());

    // The top-tier A is the held item and B the target. The result replaces the held item in
    // Main(1, 1), and the target's slot on the other board is emptied.
    Add(main, A, 4, 1, 1);
    Add(equipment, B, 1, 1, 0);
    Drag(Main(1, 1), Equip(1));
    ASSERT_NE(Main(1, 1)->gridObject(), nullptr);
    EXPECT_EQ(Main(1, 1)->gridObject()->family(), B);
    EXPECT_EQ(Main(1, 1)->gridObject()->tier(), 0);
    EXPECT_TRUE(Equip(1)->IsEmpty());
    // The merged items may outlive the merge for some frames. Once they are gone, the four items
    // added have become two results.
    world.Frame(30);
    EXPECT_EQ(world.LiveObjects().size(), 2u);
}

TEST_F(SlotCollisionCursorTest, AnItemThatCannotMergeGoesBackAndALockedSlotTakesNothing) {
    MergeGridObject* held = Add(main, A, 2, 0, 0);
    MergeGridObject* other = Add(equipment, A, 3, 0, 0);
    Equip(1)->isLocked = true;
    // Three drops that must fail for different reasons: tier 2 meets tier 3 and cannot merge, the
    // next slot is locked, and the last point lies over no slot. The item must be home after one
    // drag for the next to pick it up there.
    Drag(Main(0, 0), Equip(0));
    Drag(Main(0, 0), Equip(1));
    Drag(At(Main(0, 0)), {-1.3f, 0, 0});
    EXPECT_EQ(Main(0, 0)->gridObject(), held);
    EXPECT_EQ(Equip(0)->gridObject(), other);
    EXPECT_TRUE(Equip(1)->IsEmpty());
    EXPECT_EQ(held->transform()->position(), At(Main(0, 0)));
}

TEST_F(SlotCollisionCursorTest, ABubbleIsTappedOrMergedButNeverMovedToAnEmptySlot) {
    BaseBubble* bubble = AddBubble(0, 0);
    int taps = 0;
    bubble->onReleaseClick.Subscribe([&] { ++taps; });
    // Covers a neighbouring slot, a distant one and one on the other board. The bubble must return
    // after every pass, because the next drag starts again from Main(0, 0).
    for (MergeGridSlot* empty : {Main(1, 0), Main(2, 2), Equip(0)}) {
        Drag(Main(0, 0), empty);
        EXPECT_EQ(Main(0, 0)->gridObject(), bubble);
        EXPECT_TRUE(empty->IsEmpty());
        EXPECT_EQ(bubble->transform()->position(), At(Main(0, 0)));
    }
    MergeGridObject* twin = Add(main, A, 1, 1, 1);
    Drag(Main(0, 0), Main(1, 1));
    EXPECT_EQ(Main(1, 1)->gridObject(), twin) << "a bubble is no mergeable item";
    EXPECT_EQ(Main(0, 0)->gridObject(), bubble);
    // The drags so far all left the dead zone, so none counted as a tap. Pressing and releasing in
    // place, as below, does.
    EXPECT_EQ(taps, 0);
    engine::LogCapture log;
    DownAt(At(Main(0, 0)));
    UpAt(At(Main(0, 0)));
    EXPECT_EQ(taps, 1);
}

TEST_F(SlotCollisionCursorTest, InsideTheDeadZoneTheItemStaysStillAndTheReleaseIsATap) {
    MergeGridObject* item = Add(main, A, 1, 1, 1);
    int taps = 0, holds = 0;
    item->onReleaseClick.Subscribe([&] { ++taps; });
    item->onHold.Subscribe([&] { ++holds; });
    const engine::Vector3 home = item->transform()->position();
    DownAt({1, 0, 1});
    // An offset of 0.2 and 0.1 is about 0.22 units and stays in the dead zone, while the move by a
    // whole cell further down leaves it.
    MoveTo({1.2f, 0, 1.1f}, 3);
    EXPECT_EQ(item->transform()->position(), home) << "unlike the base cursor";
    EXPECT_EQ(holds, 0);
    EXPECT_TRUE(cursor->isInClickState());
    UpAt({1.2f, 0, 1.1f});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Main(1, 1)->gridObject(), item);
    // Past the dead zone and back is a drag, dropped on its own slot: nothing changes.
    DownAt({1, 0, 1});
    MoveTo({2, 0, 1}, 2);
    // Leaving the dead zone ends the click state for the rest of the hold. Coming back to the
    // starting point does not restore it, which is why the tap count remains 1.
    EXPECT_FALSE(cursor->isInClickState());
    MoveTo({1, 0, 1}, 2);
    UpAt({1, 0, 1});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Main(1, 1)->gridObject(), item);
}

TEST_F(SlotCollisionCursorTest, OnlyAPressOnTheInterfaceIsReportedWithoutAnItem) {
    MergeGridObject* locked = Add(main, A, 1, 2, 2);
    Main(2, 2)->isLocked = true;
    std::vector<MergeGridObject*> clicks, releases;
    cursor->onClick.Subscribe([&](MergeGridObject* o) { clicks.push_back(o); });
    cursor->onRelease.Subscribe([&](MergeGridObject* o) { releases.push_back(o); });
    // These three presses find nothing to grab. They raise no onClick, yet the release is still
    // reported with null, so listeners of onRelease must accept null.
    Drag(engine::Vector3(-1.3f, 0, 0), At(Main(1, 1)));  // no slot there
    Drag(Main(0, 1), Main(1, 1));                        // an empty slot
    Drag(Main(2, 2), Main(1, 1));                        // a locked one
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(releases, (std::vector<MergeGridObject*>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(Main(2, 2)->gridObject(), locked);

    MergeGridObject* item = Add(main, A, 1, 0, 0);
    world.engine.GetSystem<engine::EventSystem>();
    world.engine.CreateInBatch([&] {
        engine::GameObject* ui = world.engine.CreateGameObject("Canvas");
        ui->AddComponent<engine::Canvas>();
        engine::GameObject* panel = world.engine.CreateGameObject("Panel", ui);
        panel->AddComponent<engine::Image>();
        // An image on layer 5 lies over the board, and a press on it counts as a press on the
        // interface. The click is then reported with null and the item below is not grabbed.
        panel->SetLayer(5);
    });
    Drag(Main(0, 0), Main(1, 0));
    EXPECT_EQ(clicks, std::vector<MergeGridObject*>{nullptr});
    EXPECT_EQ(Main(0, 0)->gridObject(), item);
}

TEST_F(SlotCollisionCursorTest, TheHeldItemTurnsTowardTheHoveredSlotAndSnapsBackOnRelease) {
    MergeGridObject* item = Add(main, A, 1, 0, 0);
    const engine::Quaternion mainTurn = Main(0, 0)->transform()->rotation();
    const engine::Quaternion equipTurn = Equip(0)->transform()->rotation();
    ASSERT_NEAR(engine::Quaternion::Angle(mainTurn, equipTurn), 90.0f, 0.01f);
    DownAt(At(Main(0, 0)));
    MoveTo(At(Equip(0)), 1);
    // At 60 frames per second, 450 degrees per second is 7.5 degrees in the first frame over the
    // turned slot.
    EXPECT_NEAR(engine::Quaternion::Angle(item->transform()->rotation(), mainTurn), 450.0f / 60.0f, 0.05f)
        << "450 degrees per second";
    // The whole quarter takes 90 / 7.5 = 12 frames. With the frame before this makes 13, so the
    // turn is complete and must not overshoot.
    MoveTo(At(Equip(0)), 12);
    EXPECT_NEAR(engine::Quaternion::Angle(item->transform()->rotation(), equipTurn), 0.0f, 0.05f);
    MoveTo({-1.3f, 0, 0}, 3);  // over no slot: back toward its own slot
    // Three frames back toward the item's own slot are 22.5 of the 90 degrees. The remaining 67.5
    // are not turned step by step: the release sets them at once.
    EXPECT_NEAR(engine::Quaternion::Angle(item->transform()->rotation(), equipTurn), 3 * 7.5f, 0.05f);
    UpAt({-1.3f, 0, 0});
    EXPECT_EQ(item->transform()->rotation(), mainTurn);
    EXPECT_EQ(Main(0, 0)->gridObject(), item);
}

TEST_F(SlotCollisionCursorTest, AReleasedItemWithoutSlotCannotBeTurnedBack) {
    MergeGridObject* item = Add(main, A, 1, 0, 0);
    DownAt(At(Main(0, 0)));
    MoveTo(At(Main(2, 0)), 2);
    // Cuts the item from its slot while the cursor still holds it. The release over no slot then
    // has no slot to turn the item back to.
    Main(0, 0)->UnsetGridObject(false);
    engine::LogCapture log;
    UpAt({-1.3f, 0, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cant rotate, the object isn't linked to a GridSlot"));
    // The error must not leave the cursor stuck: the item is let go even though it has no slot, so
    // a later press can grab again.
    EXPECT_FALSE(cursor->isHoldingObject());
    EXPECT_EQ(item->gridSlot(), nullptr);
}

TEST_F(SlotCollisionCursorTest, AskingForOutOfGridWarnsAndAnswersTrue) {
    engine::LogCapture log;
    // The fixture left the pointer over the middle cell, so true does not mean that the pointer is
    // outside. This cursor gives no usable answer here, and callers must not branch on it.
    EXPECT_TRUE(cursor->IsCursorOutOfGrid());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "MainBoard : This Cursor doesnt handle the \"OutOfGrid\" thing"));
}

// A one-slot shelf 3 units above cell (1, 1) of the main board: a ray down through that cell meets
// the shelf's slot first.
class SlotCollisionDepthTest : public SlotCollisionCursorTest {
protected:
    SlotCollisionDepthTest() {
        // Moves the camera right over the cell, so the ray to (1, 0, 1) runs straight down through
        // both slots. The base constructor has already built the camera, the template and the main
        // board.
        camera->transform()->SetPosition({1, 10, 1});
        shelf = world.MakeGrid("Shelf", {1, 1}, "SlotShelf", [&](MergeGrid& g) {
            g.SetPrefabGridSlot(slotTemplate);
            g.transform()->SetPosition({1, 3, 1});
        });
        world.Frame();
    }
    MergeGridSlot* Shelf() const { return shelf->GetSlot(0, 0, true); }
    MergeGrid* shelf = nullptr;
};

TEST_F(SlotCollisionDepthTest, TheNearerSlotWinsAndALockedOneInFrontIsSkippedOnPressAndRelease) {
    MergeGridObject* upper = Add(shelf, A, 1, 0, 0);
    MergeGridObject* lower = Add(main, A, 2, 1, 1);
    input().QueuePointerMove(ScreenAt({1, 0, 1}));
    world.Frame();
    // TryGetSlot(false) passes over locked slots, while TryGetSlot(true) also returns them. Before
    // the lock the shelf is the answer because its slot is met first.
    EXPECT_EQ(cursor->TryGetSlot(false), Shelf());
    DownAt({1, 0, 1});
    EXPECT_EQ(cursor->currentHoldedObject(), upper);
    UpAt({1, 0, 1});

    Shelf()->isLocked = true;
    EXPECT_EQ(cursor->TryGetSlot(false), Main(1, 1));
    EXPECT_EQ(cursor->TryGetSlot(true), Shelf());
    // The other end of the drag is free of the shelf: the ray to (0, 0, 0) passes height 3 at x =
    // 0.3, outside the shelf's slot, which starts at 0.525.
    Drag(At(Main(1, 1)), At(Main(0, 0)));
    EXPECT_EQ(Main(0, 0)->gridObject(), lower) << "the lower item was grabbed through the locked shelf";
    Drag(At(Main(0, 0)), At(Main(1, 1)));
    EXPECT_EQ(Main(1, 1)->gridObject(), lower) << "and dropped through it";
    EXPECT_EQ(Shelf()->gridObject(), upper);
}

TEST_F(SlotCollisionDepthTest, WhileHoveringALockedSlotTheItemFollowsAndTurnsWithoutOnHold) {
    MergeGridObject* item = Add(equipment, A, 1, 0, 0);
    Shelf()->isLocked = true;
    int holds = 0;
    item->onHold.Subscribe([&] { ++holds; });
    DownAt(At(Equip(0)));
    // The main board's colliders end at z = 2.475, so the pointer is over the gap between the
    // boards. onHold still fires here, once per frame.
    MoveTo({1, 0, 3}, 2);  // over no slot
    ASSERT_EQ(holds, 2);
    EXPECT_EQ(cursor->previousHoveredGrid(), equipment);
    // The item is a quarter turn away from the shelf and needs 12 frames at 7.5 degrees each. 14
    // frames leave it fully turned and settled at its place.
    MoveTo({1, 0, 1}, 14);
    EXPECT_EQ(holds, 2) << "no onHold over the locked shelf";
    EXPECT_EQ(cursor->previousHoveredGrid(), equipment) << "left as it was";
    // The locked shelf gives the plane: the item is held above the shelf, not above the board.
    EXPECT_EQ(item->transform()->position(), engine::Vector3(1, 3 + 1, 1));
    EXPECT_EQ(item->transform()->rotation(), Shelf()->transform()->rotation()) << "turned to the shelf";
    // The release skips the locked shelf and finds the empty slot under it.
    UpAt({1, 0, 1});
    EXPECT_EQ(Main(1, 1)->gridObject(), item);
    EXPECT_TRUE(Equip(0)->IsEmpty());
}

TEST_F(SlotCollisionDepthTest, WithADetectionLayerOneShortRayFindsOnlySlotsOfThoseLayers) {
    // The field is a bit mask, here 1 << 8 = 256. A value other than zero switches the search to a
    // single ray of limited length against those layers.
    cursor->layerSlotDetection = 1 << kSlotLayer;
    input().QueuePointerMove(ScreenAt({1, 0, 1}));
    world.Frame();
    EXPECT_EQ(cursor->TryGetSlot(false), Shelf());
    Shelf()->isLocked = true;
    EXPECT_EQ(cursor->TryGetSlot(false), nullptr) << "one ray: a locked first hit gives nothing";
    EXPECT_EQ(cursor->TryGetSlot(true), Shelf());
    // The shelf is still locked and in front, but its layer is no longer in the mask. The ray
    // therefore does not stop at it and reaches the main board.
    Shelf()->gameObject()->SetLayer(0);
    EXPECT_EQ(cursor->TryGetSlot(false), Main(1, 1)) << "the shelf is on another layer now";

    // 39 and 41 units below the camera.
    const struct {
        // Height of the main board. With the camera at 49, a board at 10 is 39 units away and
        // found, and one at 8 is 41 away and missed, which places the reach of the short ray
        // between the two.
        float height;
        bool found;
    } cases[] = {{49.0f - 39.0f, true}, {49.0f - 41.0f, false}};
    camera->transform()->SetPosition({1, 49, 1});
    for (const auto& c : cases) {
        main->transform()->SetPosition({0, c.height, 0});
        // The board was moved by its transform, so its colliders are brought up to date in the
        // physics world before rays are cast against them.
        world.engine.GetSystem<engine::PhysicsWorld>().SyncTransforms();
        input().QueuePointerMove(ScreenAt({1, c.height, 1}));
        world.Frame();
        EXPECT_EQ(cursor->TryGetSlot(false) == Main(1, 1), c.found) << c.height;
    }
    // The board still stands at height 8, where the short ray failed. A mask of zero goes back to
    // the long ray.
    cursor->layerSlotDetection = 0;
    EXPECT_EQ(cursor->TryGetSlot(false), Main(1, 1)) << "the long ray reaches it";
}

// Needs no board or cursor, as the slots look for their collider when they are created. The box
// starts disabled, so finding it enabled afterwards shows that the slot switched it on.
TEST(SlotCollisionCursorSlot, ASlotTakesAndEnablesItsColliderAndWarnsWithoutOne) {
    MergeTestWorld world;
    MergeGridSlot_Collisionable* withCollider = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::LogCapture log;
    world.engine.CreateInBatch([&] {
        engine::GameObject* node = world.engine.CreateGameObject("Hand");
        box = node->AddComponent<engine::BoxCollider>();
        box->SetEnabled(false);
        withCollider = node->AddComponent<MergeGridSlot_Collisionable>();
        world.engine.CreateGameObject("Bare")->AddComponent<MergeGridSlot_Collisionable>();
    });
    EXPECT_EQ(withCollider->collider(), box);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Bare : no collider on this slot"));
}

}  // namespace
