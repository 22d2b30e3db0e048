/*
 * Checks how anchors, pivots, offsets, canvas scaling and local scale combine into screen
 * rectangles, on a 1248 by 2688 screen with y counted upwards from the bottom. The tests place
 * objects under the fixture's canvas, change fields directly and compare GetScreenRect with
 * rectangles worked out by hand. No frame is stepped in between, so a rectangle has to reflect the
 * fields as they stand when it is read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// Allows a thousandth of a unit per component, because anchor fractions and scale factors leave
// float rounding in the results.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

}  // namespace

using LayoutTest = UiFixture;

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndOffsetsOnTheReferenceScreen) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {574, 1294, 100, 100}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {100, 50},
         {604, 1279, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1208, 2628}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1138, 2638, 100, 40}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 2488, 1248, 200}},
        {"right half, pivot off-centre",
         {0.5f, 0},
         {1, 1},
         {0.25f, 0},
         {8, 0},
         {-16, 0},
         {636, 0, 608, 2688}},
    };
    // The size is the anchor span plus sizeDelta, and the pivot point lies at the pivot's share of
    // that span plus anchoredPosition. In the last case the span runs from x 624 to 1248, so the
    // width is 624 - 16 = 608. The pivot point is 624 + 0.25 * 624 + 8 = 788, which puts the left
    // edge at 788 - 0.25 * 608 = 636.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectLayout* layout =
            engine.CreateGameObject(c.name, canvas->gameObject())->AddComponent<RectLayout>();
        layout->anchorMin = c.anchorMin;
        layout->anchorMax = c.anchorMax;
        layout->pivot = c.pivot;
        layout->anchoredPosition = c.anchoredPosition;
        layout->sizeDelta = c.sizeDelta;
        ExpectRect(layout->GetScreenRect(), c.expected);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParent) {
    GameObject* panel = Place("panel", nullptr, 100, 100, 400, 400);
    GameObject* passThrough = engine.CreateGameObject("group", panel);  // no layout: fills the panel
    RectLayout* child = engine.CreateGameObject("child", passThrough)->AddComponent<RectLayout>();
    // The group passes on the panel's rectangle, 100 to 500 on both axes, so these anchors span x
    // 200 to 400 and y 300 to 500. With a zero sizeDelta the child is exactly that span.
    child->anchorMin = {0.25f, 0.5f};
    child->anchorMax = {0.75f, 1.0f};
    child->sizeDelta = Vector2::zero();
    ExpectRect(child->GetScreenRect(), {200, 300, 200, 200});
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectLayout* layout = Place("box", nullptr, 100, 200, 300, 400)->GetComponent<RectLayout>();
    layout->pivot = {0.5f, 0.5f};
    layout->anchoredPosition = {250, 400};  // same rectangle with a centred pivot
    ExpectRect(layout->GetScreenRect(), {100, 200, 300, 400});
    // Offsets count from the anchors, here the screen corner at 0, 0. The upper corner stays at
    // 400, 600, so the size becomes 350 by 450.
    layout->SetOffsetMin({50, 150});
    ExpectRect(layout->GetScreenRect(), {50, 150, 350, 450});
    layout->SetOffsetMax({500, 700});
    ExpectRect(layout->GetScreenRect(), {50, 150, 450, 550});
    layout->StretchToParent();
    ExpectRect(layout->GetScreenRect(), {0, 0, 1248, 2688});
}

TEST_F(LayoutTest, CanvasScalesReferenceUnitsToTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        CanvasScaleMode mode;
        float match;
        float scale;
    };
    // The match value blends the width and height ratios geometrically: ratios 2 and 1 at one half
    // give the square root of 2, and ratios 2 and 0.5 cancel to 1. A match of 7 acts as 1, and a
    // window of zero size counts as one pixel, hence 1 / 1248.
    const Case cases[] = {
        {"reference", 1248, 2688, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {"half size", 624, 1344, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.5f},
        {"wider, match width", 2496, 2688, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {"wider, match height", 2496, 2688, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1.0f},
        {"wider, halfway", 2496, 2688, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.41421356f},
        {"twice as wide, half as tall", 2496, 1344, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
        {"match out of range", 2496, 2688, CanvasScaleMode::ScaleWithScreenSize, 7.0f, 1.0f},
        {"constant pixel size", 624, 1344, CanvasScaleMode::ConstantPixelSize, 0.0f, 1.5f},
        {"minimised window", 0, 0, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f / 1248.0f},
    };
    RectLayout* bar = engine.CreateGameObject("bar", canvas->gameObject())->AddComponent<RectLayout>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        canvas->constantScaleFactor = 1.5f;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // A full-width bar at the top stays full width and 200 units tall.
        const float w = static_cast<float>(std::max(1, c.width));
        const float h = static_cast<float>(std::max(1, c.height));
        ExpectRect(bar->GetScreenRect(), {0, h - 200 * c.scale, w, 200 * c.scale});
    }
}

TEST_F(LayoutTest, LocalScaleShrinksARectangleAndItsChildrenAboutThePivot) {
    RectLayout* button = Place("button", nullptr, 100, 100, 200, 100)->GetComponent<RectLayout>();
    // Place puts the pivot at the bottom-left, so moving it to the centre needs a new position,
    // 100 + 200 / 2 and 100 + 100 / 2, to keep the rectangle. Halving about 200, 150 then leaves
    // 150 to 250 by 125 to 175.
    button->pivot = {0.5f, 0.5f};
    button->anchoredPosition = {200, 150};
    RectLayout* label = Place("label", button->gameObject(), 0, 0, 100, 50)->GetComponent<RectLayout>();
    button->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(button->GetScreenRect(), {150, 125, 100, 50});
    ExpectRect(label->GetScreenRect(), {150, 125, 50, 25});
    label->transform()->SetLocalScale({2, 2, 1});  // about its own bottom-left pivot
    ExpectRect(label->GetScreenRect(), {150, 125, 100, 50});
}
