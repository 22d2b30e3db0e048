/*
 * Writes a template document to a temporary folder, loads it through the ResourceStore and
 * instantiates it, then reads the fields back from the live components. The document sets values
 * of several kinds: numbers, arrays, a color, enum names, booleans and a reference by id. Its last
 * child holds values outside their ranges, to show that they are limited on this path as well.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

// Screens are content: every widget and its fields can be written in a template document.
TEST(WidgetDocument, ATemplateAuthorsEveryWidgetAndItsFields) {
    const test::TempDirectory folder{"vq-widgets"};
    const fs::path& root = folder.Path();
    fs::create_directories(root / "UI");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the store opens it.
    std::ofstream(root / "UI" / "Panel.json") << R"({
      "name": "Panel",
      "components": [{"type": "Canvas", "fields": {"sortingOrder": 3, "matchWidthOrHeight": 0.5}},
                     {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
      "children": [
        {"name": "Play", "components": [
          {"type": "RectLayout", "fields": {"sizeDelta": [300, 120]}},
          {"type": "Image", "id": "bg", "fields": {"sprite": "UI/Button", "color": "#FF8800", "type": "Filled", "fillAmount": 0.25}},
          {"type": "Button", "fields": {"interactable": false, "targetGraphic": "bg"}}]},
        {"name": "Label", "components": [
          {"type": "Text", "fields": {"text": "PLAY", "fontSize": 40, "alignment": "MiddleCenter"}}]},
        {"name": "Volume", "components": [
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4}},
          {"type": "Toggle", "fields": {"isOn": false}}]},
        {"name": "OutOfRange", "components": [
          {"type": "Image", "fields": {"fillAmount": 2.5}},
          {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 40}}]}
      ]})";
    {
        Engine engine;
        auto& store = engine.GetSystem<ResourceStore>();
        store.SetContentRoot(root);
        // The key is the path below the content root without the .json ending, so SetContentRoot
        // has to come first.
        auto panel = store.Load<TemplateAsset>("UI/Panel");
        // Ends the test here if loading failed, as the next line dereferences the asset.
        ASSERT_NE(panel, nullptr);
        GameObject* made = panel->Instantiate();
        EXPECT_EQ(made->GetComponent<Canvas>()->sortingOrder, 3);
        Transform* play = made->transform()->Find("Play");
        ASSERT_NE(play, nullptr);
        auto* image = play->gameObject()->GetComponent<Image>();
        EXPECT_EQ(image->sprite, "UI/Button");
        EXPECT_EQ(image->type, ImageType::Filled);
        EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
        auto* button = play->gameObject()->GetComponent<Button>();
        EXPECT_FALSE(button->interactable);
        // The document names the Image by its id, bg; after Instantiate the reference has to lead
        // to the Image on this same new object.
        EXPECT_EQ(button->targetGraphic.get(), image);
        auto* text = made->transform()->Find("Label")->gameObject()->GetComponent<Text>();
        EXPECT_EQ(text->text, "PLAY");
        EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
        GameObject* volume = made->transform()->Find("Volume")->gameObject();
        // 4 is whole and lies inside 0 to 10, so neither rounding nor the limits alter it.
        EXPECT_FLOAT_EQ(volume->GetComponent<Slider>()->value(), 4.0f);
        EXPECT_FALSE(volume->GetComponent<Toggle>()->isOn());
        GameObject* outOfRange = made->transform()->Find("OutOfRange")->gameObject();
        // 2.5 is cut to 1, and the slider's 40 to its maximum of 10.
        EXPECT_FLOAT_EQ(outOfRange->GetComponent<Image>()->fillAmount(), 1.0f)
            << "authored values are brought into range";
        EXPECT_FLOAT_EQ(outOfRange->GetComponent<Slider>()->value(), 10.0f);
    }
}
