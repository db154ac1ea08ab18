/*
 * Turns UTF-8 text into widths, heights and textured quads using a baked glyph atlas. Measuring
 * and layout both start by decoding the text into lines of code points, then look up glyphs and
 * kerning at the baked size and scale by `pixelSize / bakeSize_`. `layout` aligns with the same
 * line widths that `measureWidth` reports, so a box sized from the measurement fits its text. The
 * font's tables are filled at construction and only read by the methods here.
 */
#include "app/render/Font.h"

#include <algorithm>
#include <utility>

#include "app/font/BuiltInFont.h"

namespace mc::app {
namespace {

// Splits UTF-8 into lines of code points; a malformed sequence becomes one U+FFFD.
std::vector<std::vector<char32_t>> decodeLines(std::string_view s) {
    // Starting with one line means empty text still measures as one line, and "a\n" gives two.
    std::vector<std::vector<char32_t>> lines(1);
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 0x6) {
            c = b & 0x1Fu, len = 2;
        } else if ((b >> 4) == 0xE) {
            c = b & 0x0Fu, len = 3;
        } else if ((b >> 3) == 0x1E) {
            c = b & 0x07u, len = 4;
        }
        // A sequence cut off by the end of the text uses up just its lead byte, which also keeps
        // `s[i + k]` in range.
        if (len > 1 && i + len > s.size()) c = 0xFFFD, len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            // `k` is at least 1 here, so decoding moves on: the bytes C3 41 give U+FFFD and then
            // 'A'.
            if ((cont >> 6) != 0x2) {
                c = 0xFFFD, len = k;  // start again at the byte that broke the sequence
                break;
            }
            // Each continuation byte adds six bits: C3 A9 becomes (0x03 << 6) | 0x29 = 0xE9.
            c = (c << 6) | (cont & 0x3Fu);
        }
        i += len;
        // Line breaks are not stored as glyphs, and dropping '\r' makes CRLF text lay out like LF
        // text.
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

Font::Font(FontAtlas atlas)
    : kerning_(std::move(atlas.kerning)),
      atlas_(std::move(atlas.texels)),
      mipmaps_(std::move(atlas.mipmaps)),
      atlasWidth_(atlas.width),
      atlasHeight_(atlas.height),
      bakeSize_(atlas.bakeSize),
      ascent_(atlas.ascent),
      descent_(atlas.descent),
      lineGap_(atlas.lineGap),
      unitScale_(atlas.unitScale) {
    for (const FontGlyph& g : atlas.glyphs) glyphs_.emplace(g.codepoint, g);
}

Font::~Font() = default;

std::unique_ptr<Font> Font::builtIn() {
    return std::make_unique<Font>(builtInFontAtlas());
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    FontAtlas atlas;
    if (!FontAtlas::bake(path, atlas, error)) return nullptr;
    return std::make_unique<Font>(std::move(atlas));
}

// A character the atlas lacks is drawn as '?'. The atlas itself must contain '?', as `at` throws
// otherwise.
const Font::Glyph& Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : glyphs_.at('?');
}

float Font::kerning(const Glyph& a, const Glyph& b) const {
    // The left glyph's index fills the high 16 bits, so indices 3 and 5 make 0x00030005. The
    // binary search relies on `kerning_` being sorted by this same key.
    const std::uint32_t pair =
        static_cast<std::uint32_t>(a.index) << 16 | static_cast<std::uint32_t>(b.index);
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), pair,
                                     [](const FontKerning& k, std::uint32_t p) { return k.pair < p; });
    return it != kerning_.end() && it->pair == pair ? static_cast<float>(it->units) * unitScale_ : 0.0f;
}

float Font::lineWidth(const std::vector<char32_t>& line, float scale) const {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = glyph(line[i]);
        w += g.advance;
        if (i + 1 < line.size()) {
            w += kerning(g, glyph(line[i + 1]));
        }
    }
    return w * scale;
}

float Font::measureWidth(std::string_view text, float pixelSize) const {
    const float scale = pixelSize / bakeSize_;
    float widest = 0.0f;
    for (const auto& line : decodeLines(text)) widest = std::max(widest, lineWidth(line, scale));
    return widest;
}

float Font::lineAdvance(float pixelSize) const {
    // `descent_` is negative, so subtracting it adds its depth: 38, -10 and gap 0 baked at 48 give
    // an advance of 24 at size 24.
    return (ascent_ - descent_ + lineGap_) * pixelSize / bakeSize_;
}

float Font::measureHeight(std::string_view text, float pixelSize) const {
    // There is at least one line. The first takes `pixelSize` and later ones an advance each:
    // three lines at size 20 with advance 22 are 64 high.
    const auto lines = static_cast<float>(decodeLines(text).size());
    return pixelSize + (lines - 1.0f) * lineAdvance(pixelSize);
}

void Font::layout(std::string_view text, float pixelSize, PixelRect box, TextAlign alignX, TextAlign alignY,
                  std::vector<GlyphQuad>& out) const {
    const float scale = pixelSize / bakeSize_;
    const auto lines = decodeLines(text);
    const float blockHeight = pixelSize + static_cast<float>(lines.size() - 1) * lineAdvance(pixelSize);
    // +Y is up, so Start rests the block on the bottom edge. For a box from 0 to 100 and a block
    // 40 high, Start, Center and End put the top at 40, 70 and 100.
    float top = box.y + box.h;
    if (alignY == TextAlign::Start) top = box.y + blockHeight;
    if (alignY == TextAlign::Center) top = box.y + (box.h + blockHeight) * 0.5f;
    float baseline = top - ascent_ * scale;
    const float invW = 1.0f / static_cast<float>(atlasWidth_);
    const float invH = 1.0f / static_cast<float>(atlasHeight_);
    for (const auto& line : lines) {
        const float width = lineWidth(line, scale);
        float pen = box.x;
        if (alignX == TextAlign::Center) pen = box.x + (box.w - width) * 0.5f;
        if (alignX == TextAlign::End) pen = box.x + box.w - width;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = glyph(line[i]);
            // Glyphs without pixels, such as a space, emit no quad but still move the pen.
            if (g.width > 0) {
                GlyphQuad q;
                q.min = {pen + g.left * scale, baseline + (g.top - static_cast<float>(g.height)) * scale};
                q.max = {pen + (g.left + static_cast<float>(g.width)) * scale, baseline + g.top * scale};
                // Atlas rows run downwards from the glyph's top, so the quad's bottom corner takes
                // the larger v.
                q.uvMin = {static_cast<float>(g.atlasX) * invW,
                           static_cast<float>(g.atlasY + g.height) * invH};
                q.uvMax = {static_cast<float>(g.atlasX + g.width) * invW,
                           static_cast<float>(g.atlasY) * invH};
                out.push_back(q);
            }
            pen += g.advance * scale;
            if (i + 1 < line.size()) pen += kerning(g, glyph(line[i + 1])) * scale;
        }
        baseline -= lineAdvance(pixelSize);
    }
}

}  // namespace mc::app
