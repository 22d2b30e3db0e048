/*
 * Creates the consent screen as a tree of widgets: one canvas under the manager's object, three
 * full-size panels on it, and rows placed in each panel by their distance from its top edge. Build
 * drives the work and hands each widget that the manager needs to one of its fields as soon as it
 * exists, while the helpers only create and style. The panels overlap and all three are left
 * active, and no click handler is attached here. Build appends to the manager's texts and always
 * makes a new canvas, so it is meant to run once per manager.
 */
#include "services/Gdpr/GdprScreenBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/Gdpr/GdprManager.h"

namespace Velquin::GameUtils {

namespace {
// Layout units of the reference resolution (1248 x 2688).
constexpr float kMargin = 96.0f;
// Callers place rows by hand, so a change here must be checked against their offsets: buttons at
// 1500 and 1740 leave 1740 - 1500 - 180 = 60 units between them.
constexpr float kButtonHeight = 180.0f;
// Switches at 200 and 360 leave 360 - 200 - 120 = 40 units between them.
constexpr float kRowHeight = 120.0f;
// Above the game's menus, below nothing.
constexpr int kSortingOrder = 1000;

// A rectangle across the parent's width (less the margins), `top` units below its top edge.
engine::RectLayout* TopRow(engine::GameObject& object, float top, float height) {
    // With the anchors on both top corners, sizeDelta.x is added to the parent's width: a
    // 1248-unit parent gives 1248 - 192 = 1056. The vertical axis points up, hence the negated
    // `top`; the top pivot makes the row grow downwards from there.
    auto* rect = object.AddComponent<engine::RectLayout>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -top};
    rect->sizeDelta = {-2.0f * kMargin, height};
    return rect;
}
}  // namespace

// The panel has no graphic of its own, so the canvas background shows behind whatever step is
// active.
engine::GameObject* GdprScreenBuilder::Panel(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* panel = parent.engine()->CreateGameObject(name, &parent);
    panel->AddComponent<engine::RectLayout>()->StretchToParent();
    return panel;
}

engine::Text* GdprScreenBuilder::Label(engine::GameObject& parent, const std::string& name,
                                       const std::string& text, float top, float height, int fontSize) {
    engine::GameObject* object = parent.engine()->CreateGameObject(name, &parent);
    TopRow(*object, top, height);
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::black();
    // Lets a touch pass through the text to the graphic below it, which matters when the label is
    // a switch's caption.
    label->raycastTarget = false;
    return label;
}

engine::Button* GdprScreenBuilder::MakeButton(engine::GameObject& parent, const std::string& name,
                                              const std::string& caption, float top) {
    engine::GameObject* object = parent.engine()->CreateGameObject(name, &parent);
    TopRow(*object, top, kButtonHeight);
    auto* image = object->AddComponent<engine::Image>();
    image->color = engine::Color(0.2f, 0.6f, 0.9f, 1.0f);
    auto* button = object->AddComponent<engine::Button>();
    // The image is both the visible face of the button and the graphic its states act on.
    button->targetGraphic = image;
    // The caption stretches with the button instead of having a fixed size, so it stays centred
    // when Build makes the partner template lower.
    engine::GameObject* label = parent.engine()->CreateGameObject("Label", object);
    label->AddComponent<engine::RectLayout>()->StretchToParent();
    auto* text = label->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 64;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return button;
}

engine::Toggle* GdprScreenBuilder::MakeToggle(engine::GameObject& parent, const std::string& name,
                                              const std::string& caption, float top) {
    engine::GameObject* object = parent.engine()->CreateGameObject(name, &parent);
    TopRow(*object, top, kRowHeight);
    auto* image = object->AddComponent<engine::Image>();
    image->color = engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->targetGraphic = image;
    // The caption starts at the row's own top and takes its full height. TopRow takes the margins
    // off again, so a 1056-unit row leaves 1056 - 192 = 864 units for the text.
    Label(*object, "Label", caption, 0.0f, kRowHeight, 56);
    return toggle;
}

void GdprScreenBuilder::Build(GdprManager& manager) {
    engine::GameObject& root = *manager.gameObject();
    // The canvas sits on a child: hiding the screen must not deactivate the manager itself.
    engine::GameObject* canvasObject = root.engine()->CreateGameObject("GdprCanvas", &root);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* background = canvasObject->AddComponent<engine::Image>();
    // Almost opaque white: 3% of what lies behind the screen still shows through.
    background->color = engine::Color(1.0f, 1.0f, 1.0f, 0.97f);
    manager.canvas = canvas;

    engine::GameObject* step1 = Panel(*canvasObject, "Step1");
    // The texts list receives exactly the three labels that contain "[GAME]", in the order title,
    // first body, second body. Captions of buttons and switches are not in it.
    manager.texts.push_back(Label(*step1, "tTitle", "[GAME] values your privacy", 200.0f, 200.0f, 80));
    manager.texts.push_back(Label(*step1, "tBody",
                                  "[GAME] and its partners use your data to measure the game and to show "
                                  "you advertising that suits you. Do you accept?",
                                  450.0f, 900.0f, 56));
    manager.bS1Accept = MakeButton(*step1, "bS1Accept", "Accept", 1500.0f);
    manager.bS1No = MakeButton(*step1, "bS1No", "No, thanks", 1740.0f);
    manager.step1 = step1;

    engine::GameObject* step2 = Panel(*canvasObject, "Step2");
    manager.texts.push_back(Label(*step2, "tBody",
                                  "Without your consent [GAME] shows advertising that does not suit you. "
                                  "You can accept, or choose in the details.",
                                  450.0f, 900.0f, 56));
    // Same offsets as the two buttons of the first step, so the buttons do not move when the
    // screen changes step.
    manager.bS2Accept = MakeButton(*step2, "bS2Accept", "Accept", 1500.0f);
    manager.bS2Next = MakeButton(*step2, "bS2Next", "Details", 1740.0f);
    manager.step2 = step2;

    engine::GameObject* step3 = Panel(*canvasObject, "Step3");
    manager.togAnalytics = MakeToggle(*step3, "togAnalytics", "Analytics", 200.0f);
    manager.togAds = MakeToggle(*step3, "togAds", "Personalised advertising", 360.0f);
    engine::GameObject* grid = root.engine()->CreateGameObject("GridPrivacies", step3);
    // The grid covers 560 to 2060, below the second switch, which ends at 480, and above Confirm
    // at 2150. Back ends at 2390 + 180 = 2570, inside the 2688 units of the reference height.
    TopRow(*grid, 560.0f, 1500.0f);
    manager.gridPrivacies = grid;
    // The template stays inactive; the manager activates each copy it puts into the grid.
    engine::Button* privacy = MakeButton(*step3, "pfBPrivacy", "", 0.0f);
    privacy->gameObject()->SetActive(false);
    // Only the height changes, from 180 to 120; the width keeps the margins set by TopRow.
    if (auto* rect = privacy->gameObject()->GetComponent<engine::RectLayout>())
        rect->sizeDelta.y = kRowHeight;
    manager.pfBPrivacy = privacy;
    manager.bS3Accept = MakeButton(*step3, "bS3Accept", "Confirm", 2150.0f);
    manager.bS3Back = MakeButton(*step3, "bS3Back", "Back", 2390.0f);
    manager.step3 = step3;
}

}  // namespace Velquin::GameUtils
