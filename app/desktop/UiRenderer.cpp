/*
 * Draws the interface by walking each root canvas's object tree and sending quads to the shared
 * batch, parents before children so that children lie on top. For each canvas a Pass is filled
 * first with the tints and greyed graphics of its widgets, and DrawObject then looks every picture
 * and text up in it. Overlay canvases are drawn in screen pixels, world canvases in their own
 * units through the camera's matrix, with a pixels-per-unit factor that keeps text sharp. Sprites
 * are resolved to a texture, colour and quad style by LookOf, whether the picture is drawn whole
 * or partly filled.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/CrossPromo/VideoView.h"

namespace velquin::desktop {
namespace {

// Rounded corners of placeholder pictures: a quarter of the smaller side of the picture's own size,
// so that a picture stretched over a large panel keeps the corners it has at its size.
constexpr float kCornerShare = 0.25f;
const engine::Color kSwitchOn(0.30f, 0.78f, 0.40f, 1.0f);
const engine::Color kSwitchOff(0.62f, 0.62f, 0.66f, 1.0f);

engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool IsDrawn(const engine::Component* c) {
    return c && c->enabled();
}

// Lower sorting orders come first and so end up underneath. The stable sort leaves canvases of
// equal order as the engine returned them, so they do not swap places through sorting.
std::vector<engine::Canvas*> RootCanvases(engine::Engine& engine, engine::CanvasRenderMode mode) {
    std::vector<engine::Canvas*> out;
    for (engine::Canvas* c : engine.FindObjectsOfType<engine::Canvas>())
        if (c->enabled() && c->renderMode == mode && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace

// The result is multiplied into the graphic's own colour, so white means no change.
engine::Color UiRenderer::StateTint(int state) {
    switch (static_cast<engine::SelectionState>(state)) {
        case engine::SelectionState::Highlighted:
            return {0.96f, 0.96f, 0.96f, 1.0f};
        case engine::SelectionState::Pressed:
            return {0.78f, 0.78f, 0.78f, 1.0f};
        // A disabled widget is drawn grey by DisabledLook rather than faded, so it stays readable.
        case engine::SelectionState::Disabled:
            break;
        case engine::SelectionState::Normal:
            break;
    }
    return engine::Color::white();
}

// Has to run before the canvas is drawn, as DrawObject only reads the results. When several
// widgets share a target graphic, the last one visited sets its tint.
void UiRenderer::CollectTints(const engine::GameObject& root, Pass& pass) {
    for (const engine::Selectable* s : root.GetComponentsInChildren<engine::Selectable>()) {
        // A widget without a target graphic tints the picture on its own object.
        const engine::Graphic* target = s->targetGraphic.get();
        if (!target) target = s->gameObject()->GetComponent<engine::Graphic>();
        if (target) pass.tints[target] = StateTint(static_cast<int>(s->currentSelectionState()));
    }
    // A disabled button turns grey with its labels, so an arrow or a button that cannot be pressed
    // reads as such as a whole. Sliders are left out: most show a value (health, cooldowns) and are
    // never pressed.
    for (const engine::Button* s : root.GetComponentsInChildren<engine::Button>()) {
        if (s->currentSelectionState() != engine::SelectionState::Disabled) continue;
        const engine::Graphic* target = s->targetGraphic.get();
        if (!target) target = s->gameObject()->GetComponent<engine::Graphic>();
        // The target and the labels are only marked here; the grey is worked out at drawing time,
        // once their final colours are known.
        if (target) pass.disabled.insert(target);
        for (const engine::Text* label : s->gameObject()->GetComponentsInChildren<engine::Text>())
            pass.disabled.insert(label);
    }
}

// The weights are the Rec. 709 luminance ones and add up to 1, so white stays white while pure
// green becomes a light 0.72 and pure blue a dark 0.07. Alpha is kept.
engine::Color UiRenderer::DisabledLook(engine::Color color) {
    // The grey of the colour's lightness: a disabled button keeps the contrast of its label.
    const float grey = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    return {grey, grey, grey, color.a};
}

void UiRenderer::RenderOverlays(engine::Engine& engine, int width, int height) {
    _batch.Begin(engine::Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                          -1.0f, 1.0f),
                 false);
    for (engine::Canvas* canvas : RootCanvases(engine, engine::CanvasRenderMode::ScreenSpaceOverlay)) {
        Pass pass;
        CollectTints(*canvas->gameObject(), pass);
        // The canvas object's own pictures cover the whole screen; its rectangle does not apply.
        const engine::LayoutFrame root = canvas->RootFrame();
        DrawObject(*canvas->gameObject(), root, pass);
        for (const auto& child : canvas->gameObject()->children()) DrawTree(*child, root, pass);
    }
    _batch.End();
}

// Each canvas has a batch of its own because its model matrix is part of the batch's transform;
// the quads themselves are in canvas units.
void UiRenderer::RenderWorldCanvases(engine::Engine& engine, const engine::Matrix4x4& viewProjection,
                                     int width, int height) {
    for (engine::Canvas* canvas : RootCanvases(engine, engine::CanvasRenderMode::WorldSpace)) {
        const engine::GameObject& object = *canvas->gameObject();
        const engine::Matrix4x4 model = object.transform()->localToWorldMatrix();
        _batch.Begin(viewProjection * model, true);
        // The canvas's own rectangle, centred on its pivot at the object's position.
        engine::LayoutFrame root;
        const auto* layout = object.GetComponent<engine::RectLayout>();
        const engine::Vector2 size = layout ? layout->sizeDelta : engine::Vector2(100.0f, 100.0f);
        const engine::Vector2 pivot = layout ? layout->pivot : engine::Vector2(0.5f, 0.5f);
        // The pivot ends up at the local origin: a 100 x 100 canvas with its pivot at 0.5, 0.5
        // spans -50 to 50 both ways.
        root.rect = engine::Rect(-size.x * pivot.x, -size.y * pivot.y, size.x, size.y);
        // How many screen pixels one canvas unit covers near its centre.
        const engine::Vector4 a = viewProjection * model * engine::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        const engine::Vector4 b = viewProjection * model * engine::Vector4(0.0f, 1.0f, 0.0f, 1.0f);
        Pass pass;
        // Both points must be in front of the camera for the division by w to mean anything;
        // otherwise the Pass keeps its default scale.
        if (a.w > 1e-4f && b.w > 1e-4f) {
            // Normalised coordinates span 2 across the viewport, hence the half: a step of 0.01
            // upwards on a view 1000 pixels high is 5 pixels per unit. The lower bound keeps the
            // scale above zero, which DrawText needs to divide by it.
            const float dx = (b.x / b.w - a.x / a.w) * 0.5f * static_cast<float>(width);
            const float dy = (b.y / b.w - a.y / a.w) * 0.5f * static_cast<float>(height);
            pass.pixelsPerUnit = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
        }
        CollectTints(object, pass);
        DrawObject(object, root, pass);
        for (const auto& child : object.children()) DrawTree(*child, root, pass);
        _batch.End();
    }
}

void UiRenderer::DrawTree(const engine::GameObject& object, const engine::LayoutFrame& parentFrame,
                          Pass& pass) {
    // An inactive object hides its whole subtree, since the walk stops here.
    if (!object.activeSelf()) return;
    const engine::LayoutFrame frame = engine::RectLayout::ChildFrame(parentFrame, object);
    DrawObject(object, frame, pass);
    for (const auto& child : object.children()) DrawTree(*child, frame, pass);
}

void UiRenderer::DrawObject(const engine::GameObject& object, const engine::LayoutFrame& frame, Pass& pass) {
    const engine::Rect rect = frame.ScreenRect();
    // Only this object's own graphics are skipped when its rectangle is empty; DrawTree still
    // visits the children, which have frames of their own.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    for (const auto& component : object.components()) {
        if (!IsDrawn(component.get())) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
            engine::Color color = image->color;
            if (auto it = pass.tints.find(image); it != pass.tints.end()) color = Multiply(color, it->second);
            // The grey is left to LookOf rather than applied to the colour here, because the
            // sprite's colour has yet to be multiplied in.
            DrawImage(*image, rect, color, frame.scale.y, pass.disabled.contains(image));
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
            engine::Color color = text->color;
            if (auto it = pass.tints.find(text); it != pass.tints.end()) color = Multiply(color, it->second);
            if (pass.disabled.contains(text)) color = DisabledLook(color);
            // The layout scale and the canvas's pixel scale both enter the size: a font of 20 at
            // layout scale 1.5 and 2 pixels per unit is laid out at 60 pixels.
            DrawText(text->text, static_cast<float>(text->fontSize) * frame.scale.y * pass.pixelsPerUnit,
                     text->alignment, rect, pass.pixelsPerUnit, color);
        } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(component.get())) {
            DrawToggle(*toggle, rect);
        }
    }
}

// The loaded result is kept even when it is null, so a path that gives no sprite is not loaded
// again for every image and frame.
std::shared_ptr<engine::Sprite> UiRenderer::SpriteOf(engine::Engine& engine, const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = _sprites.find(path);
    if (it != _sprites.end()) return it->second;
    auto sprite = engine.GetSystem<engine::ResourceStore>().Load<engine::Sprite>(path);
    return _sprites[path] = sprite;
}

// Without a sprite the look is a plain rectangle in the tint. `unitScale` brings the sprite's own
// size into the units of `rect`, which the corner radius needs.
UiRenderer::Look UiRenderer::LookOf(const engine::Sprite* sprite, const engine::Rect& rect,
                                    engine::Color tint, float unitScale, bool disabled) {
    Look look;
    look.texture = _batch.whiteTexture();
    look.color = disabled ? DisabledLook(tint) : tint;
    if (!sprite) return look;
    switch (sprite->shape()) {
        case engine::SpriteShape::Image:
            look.texture = _textures.Image(sprite->imageFile());
            break;
        case engine::SpriteShape::Circle:
            look.style.shape = QuadShape::Ellipse;
            break;
        case engine::SpriteShape::RoundedRectangle:
            look.style.shape = QuadShape::RoundedRect;
            look.style.size = rect.size();
            {
                const float drawn = std::min(rect.width, rect.height);
                const float own =
                    static_cast<float>(std::min(sprite->size().x, sprite->size().y)) * unitScale;
                // The radius never exceeds a quarter of the drawn smaller side. A 40 x 40 sprite
                // at scale 2 counts as 80, so a 300 x 200 panel gets a radius of 20, while a 60 x
                // 60 one gets 15. A sprite without a size falls back to the drawn side.
                look.style.cornerRadius = kCornerShare * (own > 0.0f ? std::min(own, drawn) : drawn);
                break;
            }
        case engine::SpriteShape::Rectangle:
            break;
    }
    look.color = Multiply(tint, sprite->color());
    // Greyed after the multiplication, so that the sprite's own colour is removed as well as the
    // tint.
    if (disabled) look.color = DisabledLook(look.color);
    return look;
}

void UiRenderer::DrawSprite(const engine::Sprite* sprite, const engine::Rect& rect, engine::Color tint,
                            float unitScale, bool disabled) {
    const Look look = LookOf(sprite, rect, tint, unitScale, disabled);
    _batch.SetTexture(look.texture);
    // v runs from 1 at the bottom to 0 at the top, because textures store their top row first
    // while y points up.
    _batch.Rect(rect, {0.0f, 1.0f}, {1.0f, 0.0f}, look.color, look.style);
}

void UiRenderer::DrawImage(const engine::Image& image, const engine::Rect& rect, engine::Color color,
                           float unitScale, bool disabled) {
    engine::Engine* engine = image.gameObject()->engine();
    // An image that belongs to no engine gets no sprite and is drawn as a plain rectangle.
    std::shared_ptr<engine::Sprite> sprite = engine ? SpriteOf(*engine, image.sprite) : nullptr;
    // The cross-promotion box shows its video's current picture in place of the image's sprite.
    if (const auto* video = image.gameObject()->GetComponent<Velquin::GameUtils::VideoView>();
        video && video->frame().index >= 0) {
        const sdk::VideoFrame& f = video->frame();
        // The view's address is the key and the frame index the version, so the pixels are
        // uploaded only when the index changes. An index below zero means there is no picture yet,
        // and the sprite is drawn instead.
        _batch.SetTexture(_textures.Dynamic(video, f.index, f.width, f.height, f.rgba));
        _batch.Rect(rect, {0.0f, 1.0f}, {1.0f, 0.0f}, color, {});
        return;
    }
    if (image.type != engine::ImageType::Filled || image.fillAmount() >= 1.0f) {
        DrawSprite(sprite.get(), rect, color, unitScale, disabled);
        return;
    }
    const float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    Look look = LookOf(sprite.get(), rect, color, unitScale, disabled);
    _batch.SetTexture(look.texture);
    if (image.fillMethod == engine::ImageFillMethod::Radial360) {
        // The quad keeps its full rectangle and texture range; the style carries the share to
        // show, its origin and its direction.
        look.style.radialFill = amount;
        look.style.radialOrigin = image.fillOrigin;
        look.style.radialClockwise = image.fillClockwise;
        _batch.Rect(rect, {0.0f, 1.0f}, {1.0f, 0.0f}, look.color, look.style);
        return;
    }
    // A bar: the shown part is cut from the origin edge, texture coordinates with it; rounded
    // corners keep the whole picture's radius.
    engine::Rect part = rect;
    engine::Vector2 uvMin{0.0f, 1.0f}, uvMax{1.0f, 0.0f};
    if (image.fillMethod == engine::ImageFillMethod::Horizontal) {
        // With an amount of 0.25 on a bar 200 wide starting at 0, origin 1 shows x from 150 to 200
        // with u from 0.75 to 1; any other origin shows 0 to 50 with u up to 0.25. Cutting both
        // alike keeps the picture from being squeezed.
        part.width = rect.width * amount;
        if (image.fillOrigin == 1) {
            part.x = rect.xMax() - part.width;
            uvMin.x = 1.0f - amount;
        } else {
            uvMax.x = amount;
        }
    } else {
        // The same cut upwards, with v reversed: at 0.25 the top origin takes v from 0.25 to 0,
        // and the bottom one from 1 to 0.75.
        part.height = rect.height * amount;
        if (image.fillOrigin == 1) {
            part.y = rect.yMax() - part.height;
            uvMin.y = amount;
        } else {
            uvMax.y = 1.0f - amount;
        }
    }
    // LookOf stored the size of the whole rectangle; the style has to describe the quad actually
    // drawn.
    look.style.size = part.size();
    _batch.Rect(part, uvMin, uvMax, look.color, look.style);
}

// All sizes follow from the row: one of 400 x 50 gives a track 30 high and 54 wide, 12.5 from the
// right edge. Halving the width in the minimum keeps the track from outgrowing a narrow row.
void UiRenderer::DrawToggle(const engine::Toggle& toggle, const engine::Rect& rect) {
    // A switch at the right end of the toggle's row: a track with a knob on the side of its value.
    const float trackHeight = 0.6f * std::min(rect.height, rect.width * 0.5f);
    const float trackWidth = 1.8f * trackHeight;
    const float margin = 0.25f * rect.height;
    const engine::Rect track(rect.xMax() - margin - trackWidth, rect.y + 0.5f * (rect.height - trackHeight),
                             trackWidth, trackHeight);
    // A toggle that cannot be used is shown at half opacity, track and knob alike.
    const float alpha = toggle.IsInteractable() ? 1.0f : 0.5f;
    QuadStyle pill;
    pill.shape = QuadShape::RoundedRect;
    pill.size = track.size();
    pill.cornerRadius = 0.5f * trackHeight;
    engine::Color trackColor = toggle.isOn() ? kSwitchOn : kSwitchOff;
    trackColor.a *= alpha;
    _batch.SetTexture(_batch.whiteTexture());
    _batch.Rect(track, {0, 0}, {1, 1}, trackColor, pill);
    const float knob = 0.84f * trackHeight;
    const float inset = 0.5f * (trackHeight - knob);
    // The inset is the gap left above and below the knob, 2.4 for a track of 30, and is used again
    // at its ends so that the knob sits evenly in the rounding.
    const float knobX = toggle.isOn() ? track.xMax() - inset - knob : track.x + inset;
    QuadStyle round;
    round.shape = QuadShape::Ellipse;
    _batch.Rect(engine::Rect(knobX, track.y + inset, knob, knob), {0, 0}, {1, 1}, {1.0f, 1.0f, 1.0f, alpha},
                round);
}

// `fontPixels` is in screen pixels but `rect` in canvas units. The caller must have begun the
// batch.
void UiRenderer::DrawText(const std::string& text, float fontPixels, engine::TextAnchor alignment,
                          const engine::Rect& rect, float pixelsPerUnit, engine::Color color) {
    // Text under 2 pixels is skipped as unreadable. The negated comparison also turns away a size
    // that is not a number.
    if (text.empty() || color.a <= 0.0f || !(fontPixels >= 2.0f)) return;
    const int pixelSize = static_cast<int>(std::lround(fontPixels));
    // Laid out in pixels, then mapped back into the rectangle's units.
    if (!(pixelsPerUnit > 0.0f)) return;
    // At 4 pixels per unit a rectangle 50 units wide is laid out as 200 pixels, and a glyph 8
    // pixels wide comes back as 2 units.
    const float toUnits = 1.0f / pixelsPerUnit;
    _font.Layout(text, pixelSize, rect.size() * pixelsPerUnit, alignment, _glyphs);
    _batch.SetTexture(_font.texture());
    QuadStyle style;
    style.shape = QuadShape::Glyph;
    for (const PlacedGlyph& g : _glyphs) {
        const engine::Rect r(rect.x + g.rect.x * toUnits, rect.y + g.rect.y * toUnits, g.rect.width * toUnits,
                             g.rect.height * toUnits);
        _batch.Rect(r, g.uvMin, g.uvMax, color, style);
    }
}

}  // namespace velquin::desktop
