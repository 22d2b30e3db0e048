/*
 * Drives buttons, sliders and a toggle with queued pointer events and checks the callbacks, values
 * and selection states that result. Input is queued first, then Frame lets the event system find
 * the widget under the pointer and pass the press, drag or release on; Tap does this for a press
 * and a release in two frames. Handlers on onClick or onValueChanged record what is reported. Two
 * tests set values on a Slider or an Image directly, with no pointer involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// The label fills the whole button and lies in front of it, so a press lands on the label and has
// to reach the Button on its parent. The button spans x 100 to 500 and y 100 to 300, which puts
// the x values 800 and 900 used below outside it.
struct ButtonTest : UiFixture {
    GameObject* object = Place("button", nullptr, 100, 100, 400, 200);
    Image* image = object->AddComponent<Image>();
    Button* button = object->AddComponent<Button>();
    Text* label = PlaceWidget<Text>("label", object, 0, 0, 400, 200);
    int clicks = 0;
    void SetUp() override {
        button->onClick.Subscribe([this] { ++clicks; });
    }
};

}  // namespace

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksOnce) {
    input.QueuePointerDown({200, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    // Moves but stays on the button, so the release that follows still counts as a click.
    input.QueuePointerMove({210, 160});
    Frame();
    input.QueuePointerUp({210, 160});
    Frame();
    EXPECT_EQ(clicks, 1);
    // The pointer rests on the button after the release, hence Highlighted and not Normal.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TapWithinOneFrameClicksOnceReleaseArrives) {
    input.QueuePointerDown({200, 150});
    input.QueuePointerUp({200, 150});
    // Both events are queued, but this frame takes just the press; the release waits for the next
    // one, and the click with it.
    Frame();
    EXPECT_EQ(clicks, 0) << "the release of a one-frame tap reads on the next frame";
    Frame();
    EXPECT_EQ(clicks, 1);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickThroughAnInputScript) {
    // The script presses at 3 and releases at 5, so four frames end between the two and the fifth
    // delivers the release.
    input.PlayScript(InputScript::Parse("3 pointer down 150 120\n5 pointer up 150 120\n").script);
    engine.RunFrames(4, 0.02f);
    EXPECT_EQ(clicks, 0);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoClickUnlessPressAndReleaseLandOnAnInteractableActiveButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        // Runs after the press and before the release; null where the pointer positions alone make
        // the case.
        void (*between)(ButtonTest&);
    };
    const Case cases[] = {
        {"released outside", {200, 150}, {800, 150}, nullptr},
        {"pressed outside, released on it", {800, 150}, {200, 150}, nullptr},
        {"not interactable", {200, 150}, {200, 150}, [](ButtonTest& t) { t.button->interactable = false; }},
        {"deactivated while held", {200, 150}, {200, 150}, [](ButtonTest& t) { t.object->SetActive(false); }},
        {"button component disabled",
         {200, 150},
         {200, 150},
         [](ButtonTest& t) { t.button->SetEnabled(false); }},
        {"covered by a later image",
         {200, 150},
         {200, 150},
         [](ButtonTest& t) { t.PlaceWidget<Image>("cover", nullptr, 0, 0, 1248, 2688); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.QueuePointerDown(c.down);
        Frame();
        if (c.between) c.between(*this);
        input.QueuePointerUp(c.up);
        Frame();
        EXPECT_EQ(clicks, 0);
        // Puts back what the case may have altered, since the cases share one button. The cover is
        // looked up by name, as between returns nothing, and destroyed at once so that it cannot
        // catch the next press.
        button->interactable = true;
        object->SetActive(true);
        button->SetEnabled(true);
        if (GameObject* cover = engine.Find("cover")) engine.DestroyImmediate(cover);
    }
    // The same button still clicks once everything is back.
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NonInteractableButtonReportsDisabledAndNeverClicks) {
    button->interactable = false;
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    Tap({200, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ALabelThatIsNoTargetLetsThePressThroughToTheButton) {
    // With the label out of the way, the image on the button's own object takes the hit.
    label->raycastTarget = false;
    image->raycastTarget = true;
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    // With neither as a target nothing is hit, so nothing clicks.
    image->raycastTarget = false;
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AHandlerThatHidesTheButtonDuringTheClickIsSafe) {
    // Runs inside the click, so the event system finishes the release with the object already
    // inactive; no press may stay recorded afterwards.
    button->onClick.Subscribe([this] { object->SetActive(false); });
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.pressedSelectable(), nullptr);
}

TEST_F(ButtonTest, HoverFollowsThePointer) {
    input.QueuePointerMove({200, 150});
    Frame();
    EXPECT_EQ(events.hoveredSelectable(), button);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    input.QueuePointerMove({900, 150});
    Frame();
    EXPECT_EQ(events.hoveredSelectable(), nullptr);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
}

TEST(SliderValue, IsClampedAndRoundedHalfToEvenWithWholeNumbers) {
    Engine engine;
    Slider* slider = engine.CreateGameObject("slider")->AddComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    // Setting the range adds no report: the list checked below starts with the first case, 4.25.
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    struct Case {
        bool whole;
        float in, out;
    };
    const Case cases[] = {
        {false, 4.25f, 4.25f}, {false, -3, 0}, {false, 12, 10},  {true, 2.5f, 2},     {true, 3.5f, 4},
        {true, 7.4f, 7},       {true, 99, 10}, {false, NAN, 10}, {false, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.in);
        EXPECT_FLOAT_EQ(slider->value(), c.out);
    }
    // Nine cases give eight reports: NAN leaves the 10 of the case before, and an unchanged value
    // is not reported. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4.
    EXPECT_EQ(changes, (std::vector<float>{4.25f, 0, 10, 2, 4, 7, 10, 0.5f}));

    // Narrowing the range pulls the value in and reports it; setting without notify does not.
    slider->SetValue(8);
    changes.clear();
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->SetValueWithoutNotify(1);
    // Compared before the minimum moves, since raising it to 5 shifts the value again.
    EXPECT_EQ(changes, (std::vector<float>{5}));
    // (1 - 0) / (5 - 0) = 0.2.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
    slider->SetMinValue(5);
    // Minimum and maximum are both 5, so dividing by the range would divide by zero; the result is
    // 0 instead.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);  // an empty range
    slider->SetMinValue(9);                            // reversed: still between the two
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

namespace {

// The slider spans x 100 to 1100, so with values from 0 to 100 ten units of x make one of value.
// The track gives the pointer something to hit, and fill is a child of the slider, so stretching
// it covers the slider's area.
struct SliderTest : UiFixture {
    GameObject* object = Place("slider", nullptr, 100, 100, 1000, 50);
    Slider* slider = object->AddComponent<Slider>();
    Image* track = object->AddComponent<Image>();
    RectLayout* fill = engine.CreateGameObject("fill", object)->AddComponent<RectLayout>();
    void SetUp() override {
        fill->StretchToParent();
        slider->fillRect = fill;
        slider->SetMaxValue(100);
    }
};

}  // namespace

TEST_F(SliderTest, PressingAndDraggingSetsTheValueAlongTheSlider) {
    input.QueuePointerDown({350, 120});
    Frame();
    // (350 - 100) / 1000 is 0.25 of the range, and the fill is cut to the same share of 1000.
    EXPECT_FLOAT_EQ(slider->value(), 25);
    EXPECT_NEAR(fill->GetScreenRect().width, 250, 1e-3f);
    input.QueuePointerMove({850, 2000});  // dragging continues off the slider
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 75);
    input.QueuePointerMove({1500, 120});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 100);
    // The release precedes the move in the queue; a drag still going on at x = 300 would have
    // given 20.
    input.QueuePointerUp({1500, 120});
    input.QueuePointerMove({300, 120});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 100);  // released: moves no longer drag
}

TEST_F(SliderTest, ReversedSliderAndNonInteractableSlider) {
    slider->direction = SliderDirection::RightToLeft;
    Tap({300, 120});
    // 300 lies a fifth of the way from the left, which is 80 counted from the right. The fill then
    // hangs on the right edge and starts at 1100 - 800 = 300.
    EXPECT_FLOAT_EQ(slider->value(), 80);
    EXPECT_NEAR(fill->GetScreenRect().x, 300, 1e-3f);
    slider->interactable = false;
    // This would give 10 if the slider took the press.
    Tap({1000, 120});
    EXPECT_FLOAT_EQ(slider->value(), 80);
}

TEST_F(SliderTest, AFilledPictureOnTheFillShowsTheValueAsItsFillAmountOverTheWholeArea) {
    Image* picture = fill->gameObject()->AddComponent<Image>();
    picture->type = ImageType::Filled;
    picture->fillMethod = ImageFillMethod::Radial360;
    for (SliderDirection direction : {SliderDirection::BottomToTop, SliderDirection::RightToLeft}) {
        SCOPED_TRACE(static_cast<int>(direction));
        // Lays the fill over the whole slider again, so the 1000 by 50 measured below shows that
        // setting the value did not cut it.
        fill->StretchToParent();
        slider->direction = direction;
        for (float value : {40.0f, 0.0f, 100.0f, 12.5f}) {
            slider->SetValue(value);
            EXPECT_FLOAT_EQ(picture->fillAmount(), value / 100.0f);
            const Rect whole = fill->GetScreenRect();
            EXPECT_NEAR(whole.width, 1000, 1e-3f);
            EXPECT_NEAR(whole.height, 50, 1e-3f);
        }
    }
    // Pressing sets it the same way.
    slider->direction = SliderDirection::LeftToRight;
    input.QueuePointerDown({850, 120});
    Frame();
    EXPECT_FLOAT_EQ(picture->fillAmount(), 0.75f);

    // A simple picture is cut to the value as before, and its fill amount is left alone.
    picture->type = ImageType::Simple;
    // Differs from the 0.3 that the slider would write, so the last check can tell that the amount
    // was left alone.
    picture->SetFillAmount(1.0f);
    slider->SetValue(30);
    EXPECT_NEAR(fill->GetScreenRect().width, 300, 1e-3f);
    EXPECT_FLOAT_EQ(picture->fillAmount(), 1.0f);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndReportsTheNewValue) {
    Toggle* toggle = PlaceWidget<Toggle>("toggle", nullptr, 0, 0, 100, 100);
    // The Image is what the pointer hits; the Toggle on the same object then gets the click.
    toggle->gameObject()->AddComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Tap({50, 50});
    Tap({50, 50});
    toggle->SetIsOn(true);  // no change, no report
    toggle->interactable = false;
    Tap({50, 50});
    EXPECT_TRUE(toggle->isOn());
    // The toggle starts on, so the first tap reports false and the second true; the tap while not
    // interactable adds nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(ImageFill, IsClampedToTheUnitRange) {
    Image image;
    const float cases[][2] = {{0.4f, 0.4f}, {-1, 0}, {3, 1}, {NAN, 1}, {0, 0}};
    float previous = 1;
    for (const auto& c : cases) {
        image.SetFillAmount(c[0]);
        // NAN has no place in the range, so the amount set before stands: the 3 of the row above
        // became 1, and 1 remains.
        const float expected = std::isnan(c[0]) ? previous : c[1];
        EXPECT_FLOAT_EQ(image.fillAmount(), expected);
        previous = image.fillAmount();
    }
}
