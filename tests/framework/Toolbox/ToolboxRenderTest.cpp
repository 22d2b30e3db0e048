/*
 * Checks the helpers that act on renderers, textures, sprites and interface rectangles. The main
 * concern is what a helper leaves alone: shared materials, source textures, inactive objects and
 * colour channels it was not asked to change. The fixture supplies an engine, a root object and
 * one material that several renderers share, so an unwanted change to the shared asset can be
 * seen. Texture and sprite tests need no engine and build their objects directly, while the fade
 * test advances time by stepping the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "framework/Toolbox/VqGameObjectExtensions.h"
#include "framework/Toolbox/VqMeshFilterExtensions.h"
#include "framework/Toolbox/VqRectTransformExtensions.h"
#include "framework/Toolbox/VqRendererExtensions.h"
#include "framework/Toolbox/VqSpriteExtensions.h"
#include "framework/Toolbox/VqTexture2DExtensions.h"

using namespace engine;
using namespace Velquin;

namespace {
constexpr float kDt = 0.02f;

struct ToolboxRender : ::testing::Test {
    Engine engine;
    // Created from the engine, so the engine has to remain declared above it.
    GameObject* root = engine.CreateGameObject("root");
    std::shared_ptr<Material> red = std::make_shared<Material>("red", Color::red());

    // Fills the requested number of slots with the same red material. Renderers made here start
    // out sharing one asset, and a helper that edited it in place would affect them together.
    Renderer* AddRenderer(GameObject* object, int slots) {
        auto* renderer = object->AddComponent<Renderer>();
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(static_cast<size_t>(slots), red));
        return renderer;
    }
};

// Opaque and half-transparent, so the pixel comparisons cover alpha as well as colour.
const Color32 kA{10, 20, 30, 255}, kB{200, 0, 0, 128};
}  // namespace

TEST_F(ToolboxRender, OpacityAndColourChangeOnlyThisRenderersCopies) {
    Renderer* first = AddRenderer(root, 2);
    Renderer* second = AddRenderer(engine.CreateGameObject("other"), 1);
    // The renderer must get its own material copies before the alpha is written. The second
    // renderer and the red asset itself are checked below to show that neither followed the
    // change.
    VqRendererExtensions::SetOpacity(*first, 0.25f);
    EXPECT_FLOAT_EQ(VqRendererExtensions::GetOpacity(*first), 0.25f);
    EXPECT_FLOAT_EQ(first->sharedMaterials()[1]->color.a, 0.25f) << "every slot";
    EXPECT_FLOAT_EQ(VqRendererExtensions::GetOpacity(*second), 1.0f) << "the shared asset is untouched";
    EXPECT_EQ(red->color, Color::red());
    VqRendererExtensions::SetColor(*first, Color::blue());
    EXPECT_EQ(first->sharedMaterials()[0]->color, Color::blue());
    EXPECT_EQ(first->sharedMaterials()[1]->color, Color::blue());
    EXPECT_EQ(red->color, Color::red());

    LogCapture log;
    // This renderer was given no materials, so there is no alpha to read: the result is 0 with one
    // warning.
    EXPECT_FLOAT_EQ(VqRendererExtensions::GetOpacity(*root->AddComponent<Renderer>()), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(ToolboxRender, ChangeAllMaterialFillsEverySlotOfEveryActiveRenderer) {
    Renderer* own = AddRenderer(root, 3);
    Renderer* child = AddRenderer(engine.CreateGameObject("child", root), 1);
    GameObject* hidden = engine.CreateGameObject("hidden", root);
    Renderer* inactive = AddRenderer(hidden, 1);
    // Switched off after its renderer was added. The change skips inactive objects, so this slot
    // still holds red at the end.
    hidden->SetActive(false);
    auto glass = std::make_shared<Material>("glass", Color::clear());
    VqGameObjectExtensions::ChangeAllMaterial(*root, glass);
    // Compares pointers: the slots receive the glass material itself, not copies of it, and the
    // number of slots stays the same.
    for (const auto& slot : own->sharedMaterials()) EXPECT_EQ(slot, glass);
    EXPECT_EQ(own->sharedMaterials().size(), 3u);
    EXPECT_EQ(child->sharedMaterials()[0], glass);
    EXPECT_EQ(inactive->sharedMaterials()[0], red);
}

TEST_F(ToolboxRender, RealSizeIsTheShapeSizeTimesTheWorldScale) {
    GameObject* child = engine.CreateGameObject("mesh", root);
    root->transform()->SetLocalScale({2, 2, 2});
    // The world scale is the product of parent and child, (2 * 1, 2 * 0.5, 2 * 3) = (2, 1, 6). The
    // shape size of (1, 2, 3) then multiplies it to (2, 2, 18).
    child->transform()->SetLocalScale({1, 0.5f, 3});
    auto* shape = child->AddComponent<ShapeRenderer>();
    EXPECT_EQ(VqMeshFilterExtensions::GetRealSize(*shape), Vector3(2, 1, 6)) << "a unit shape";
    shape->size = {1, 2, 3};
    EXPECT_EQ(VqMeshFilterExtensions::GetRealSize(*shape), Vector3(2, 2, 18));
}

TEST(VqTexture2DExtensions, CopiesAreIndependentAndNeedReadablePixels) {
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.SetPixels32({kA, kB, kA, kA}));
    auto copy = VqTexture2DExtensions::Duplicate(texture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 2);
    EXPECT_EQ(copy->GetPixels32(), texture.GetPixels32());
    // Pixels that match the first colour become the second, so the three kA pixels change and the
    // result is kB throughout. The colours pass through the Color type and must still match the
    // stored bytes.
    VqTexture2DExtensions::ReplaceColor(*copy, Color(kA), Color(kB));
    EXPECT_EQ(copy->GetPixels32(), (std::vector<Color32>{kB, kB, kB, kB}));
    EXPECT_EQ(texture.GetPixels32()[0], kA) << "the original keeps its pixels";

    // The last argument makes the pixels unreadable. Duplicate and ReplaceColor then log one error
    // each, and Duplicate returns null, while DuplicateReadable still produces a readable copy.
    Texture2D gpuOnly(1, 2, false);
    LogCapture log;
    EXPECT_EQ(VqTexture2DExtensions::Duplicate(gpuOnly), nullptr);
    VqTexture2DExtensions::ReplaceColor(gpuOnly, Color::clear(), Color::red());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    auto readable = VqTexture2DExtensions::DuplicateReadable(gpuOnly);
    ASSERT_NE(readable, nullptr);
    EXPECT_TRUE(readable->isReadable());
    EXPECT_EQ(readable->GetPixels32(), (std::vector<Color32>{Color32(), Color32()})) << "unchanged pixels";
    // A 2 by 2 texture needs four pixels, so a list of one is refused.
    EXPECT_FALSE(texture.SetPixels32({kA}));
}

TEST(VqSpriteExtensions, DuplicateCoversTheWholeCopiedTextureWithACentredPivot) {
    TextureSprite sprite;
    sprite.texture = std::make_shared<Texture2D>(4, 2);
    sprite.texture->SetPixels32(std::vector<Color32>(8, kB));
    // Covers just part of the 4 by 2 texture and has a corner pivot. Neither carries over: the
    // copy gets the full 4 by 2 rectangle and a pivot of (0.5, 0.5).
    sprite.rect = Rect(1, 0, 2, 2);
    sprite.pivot = {0, 0};
    auto copy = VqSpriteExtensions::Duplicate(sprite);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->texture, sprite.texture);
    EXPECT_EQ(copy->texture->GetPixels32(), sprite.texture->GetPixels32());
    EXPECT_FLOAT_EQ(copy->rect.x, 0);
    EXPECT_FLOAT_EQ(copy->rect.width, 4);
    EXPECT_FLOAT_EQ(copy->rect.height, 2);
    EXPECT_EQ(copy->pivot, Vector2(0.5f, 0.5f));
    LogCapture log;
    // A sprite without a texture has nothing to copy and gives null.
    EXPECT_EQ(VqSpriteExtensions::Duplicate(TextureSprite{}), nullptr);
}

TEST_F(ToolboxRender, EdgeSettersInsetTheRectangleFromItsAnchors) {
    RectLayout* rect = VqGameObjectExtensions::AddGameObjectRT(*root, "panel", 50, 60);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, Vector2(50, 60));
    // Anchors at the parent's opposite corners make the offsets equal to the distances from its
    // edges, which the following checks rely on.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    VqRectTransformExtensions::SetLeft(*rect, 10);
    VqRectTransformExtensions::SetRight(*rect, 20);
    VqRectTransformExtensions::SetTop(*rect, 30);
    VqRectTransformExtensions::SetBottom(*rect, 40);
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 40));
    // Right and top insets are stored negated, because offsetMax is measured from the upper anchor
    // and an inset points back inside.
    EXPECT_EQ(rect->offsetMax(), Vector2(-20, -30));
    // In a parent of 200 by 100, x runs from 10 to 200 - 20 = 180 and y from 40 to 100 - 30 = 70.
    const Rect inside = rect->RectIn(Rect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(inside.xMin(), 10);
    EXPECT_FLOAT_EQ(inside.xMax(), 180);
    EXPECT_FLOAT_EQ(inside.yMin(), 40);
    EXPECT_FLOAT_EQ(inside.yMax(), 70);
}

TEST_F(ToolboxRender, InterfaceChildStartsAtTheOriginWithItsComponent) {
    // A parent scale other than one makes the check below meaningful: the child's local scale must
    // be one and must not make up for the parent's.
    root->transform()->SetLocalScale({3, 3, 3});
    // With a template argument the helper returns the added component instead of the RectLayout,
    // which is still on the same object with the given size.
    Image* image = VqGameObjectExtensions::AddGameObjectRT<Image>(*root, "icon", 8, 9);
    ASSERT_NE(image, nullptr);
    GameObject* child = image->gameObject();
    EXPECT_EQ(child->name(), "icon");
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(child->transform()->localScale(), Vector3::one());
    ASSERT_NE(child->GetComponent<RectLayout>(), nullptr);
    EXPECT_EQ(child->GetComponent<RectLayout>()->sizeDelta, Vector2(8, 9));
}

TEST_F(ToolboxRender, FadeAllReplacesRunningFadesOfImagesAndTexts) {
    auto* image = root->AddComponent<Image>();
    auto* label = engine.CreateGameObject("label", root)->AddComponent<Text>();
    GameObject* hidden = engine.CreateGameObject("hidden", root);
    auto* hiddenImage = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    // Starts a long fade towards 0.9 and lets it run for one step, so FadeAll meets a label whose
    // alpha is already being driven.
    Tweens::Fade(
        *label, [label] { return label->color; }, [label](Color c) { label->color = c; }, 0.9f, 100.0f);
    engine.Step(kDt);
    VqGameObjectExtensions::FadeAll(*root, 0.2f, 0.5f);
    engine.Step(kDt);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 1.0f) << "fading over time, not at once";
    // 40 steps of 0.02 are 0.8 seconds, well past the 0.5 second fade. Had the label's first fade
    // survived, it would keep pulling the alpha away from 0.2.
    for (int i = 0; i < 40; ++i) engine.Step(kDt);
    EXPECT_FLOAT_EQ(image->color.a, 0.2f);
    EXPECT_FLOAT_EQ(label->color.a, 0.2f) << "the earlier fade was stopped";
    // The image on the inactive object is skipped and keeps its full alpha.
    EXPECT_FLOAT_EQ(hiddenImage->color.a, 1.0f);
    // Fading touches the alpha alone; the red channel is as before.
    EXPECT_EQ(label->color.r, 1.0f);
}
