#pragma once
// Texts in UTF-8 rasterised with FreeType from one font file into a texture of glyph coverage that
// fills as glyphs are asked for (a glyph per character and pixel size), and laid out in a box:
// explicit line breaks, word wrapping to the box's width, and the nine alignments.
#include "app/desktop/Gl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace velquin::desktop {

// One glyph placed in its box: pixels with the origin at the box's bottom-left corner, y up.
struct PlacedGlyph {
    engine::Rect rect;
    engine::Vector2 uvMin;  // bottom-left
    engine::Vector2 uvMax;  // top-right
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False (logged) when the font cannot be read.
    bool Init(const std::string& fontFile);
    // Called before the texture is wiped to make room, so quads that use it can be drawn first.
    void SetBeforeReset(std::function<void()> callback) { _beforeReset = std::move(callback); }

    // Lays `utf8` out at `pixelSize` in a box of `boxSize` pixels. Invalid UTF-8 bytes show as U+FFFD.
    void Layout(std::string_view utf8, int pixelSize, engine::Vector2 boxSize, engine::TextAnchor alignment,
                std::vector<PlacedGlyph>& out);
    GLuint texture() const { return _texture; }

    // Code points of UTF-8 text (exposed for tests).
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Glyph {
        int width = 0, height = 0;
        int bearingX = 0, bearingY = 0;
        float advance = 0.0f;
        int atlasX = 0, atlasY = 0;
    };
    struct SizeMetrics {
        float ascender = 0.0f;
        float lineHeight = 0.0f;
    };
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    SizeMetrics Metrics(int pixelSize);
    bool Reserve(int width, int height, int& x, int& y);
    void Reset();

    struct Impl;
    Impl* _ft;
    GLuint _texture = 0;
    int _atlasSize = 1024;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::unordered_map<int, SizeMetrics> _metrics;
    std::function<void()> _beforeReset;
};

}  // namespace velquin::desktop
