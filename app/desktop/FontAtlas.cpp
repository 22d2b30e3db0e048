/*
 * Rasterises glyphs with FreeType on first use, packs them into one single-channel texture, and
 * lays out text as rectangles with texture coordinates into it. Layout decodes the text, breaks it
 * into lines and asks GetGlyph for each character, which may upload a bitmap. When the texture is
 * full it is emptied and refilled, after a hook has let pending drawing finish. Init needs a
 * current OpenGL context, and so does any layout that meets a new glyph.
 */
#include "app/desktop/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace velquin::desktop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// One free texel after each glyph keeps linear filtering from blending in its neighbour.
constexpr int kPadding = 1;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;

// The size fills the upper 32 bits and the code point the lower, so the same letter at two sizes
// has two entries: 'A' at 32 pixels is 0x2000000041.
uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

struct FontAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The size last set on the face, which Metrics and GetGlyph share; 0 until one is set.
    int currentSize = 0;
};

FontAtlas::FontAtlas() : _ft(new Impl) {}

// The texture needs its context still current here. The face belongs to the library, so it is
// released first.
FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
    if (_ft->face) FT_Done_Face(_ft->face);
    if (_ft->library) FT_Done_FreeType(_ft->library);
    delete _ft;
}

bool FontAtlas::Init(const std::string& fontFile) {
    if (FT_Init_FreeType(&_ft->library) != 0) {
        engine::Log::Error("velquin: FreeType does not start");
        return false;
    }
    if (FT_New_Face(_ft->library, fontFile.c_str(), 0, &_ft->face) != 0) {
        engine::Log::Error("velquin: the font " + fontFile + " cannot be read (package fonts-dejavu-core)");
        return false;
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Starts the texture at zero coverage, so texels without a glyph add nothing.
    std::vector<uint8_t> zero(static_cast<size_t>(_atlasSize) * static_cast<size_t>(_atlasSize), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlasSize, _atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Bad input does not stop the decoding: the offending byte becomes U+FFFD and reading resumes at
// the next one. The bytes C3 28 give U+FFFD and then '('.
std::u32string FontAtlas::DecodeUtf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // A stray continuation byte or a sequence cut off by the end of the text stops here,
        // before the loop below could read past the end.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask drops the length marker of the first byte. For E2 82 AC the length is 3 and the
        // mask 0x0F, leaving 2; adding six bits at a time gives 0x82 and then 0x20AC, the euro
        // sign.
        char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

void FontAtlas::Reset() {
    // The hook must run first: queued quads still point at the old glyphs, whose texels the next
    // uploads overwrite. Size metrics stay, since they do not depend on the atlas.
    if (_beforeReset) _beforeReset();
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. After 10 x 12 and 8 x 15,
// placed at x 0 and 11, the shelf is 16 high with padding, so the next one starts 16 lower.
// Returns false when the glyph is larger than the atlas or no height is left.
bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + kPadding > _atlasSize || height + kPadding > _atlasSize) return false;
    if (_shelfX + width + kPadding > _atlasSize) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kPadding > _atlasSize) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height + kPadding);
    return true;
}

FontAtlas::SizeMetrics FontAtlas::Metrics(int pixelSize) {
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    SizeMetrics m;
    if (_ft->face && FT_Set_Pixel_Sizes(_ft->face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        _ft->currentSize = pixelSize;
        // FreeType gives these in 64ths of a pixel: 1184 is 18.5 pixels.
        m.ascender = static_cast<float>(_ft->face->size->metrics.ascender) / 64.0f;
        m.lineHeight = static_cast<float>(_ft->face->size->metrics.height) / 64.0f;
    }
    return _metrics[pixelSize] = m;
}

// Looks the glyph up or renders and uploads it. The reference lasts only until the atlas is next
// reset, which a later call for a new glyph can cause, so read it before asking for another.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint, int pixelSize) {
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph glyph;
    FT_Face face = _ft->face;
    if (face && (_ft->currentSize == pixelSize ||
                 FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0)) {
        _ft->currentSize = pixelSize;
        FT_UInt index = FT_Get_Char_Index(face, codepoint);
        // A character the font lacks is shown as U+FFFD; if that is missing too, index 0 draws the
        // font's own missing-glyph shape.
        if (index == 0) index = FT_Get_Char_Index(face, kReplacement);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            glyph.bearingX = face->glyph->bitmap_left;
            glyph.bearingY = face->glyph->bitmap_top;
            glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
            // A space has no bitmap and takes no atlas room, but its advance is already stored.
            if (glyph.width > 0 && glyph.height > 0) {
                int x = 0, y = 0;
                if (!Reserve(glyph.width, glyph.height, x, y)) {
                    Reset();
                    // Failing even in an empty atlas means the glyph is too large for it. It keeps
                    // its advance, so the text around it stays in place, but has no picture.
                    if (!Reserve(glyph.width, glyph.height, x, y)) glyph.width = glyph.height = 0;
                }
                if (glyph.width > 0) {
                    glyph.atlasX = x;
                    glyph.atlasY = y;
                    glBindTexture(GL_TEXTURE_2D, _texture);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    // FreeType may pad its rows, so the upload steps by the bitmap's pitch. The
                    // setting is global to the context and goes back to 0 so that other texture
                    // uploads are not skewed.
                    glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, glyph.width, glyph.height, GL_RED,
                                    GL_UNSIGNED_BYTE, bitmap.buffer);
                    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                }
            }
        }
    }
    // Failures are stored as well, so a glyph that cannot be loaded is not tried again on each
    // use.
    return _glyphs[key] = glyph;
}

// Fills `out` with rectangles measured from the box's lower left corner, y upwards. The text is
// not clipped: what does not fit runs over the edges.
void FontAtlas::Layout(std::string_view utf8, int pixelSize, engine::Vector2 boxSize,
                       engine::TextAnchor alignment, std::vector<PlacedGlyph>& out) {
    out.clear();
    if (!_ft->face || utf8.empty()) return;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::u32string text = DecodeUtf8(utf8);
    const SizeMetrics metrics = Metrics(pixelSize);

    // Lines as ranges of code points, broken at '\n' and wrapped at spaces.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](char32_t c) { return GetGlyph(c, pixelSize).advance; };
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    size_t lastSpace = std::u32string::npos;
    float widthAtSpace = 0.0f;
    // Goes one step past the last character so that the final line is closed too. Text ending in
    // '\n' therefore gets an empty last line, which counts towards the block's height.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back({lineStart, i, lineWidth});
            lineStart = i + 1;
            lineWidth = 0.0f;
            lastSpace = std::u32string::npos;
            continue;
        }
        const float advance = advanceOf(text[i]);
        if (text[i] == U' ') {
            lastSpace = i;
            // Measured before the space, so the space at a break does not push centred or
            // right-aligned text aside.
            widthAtSpace = lineWidth;
        }
        // Breaks at the last space once a character passes the edge. In a box 50 wide with
        // advances of 10, "ab cdef" overflows at 'e': the first line is "ab", width 20, and the
        // next starts at 'c'. A word with no space before it stays whole and overflows.
        if (lineWidth + advance > boxSize.x && text[i] != U' ' && lastSpace != std::u32string::npos &&
            lastSpace > lineStart) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            lineWidth = 0.0f;
            // Measures again what moves down to the new line, here 'c' and 'd' for 20; the current
            // character is added below.
            for (size_t k = lineStart; k < i; ++k) lineWidth += advanceOf(text[k]);
            lastSpace = std::u32string::npos;
        }
        lineWidth += advance;
    }

    // The nine anchors count row by row, so value 5 is column 2, row 1: right, middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float blockHeight = metrics.lineHeight * static_cast<float>(lines.size());
    // The top edge of the text block. In a box 100 high, a block of 40 starts at 100, 70 or 40 for
    // upper, middle and lower.
    float top = boxSize.y;
    if (row == 1) top = 0.5f * (boxSize.y + blockHeight);
    if (row == 2) top = blockHeight;
    const float atlas = static_cast<float>(_atlasSize);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = column == 0 ? 0.0f : column == 1 ? 0.5f * (boxSize.x - line.width) : boxSize.x - line.width;
        // Whole-pixel starts keep glyph bitmaps aligned with the pixel grid, where fractions would
        // blur them.
        x = std::round(x);
        const float baseline =
            std::round(top - metrics.ascender - metrics.lineHeight * static_cast<float>(l));
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = GetGlyph(text[i], pixelSize);
            if (g.width > 0 && g.height > 0) {
                PlacedGlyph placed;
                // The bearing runs from the baseline up to the bitmap's top, so a bearing of 12
                // with a height of 15 puts the lower edge 3 below the baseline.
                placed.rect = engine::Rect(x + static_cast<float>(g.bearingX),
                                           baseline + static_cast<float>(g.bearingY - g.height),
                                           static_cast<float>(g.width), static_cast<float>(g.height));
                // Bitmaps are stored top row first while the rectangle's y points up, so its lower
                // edge takes the larger v.
                placed.uvMin = {static_cast<float>(g.atlasX) / atlas,
                                static_cast<float>(g.atlasY + g.height) / atlas};
                placed.uvMax = {static_cast<float>(g.atlasX + g.width) / atlas,
                                static_cast<float>(g.atlasY) / atlas};
                out.push_back(placed);
            }
            x += g.advance;
        }
    }
}

}  // namespace velquin::desktop
