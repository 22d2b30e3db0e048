/*
 * Feeds queued pointer events to a joystick widget frame by frame and checks the input it reports
 * and where its handle sits. The input is the pointer's offset from the background's centre
 * divided by half the background's size, here 100 units, then shaped by the axis option, the dead
 * zone and a cap on its length. Snapping is applied when the values are read. An event takes
 * effect in the next frame, so each queued event is followed by one before anything is checked.
 * The last test builds joysticks from a JSON template in an engine of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../../support/TempDirectory.h"
#include "UiFixture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// A background of 200 x 200 layout units centred at (300, 400) with a centred 80-unit handle. The
// canvas runs at the reference size, so one unit is one pixel unless a test scales it.
struct JoystickTest : UiFixture {
    // Members initialise in the order they are declared, and MakeHandle uses backgroundObject and
    // joystick, so handle has to stay below both. The corner (200, 300) plus half of 200 gives the
    // centre (300, 400).
    GameObject* backgroundObject = Place("Joystick", nullptr, 200, 300, 200, 200);
    Image* picture = backgroundObject->AddComponent<Image>();
    Joystick* joystick = backgroundObject->AddComponent<Joystick>();
    RectLayout* handle = MakeHandle();
    const Vector2 centre{300, 400};

    RectLayout* MakeHandle() {
        GameObject* h = engine.CreateGameObject("Handle", backgroundObject);
        RectLayout* layout = h->AddComponent<RectLayout>();
        layout->sizeDelta = {80, 80};
        // Keeps the handle's picture from taking the press that is meant for the background
        // beneath it.
        h->AddComponent<Image>()->raycastTarget = false;
        joystick->handle = layout;
        return layout;
    }
    // Presses at `from` and drags to `to` (pixels from the centre); the pointer stays down.
    void Hold(Vector2 from, Vector2 to) {
        // Press and move get a frame each, so the joystick sees a press at one point followed by a
        // drag to another.
        input.QueuePointerDown(centre + from);
        Frame();
        input.QueuePointerMove(centre + to);
        Frame();
    }
    void Release() {
        input.QueuePointerUp(input.pointerPosition());
        Frame();
    }
};

// Horizontal and Vertical include snapping; a test that wants the raw value reads input() instead.
void ExpectInput(const Joystick& j, Vector2 expected) {
    EXPECT_NEAR(j.Horizontal(), expected.x, 1e-5f);
    EXPECT_NEAR(j.Vertical(), expected.y, 1e-5f);
}

}  // namespace

TEST_F(JoystickTest, PressAndDragGiveTheOffsetOverTheHalfSizeAndReleaseCentres) {
    // A press steers at once, without a drag: (50, -25) / 100 gives (0.5, -0.25). At the default
    // range the handle sits right under the pointer.
    input.QueuePointerDown(centre + Vector2(50, -25));
    Frame();
    ExpectInput(*joystick, {0.5f, -0.25f});
    EXPECT_EQ(handle->anchoredPosition, Vector2(50, -25));
    input.QueuePointerMove(centre + Vector2(-20, 80));
    Frame();
    ExpectInput(*joystick, {-0.2f, 0.8f});
    // Holding still keeps the last input.
    Frame();
    ExpectInput(*joystick, {-0.2f, 0.8f});
    Release();
    ExpectInput(*joystick, {0, 0});
    EXPECT_EQ(handle->anchoredPosition, Vector2::zero());
}

TEST_F(JoystickTest, ADragOutsideTheBackgroundStillSteersAndIsNormalised) {
    // The offset is (3, 4) half sizes, of length 5, and is scaled back to (0.6, 0.8). The handle
    // therefore stops on the edge at (60, 80) instead of following the pointer out.
    Hold({10, 0}, {300, 400});
    ExpectInput(*joystick, {0.6f, 0.8f});
    EXPECT_NEAR(joystick->Direction().magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(handle->anchoredPosition.x, 60.0f, 1e-3f);
    EXPECT_NEAR(handle->anchoredPosition.y, 80.0f, 1e-3f);
}

TEST_F(JoystickTest, AxisOptionsAndDeadZoneShapeTheInput) {
    struct Case {
        const char* name;
        AxisOptions axes;
        float deadZone;
        Vector2 pointer;  // pixels from the centre
        Vector2 expected;
    };
    // An axis is dropped first, then the dead zone tests the length, then lengths above 1 are cut
    // to 1. (30, 40) has length 0.5 and is dead at 0.5, while (30, 41) has about 0.508 and passes
    // unchanged. Horizontal turns (30, 90) into 0.3, which is dead too. Vertical turns (500, -250)
    // into -2.5 and then -1; normalising before the drop would give about -0.45.
    const Case cases[] = {
        {"both axes pass unscaled", AxisOptions::Both, 0.0f, {30, 40}, {0.3f, 0.4f}},
        {"horizontal drops y", AxisOptions::Horizontal, 0.0f, {30, 40}, {0.3f, 0}},
        {"vertical drops x", AxisOptions::Vertical, 0.0f, {30, 40}, {0, 0.4f}},
        {"inside the dead zone", AxisOptions::Both, 0.5f, {30, 39}, {0, 0}},
        {"exactly on the dead zone is still dead", AxisOptions::Both, 0.5f, {30, 40}, {0, 0}},
        {"past the dead zone passes unscaled", AxisOptions::Both, 0.5f, {30, 41}, {0.3f, 0.41f}},
        {"the dead zone applies after dropping an axis", AxisOptions::Horizontal, 0.5f, {30, 90}, {0, 0}},
        {"one axis is normalised on its own", AxisOptions::Vertical, 0.0f, {500, -250}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joystick->axisOptions = c.axes;
        joystick->SetDeadZone(c.deadZone);
        Hold({0, 0}, c.pointer);
        ExpectInput(*joystick, c.expected);
        Release();
    }
}

TEST_F(JoystickTest, SnappingTurnsEachAxisIntoASignByTheAngleFromUp) {
    joystick->snapX = joystick->snapY = true;
    struct Case {
        float degreesFromUp;  // clockwise, towards +x
        Vector2 expected;
    };
    // Boundaries belong to the diagonal sectors: 22.5 snaps x, 67.5 keeps y.
    const Case cases[] = {
        {0, {0, 1}},       {22.4f, {0, 1}}, {22.6f, {1, 1}},  {45, {1, 1}},      {67.4f, {1, 1}},
        {67.6f, {1, 0}},   {90, {1, 0}},    {112.4f, {1, 0}}, {112.6f, {1, -1}}, {157.4f, {1, -1}},
        {157.6f, {0, -1}}, {180, {0, -1}},  {-45, {-1, 1}},   {-90, {-1, 0}},    {-135, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesFromUp);
        const float r = c.degreesFromUp * 3.14159265f / 180.0f;
        // Sine gives x and cosine gives y because the angle is measured from up, clockwise. At 90
        // degrees the cosine comes out tiny but not zero, and y must still read 0: the sector
        // decides, not the sign alone.
        Hold({0, 0}, Vector2(std::sin(r), std::cos(r)) * 60.0f);
        EXPECT_EQ(joystick->Horizontal(), c.expected.x);
        EXPECT_EQ(joystick->Vertical(), c.expected.y);
        Release();
    }
}

TEST_F(JoystickTest, SnappingWithOneAxisIsTheSignAndZeroStaysZero) {
    joystick->snapX = joystick->snapY = true;
    joystick->axisOptions = AxisOptions::Horizontal;
    // With one axis the sectors do not apply. This pointer is about 3 degrees from up, which would
    // give x = 0 with both axes, but here -0.05 becomes -1.
    Hold({0, 0}, {-5, 90});
    EXPECT_EQ(joystick->Horizontal(), -1.0f);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
    Release();
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    // Snapping reads the input; the raw input keeps the unsnapped value.
    joystick->axisOptions = AxisOptions::Both;
    // About 79 degrees from up, past 67.5, so y snaps to 0 while the raw x stays 0.5.
    Hold({0, 0}, {50, 10});
    EXPECT_EQ(joystick->Direction(), Vector2(1, 0));
    EXPECT_NEAR(joystick->input().x, 0.5f, 1e-5f);
}

TEST_F(JoystickTest, HandleRangeMovesOnlyThePicture) {
    joystick->SetHandleRange(0.5f);
    // The handle moves 0.8 * 100 * 0.5 = 40 units, while the reported input stays 0.8.
    Hold({0, 0}, {80, 0});
    ExpectInput(*joystick, {0.8f, 0});
    EXPECT_NEAR(handle->anchoredPosition.x, 40.0f, 1e-4f);
    // A negative range is stored as its absolute value, and a NaN is ignored, leaving the 2 set
    // before.
    joystick->SetHandleRange(-2.0f);
    EXPECT_EQ(joystick->handleRange(), 2.0f);
    joystick->SetHandleRange(std::nanf(""));
    EXPECT_EQ(joystick->handleRange(), 2.0f);
    joystick->SetDeadZone(-0.25f);
    EXPECT_EQ(joystick->deadZone(), 0.25f);
}

TEST_F(JoystickTest, TheCanvasScaleFactorTurnsPixelsIntoLayoutUnits) {
    // Twice the pixels per unit: the 200-unit background is 400 pixels wide around (600, 800).
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.0f;
    // The offset of (100, -50) pixels is measured against a half size of 200 pixels.
    input.QueuePointerDown({600 + 100, 800 - 50});
    Frame();
    ExpectInput(*joystick, {0.5f, -0.25f});
    // The handle moves in layout units: half the pixel offset.
    EXPECT_EQ(handle->anchoredPosition, Vector2(50, -25));
}

TEST_F(JoystickTest, ResetCentresWhileHeldAndTheNextDragSteersAgain) {
    Hold({0, 0}, {50, 50});
    joystick->Reset();
    ExpectInput(*joystick, {0, 0});
    EXPECT_EQ(handle->anchoredPosition, Vector2::zero());
    // The pointer is still down but has not moved; a frame alone must not bring the old offset
    // back.
    Frame();
    ExpectInput(*joystick, {0, 0});
    input.QueuePointerMove(centre + Vector2(-40, 0));
    Frame();
    ExpectInput(*joystick, {-0.4f, 0});
}

TEST_F(JoystickTest, APressOutsideOrOnAnotherWidgetDoesNothing) {
    // The press lands 150 pixels out, beyond the half size of 100. Dragging inside afterwards must
    // not steer, because the drag did not begin on the joystick.
    Hold({150, 0}, {20, 20});
    ExpectInput(*joystick, {0, 0});
    Release();
    joystick->interactable = false;
    Hold({10, 10}, {20, 20});
    ExpectInput(*joystick, {0, 0});
}

TEST_F(JoystickTest, HidingTheJoystickWhileHeldDropsTheInput) {
    Hold({0, 0}, {50, 0});
    // The input drops at once, with no frame in between, and stays at zero when the object returns
    // with the pointer still down.
    backgroundObject->SetActive(false);
    ExpectInput(*joystick, {0, 0});
    backgroundObject->SetActive(true);
    Frame();
    ExpectInput(*joystick, {0, 0});
}

TEST_F(JoystickTest, ASeparateBackgroundIsWhereTheInputIsMeasured) {
    // The joystick covers the lower screen; the input is measured on its background ring.
    GameObject* zone = Place("Zone", nullptr, 0, 0, 1248, 1000);
    zone->AddComponent<Image>();
    Joystick* onZone = zone->AddComponent<Joystick>();
    GameObject* ring = Place("Ring", zone, 500, 500, 100, 100);
    onZone->background = ring->GetComponent<RectLayout>();
    // The ring spans 500 to 600, so its centre is 550 and its half size 50, and 25 / 50 gives 0.5.
    // Measured on the zone, whose centre is x = 624, the same press would steer left. No handle is
    // set here, and the input works without one.
    input.QueuePointerDown({550 + 25, 550});
    Frame();
    ExpectInput(*onZone, {0.5f, 0});
}

TEST(JoystickDocument, AJoystickIsAuthoredWithItsFields) {
    test::TempDirectory root;
    std::filesystem::create_directories(root.Path() / "UI");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store loads it. The "handle" field names the id of a component, not the child
    // object called "Handle".
    std::ofstream(root.Path() / "UI" / "Stick.json") << R"({
      "name": "Stick",
      "components": [{"type": "RectLayout", "fields": {"sizeDelta": [300, 300]}},
                     {"type": "Image", "fields": {"sprite": "UI/JoystickBackground"}},
                     {"type": "Joystick", "fields": {"handle": "handle", "handleRange": 0.8, "deadZone": 0.1,
                       "axisOptions": "Horizontal", "snapX": true, "snapY": false}}],
      "children": [{"name": "Handle", "components": [{"type": "RectLayout", "id": "handle"}]},
                   {"name": "Backwards", "components": [{"type": "Joystick", "fields": {"handleRange": -2, "deadZone": -0.3}}]}]})";
    Engine engine;
    auto& store = engine.GetSystem<ResourceStore>();
    // The asset name below is relative to this root and has no file extension.
    store.SetContentRoot(root.Path());
    auto stick = store.Load<TemplateAsset>("UI/Stick");
    ASSERT_NE(stick, nullptr);
    GameObject* made = stick->Instantiate();
    auto* joystick = made->GetComponent<Joystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_FLOAT_EQ(joystick->handleRange(), 0.8f);
    EXPECT_FLOAT_EQ(joystick->deadZone(), 0.1f);
    EXPECT_EQ(joystick->axisOptions, AxisOptions::Horizontal);
    EXPECT_TRUE(joystick->snapX);
    EXPECT_FALSE(joystick->snapY);
    // The reference must lead to the child made by this Instantiate call, hence the comparison of
    // pointers.
    EXPECT_EQ(joystick->handle.get(),
              made->transform()->Find("Handle")->gameObject()->GetComponent<RectLayout>());
    // Authored negative sizes count as positive, as the setters take them.
    auto* backwards = made->transform()->Find("Backwards")->gameObject()->GetComponent<Joystick>();
    EXPECT_EQ(backwards->handleRange(), 2.0f);
    EXPECT_FLOAT_EQ(backwards->deadZone(), 0.3f);
}
