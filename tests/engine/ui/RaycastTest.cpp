/*
 * Checks which widgets lie under a screen point, in what order, and how the event system turns
 * that into hover. The tests stack overlapping widgets through the fixture's helpers and compare
 * the hits of RaycastAll, reduced to object names, with a front-to-back list. Later tests queue a
 * pointer move, run a frame and read hoveredSelectable or IsPointerOverGameObject, holding the
 * answer against the full hit list or against a widget just shown or hidden. Queued moves take
 * effect in Frame, so a test queues, steps and then asks, whereas RaycastAll takes a point
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// Keeps the order of the hits, so comparing the names also compares the stacking.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->name());
    return names;
}

}  // namespace

namespace {

// The initializers run in declaration order after those of UiFixture, so canvas exists before
// panel, and panel before the widgets placed inside it; moving a member up would read a pointer
// not yet set. A null parent means the fixture's canvas.
struct RaycastTest : UiFixture {
    // Background panel with a button (and its label) and a later sibling overlapping the button.
    Image* panel = PlaceWidget<Image>("panel", nullptr, 0, 0, 1248, 1000);
    // Covers x 100 to 500 and y 100 to 300 on the screen. The badge covers 450 to 550 and 250 to
    // 350, so the two share 450 to 500 by 250 to 300, where the point (475, 275) used below lies.
    Image* button = PlaceWidget<Image>("button", panel->gameObject(), 100, 100, 400, 200);
    Text* label = PlaceWidget<Text>("label", button->gameObject(), 0, 0, 400, 200);
    Image* badge = PlaceWidget<Image>("badge", panel->gameObject(), 450, 250, 100, 100);
};

}  // namespace

TEST_F(RaycastTest, HitsAreListedFrontToBack) {
    EXPECT_EQ(Names(events.RaycastAll({200, 150})), (std::vector<std::string>{"label", "button", "panel"}));
    // The badge is a later sibling of the button: drawn over it, and over the button's child.
    EXPECT_EQ(Names(events.RaycastAll({475, 275})),
              (std::vector<std::string>{"badge", "label", "button", "panel"}));
    EXPECT_EQ(Names(events.RaycastAll({1000, 900})), (std::vector<std::string>{"panel"}));
    // The panel ends at y = 1000 and no other widget reaches 1500, so the list is empty.
    EXPECT_TRUE(events.RaycastAll({1000, 1500}).empty());
}

TEST_F(RaycastTest, HigherSortingOrderCanvasesComeFirstWhateverTheirSceneOrder) {
    Canvas* popup = MakeCanvas("Popup", 5);
    PlaceWidget<Image>("dialog", popup->gameObject(), 0, 0, 1248, 2688);
    Canvas* below = MakeCanvas("Below", -1);
    PlaceWidget<Image>("backdrop", below->gameObject(), 0, 0, 1248, 2688);
    // Orders 5, 0 and -1 give this list, although Popup and Below were both created after the
    // panel's canvas.
    EXPECT_EQ(Names(events.RaycastAll({1000, 900})),
              (std::vector<std::string>{"dialog", "panel", "backdrop"}));
    // Changed on a live canvas with no frame in between, so RaycastAll has to use the current
    // value: -5 now sorts behind 0 and -1.
    popup->sortingOrder = -5;
    EXPECT_EQ(Names(events.RaycastAll({1000, 900})),
              (std::vector<std::string>{"panel", "backdrop", "dialog"}));
}

TEST_F(RaycastTest, SkipsWidgetsThatAreNoTargetsInactiveOrDisabled) {
    struct Case {
        const char* name;
        void (*change)(RaycastTest&);
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"label is no ray cast target",
         [](RaycastTest& t) { t.label->raycastTarget = false; },
         {"badge", "button", "panel"}},
        {"label disabled", [](RaycastTest& t) { t.label->SetEnabled(false); }, {"badge", "button", "panel"}},
        {"button object inactive",
         [](RaycastTest& t) { t.button->gameObject()->SetActive(false); },
         {"badge", "panel"}},
        {"canvas disabled", [](RaycastTest& t) { t.canvas->SetEnabled(false); }, {}},
        {"world-space canvas",
         [](RaycastTest& t) { t.canvas->renderMode = CanvasRenderMode::WorldSpace; },
         {}},
        {"badge scaled to nothing",
         [](RaycastTest& t) { t.badge->transform()->SetLocalScale(Vector3::zero()); },
         {"label", "button", "panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one set of widgets, so whatever a case may have changed is put back
        // before the next change is applied. A new case that touches another property needs its
        // reset here too.
        label->raycastTarget = true;
        label->SetEnabled(true);
        button->gameObject()->SetActive(true);
        canvas->SetEnabled(true);
        canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
        badge->transform()->SetLocalScale(Vector3::one());
        c.change(*this);
        // Unchanged, this point hits badge, label, button and panel. Deactivating the button's
        // object also takes out the label, its child, while disabling the label leaves the button
        // hit.
        EXPECT_EQ(Names(events.RaycastAll({475, 275})), c.hits);
    }
}

TEST_F(RaycastTest, ResultsCarryTheObjectsLayer) {
    // Sets the layer of this object alone: the label, its child, still reports 0 below.
    button->gameObject()->SetLayer(5);
    std::vector<RaycastResult> hits;
    PointerEventData data;
    data.position = {200, 150};
    events.RaycastAll(data, hits);
    // Ends the test before the list is indexed if the count is off; the order is label, button,
    // panel.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].graphic.get(), button);
    EXPECT_EQ(hits[1].layer, 5);
    EXPECT_EQ(hits[0].layer, 0);
    // A greater depth means nearer to the front.
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

TEST_F(RaycastTest, PointerOverAWidgetIsReported) {
    input.QueuePointerMove({1000, 1500});
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject());
    input.QueuePointerMove({1000, 900});
    Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    // No frame runs after this change, so the query itself has to notice that the panel takes no
    // more hits.
    panel->raycastTarget = false;
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(RaycastTest, CanvasesOfOneSortingOrderStackInSceneOrderAsTheSceneChanges) {
    // Made before the two canvases so that it precedes them in the scene; it becomes the parent of
    // the second one later.
    GameObject* early = engine.CreateGameObject("Early");
    Canvas* first = MakeCanvas("First", 3);
    PlaceWidget<Image>("a", first->gameObject(), 0, 0, 1248, 2688);
    Canvas* second = MakeCanvas("Second", 3);
    PlaceWidget<Image>("b", second->gameObject(), 0, 0, 1248, 2688);
    const Vector2 at{1000, 900};
    // Both new canvases have order 3, so scene order decides and the later one is in front.
    EXPECT_EQ(Names(events.RaycastAll(at)), (std::vector<std::string>{"b", "a", "panel"}));
    // A disabled canvas takes no input; enabled again, it is back in its place.
    second->SetEnabled(false);
    EXPECT_EQ(Names(events.RaycastAll(at)), (std::vector<std::string>{"a", "panel"}));
    second->SetEnabled(true);
    EXPECT_EQ(Names(events.RaycastAll(at)), (std::vector<std::string>{"b", "a", "panel"}));
    // Moved under an object that comes before the first canvas, the second one goes below it.
    second->transform()->SetParent(early->transform());
    EXPECT_EQ(Names(events.RaycastAll(at)), (std::vector<std::string>{"a", "b", "panel"}));
    // A canvas whose object goes away takes nothing with it.
    engine.DestroyImmediate(first->gameObject());
    EXPECT_EQ(Names(events.RaycastAll(at)), (std::vector<std::string>{"b", "panel"}));
}

// The pointer goes to the widget of the front-most hit, searched from the front without listing
// every hit: whatever the stacking, it must be the first of the full list.
TEST_F(RaycastTest, ThePointerTakesTheFrontMostHitOfTheFullList) {
    // With a Button on several levels of the stack, picking the wrong hit shows up as the wrong
    // Button.
    for (Image* image : {panel, button, badge}) image->gameObject()->AddComponent<Button>();
    Canvas* popup = MakeCanvas("Popup", 3);
    Image* dialog = PlaceWidget<Image>("dialog", popup->gameObject(), 0, 800, 600, 600);
    dialog->gameObject()->AddComponent<Button>();
    Canvas* tied = MakeCanvas("Tied", 3);
    Image* sheet = PlaceWidget<Image>("sheet", tied->gameObject(), 300, 900, 600, 200);
    sheet->gameObject()->AddComponent<Button>();
    // A canvas inside a canvas is no root of its own: its widgets count inside the outer one.
    Canvas* inner = engine.CreateGameObject("Inner", panel->gameObject())->AddComponent<Canvas>();
    inner->sortingOrder = 9;
    Image* chip = PlaceWidget<Image>("chip", inner->gameObject(), 150, 120, 50, 50);
    chip->gameObject()->AddComponent<Button>();

    // Works out the answer from the full list: takes its first hit and climbs the parents to the
    // nearest Button. A hit on the label, which has none, thus ends at the button around it. An
    // empty list gives null.
    auto expected = [&](Vector2 at) -> Selectable* {
        const std::vector<RaycastResult> hits = events.RaycastAll(at);
        for (GameObject* g = hits.empty() ? nullptr : hits.front().gameObject.get(); g; g = g->parent())
            if (Button* b = g->GetComponent<Button>()) return b;
        return nullptr;
    };
    struct Case {
        const char* name;
        void (*change)(RaycastTest&, Image* dialog, Image* sheet);
    };
    const Case cases[] = {
        {"as made", [](RaycastTest&, Image*, Image*) {}},
        {"popup under the panel's canvas",
         [](RaycastTest& t, Image* d, Image*) {
             // Order 4 lifts the fixture's canvas over the two canvases of order 3.
             t.canvas->sortingOrder = 4;
             d->raycastTarget = false;
         }},
        {"tied canvases swapped",
         [](RaycastTest&, Image* d, Image* s) {
             // The parents of the two widgets are the canvas objects, so this reorders the
             // canvases themselves, not widgets within one canvas.
             s->gameObject()->parent()->transform()->SetSiblingIndex(0);
             d->gameObject()->parent()->transform()->SetAsLastSibling();
         }},
        {"badge inactive, label no target",
         [](RaycastTest& t, Image*, Image*) {
             t.badge->gameObject()->SetActive(false);
             t.label->raycastTarget = false;
         }},
        {"sheet disabled, button moved last",
         [](RaycastTest& t, Image*, Image* s) {
             s->SetEnabled(false);
             t.button->transform()->SetAsLastSibling();
         }},
    };
    // The dialog spans x 0 to 600 and y 800 to 1400, the sheet x 300 to 900 and y 900 to 1100. So
    // (320, 950) and (500, 1000) fall on both, and (850, 1000) on the sheet but not the dialog.
    const Vector2 points[] = {{120, 110},  {160, 130},  {200, 150},  {475, 275},  {320, 950},
                              {500, 1000}, {850, 1000}, {1000, 900}, {1000, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes pile up, as nothing is put back between cases: from the second case on, the
        // dialog stays no target and the fixture's canvas keeps order 4. The order of the table is
        // therefore part of the test.
        c.change(*this, dialog, sheet);
        for (Vector2 at : points) {
            SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
            input.QueuePointerMove(at);
            Frame();
            EXPECT_EQ(events.hoveredSelectable(), expected(at));
            EXPECT_EQ(events.IsPointerOverGameObject(), !events.RaycastAll(at).empty());
        }
    }
}

// Hover follows what is under a pointer that does not move: a widget shown under it, or gone.
TEST_F(RaycastTest, HoverFollowsWidgetsThatComeAndGoUnderAStillPointer) {
    Button* under = button->gameObject()->AddComponent<Button>();
    input.QueuePointerMove({200, 150});
    Frame();
    EXPECT_EQ(events.hoveredSelectable(), under);
    // Order 3 puts this canvas above the fixture's, which has 0, and the cover spans the point
    // (200, 150).
    Canvas* popup = MakeCanvas("Popup", 3);
    Button* cover = PlaceWidget<Image>("cover", popup->gameObject(), 0, 0, 1248, 2688)
                        ->gameObject()
                        ->AddComponent<Button>();
    Frame();
    EXPECT_EQ(events.hoveredSelectable(), cover);
    EXPECT_EQ(under->currentSelectionState(), SelectionState::Normal);
    popup->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(events.hoveredSelectable(), under);
    EXPECT_EQ(under->currentSelectionState(), SelectionState::Highlighted);
}

// The widget under a still pointer is looked for only when someone asks for the hover; a moving
// pointer is followed by its events; a frame asked twice looks once.
TEST_F(RaycastTest, AStillPointerIsSearchedUnderOnlyWhenTheHoverIsAskedFor) {
    Button* under = button->gameObject()->AddComponent<Button>();
    input.QueuePointerMove({200, 150});
    Frame();
    // Read before anything asks for the hover, because asking can itself add a search.
    const uint64_t afterMove = events.hoverSearches();
    EXPECT_GE(afterMove, 1u);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(events.hoverSearches(), afterMove) << "nobody asked";
    // The first question after the idle frames triggers the search. The two checks that follow
    // fall in the same frame and reuse its answer, so the count rises by one for all three.
    EXPECT_EQ(events.hoveredSelectable(), under);
    EXPECT_EQ(under->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_TRUE(under->isPointerInside());
    EXPECT_EQ(events.hoverSearches(), afterMove + 1) << "one search for the frame";
    input.QueuePointerMove({900, 150});
    Frame();
    EXPECT_GT(events.hoverSearches(), afterMove + 1) << "the move is followed";
    EXPECT_FALSE(under->isPointerInside());
}
