#pragma once
// Draws the interface: overlay canvases over the screen in sorting order, world-space canvases in
// the scene, each tree in hierarchy order (later siblings and children on top). Images show their
// sprite (a PNG, or the shape a placeholder sprite describes) tinted by their colour, cut by their
// fill amount; buttons, sliders and toggles tint their graphic by their pointer state; texts are
// laid out in their rectangle.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/QuadBatch.h"
#include "app/desktop/TextureCache.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {
class Canvas;
class Engine;
class GameObject;
class Graphic;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace velquin::desktop {

class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, FontAtlas& font, TextureCache& textures)
        : _batch(batch), _font(font), _textures(textures) {}

    // Overlay canvases, over everything drawn before, on a screen of `width` x `height` pixels.
    void RenderOverlays(engine::Engine& engine, int width, int height);
    // World-space canvases seen through `viewProjection`, depth-tested against the scene.
    void RenderWorldCanvases(engine::Engine& engine, const engine::Matrix4x4& viewProjection, int width,
                             int height);

    // The sprite asset of an image's sprite path, cached; null when there is none.
    std::shared_ptr<engine::Sprite> SpriteOf(engine::Engine& engine, const std::string& path);
    // The texture of a PNG sprite; 0 when it cannot be decoded.
    GLuint ImageTexture(const engine::Sprite& sprite) { return _textures.Image(sprite.imageFile()); }
    // Draws a picture in `rect` (its units): a PNG, or the placeholder shape, or a plain rectangle;
    // `unitScale` is the size of one of the picture's pixels in the rectangle's units; `disabled` greys it.
    void DrawSprite(const engine::Sprite* sprite, const engine::Rect& rect, engine::Color tint,
                    float unitScale, bool disabled = false);
    // Draws `text` in `rect` (its units) at a size of `fontPixels` screen pixels; `pixelsPerUnit` is
    // the size of one of the rectangle's units on the screen.
    void DrawText(const std::string& text, float fontPixels, engine::TextAnchor alignment,
                  const engine::Rect& rect, float pixelsPerUnit, engine::Color color);

    // The tint of each pointer state (normal, highlighted, pressed, disabled).
    static engine::Color StateTint(int state);
    // How a disabled widget's picture or label of `color` is drawn.
    static engine::Color DisabledLook(engine::Color color);

private:
    struct Pass {
        // Screen pixels per layout unit, for the size texts are rasterised at.
        float pixelsPerUnit = 1.0f;
        std::unordered_map<const engine::Graphic*, engine::Color> tints;
        // Pictures and labels of disabled buttons.
        std::unordered_set<const engine::Graphic*> disabled;
    };
    // How a sprite is drawn in a rectangle: its texture, shape and colour.
    struct Look {
        GLuint texture = 0;
        QuadStyle style;
        engine::Color color;
    };
    Look LookOf(const engine::Sprite* sprite, const engine::Rect& rect, engine::Color tint, float unitScale,
                bool disabled);
    void DrawTree(const engine::GameObject& object, const engine::LayoutFrame& parentFrame, Pass& pass);
    void DrawObject(const engine::GameObject& object, const engine::LayoutFrame& frame, Pass& pass);
    void DrawImage(const engine::Image& image, const engine::Rect& rect, engine::Color color, float unitScale,
                   bool disabled);
    void DrawToggle(const engine::Toggle& toggle, const engine::Rect& rect);
    static void CollectTints(const engine::GameObject& root, Pass& pass);

    QuadBatch& _batch;
    FontAtlas& _font;
    TextureCache& _textures;
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _sprites;
    std::vector<PlacedGlyph> _glyphs;
};

}  // namespace velquin::desktop
