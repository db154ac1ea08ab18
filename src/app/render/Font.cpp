#include "app/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace mc::app {
namespace {

constexpr float kBakeSize = 48.0f;  // line height of the atlas glyphs in texels
constexpr int kPadding = 6;         // texels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// Printable ASCII, Latin-1 and the punctuation a game's texts use.
std::vector<char32_t> bakedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
                       0x2192, 0x2193})
        cps.push_back(c);
    return cps;
}

// Splits UTF-8 into lines of code points; a malformed sequence becomes one U+FFFD.
std::vector<std::vector<char32_t>> decodeLines(std::string_view s) {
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
        if (len > 1 && i + len > s.size()) c = 0xFFFD, len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont >> 6) != 0x2) {
                c = 0xFFFD, len = k;  // start again at the byte that broke the sequence
                break;
            }
            c = (c << 6) | (cont & 0x3Fu);
        }
        i += len;
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// Fills each item's `pixels`, `width`, `height`, `left` and `top` from the glyph's distance field.
// The calling thread works too, so a thread that cannot be started only slows the bake.
template <class Items>
void bakeDistanceFields(const stbtt_fontinfo& info, float scale, Items& items) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < items.size(); i = next++) {
            auto& item = items[i];
            int w = 0, h = 0, xoff = 0, yoff = 0;
            item.pixels = stbtt_GetGlyphSDF(&info, scale, item.glyph.index, kPadding, kOnEdge,
                                            static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
            if (!item.pixels) continue;
            item.glyph.width = w;
            item.glyph.height = h;
            item.glyph.left = static_cast<float>(xoff);
            item.glyph.top = static_cast<float>(-yoff);
        }
    };
    const unsigned helpers = std::min(std::thread::hardware_concurrency(), 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font file";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.file.data(), offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    const float scale = stbtt_ScaleForPixelHeight(&impl.info, kBakeSize);
    font->unitScale_ = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;

    // The distance fields take most of the start-up: they are made on every core at once, each
    // glyph into its own slot, and packed afterwards in code-point order, so the atlas is the same
    // whatever the number of threads.
    struct Bitmap {
        char32_t codepoint;
        unsigned char* pixels = nullptr;
        Glyph glyph;
    };
    std::vector<Bitmap> bitmaps;
    for (char32_t c : bakedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(c));
        if (index == 0 && c != ' ') continue;
        Glyph g;
        g.index = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl.info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        bitmaps.push_back({c, nullptr, g});
    }
    bakeDistanceFields(impl.info, scale, bitmaps);

    // Shelf packing: glyphs left to right in rows as tall as the tallest glyph of the row.
    int x = 0, y = 0, rowHeight = 0;
    for (Bitmap& b : bitmaps) {
        if (!b.pixels) continue;
        const int w = b.glyph.width, h = b.glyph.height;
        if (x + w > kAtlasWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        b.glyph.atlasX = x;
        b.glyph.atlasY = y;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    font->atlasWidth_ = kAtlasWidth;
    font->atlasHeight_ = y + rowHeight;
    font->atlas_.assign(static_cast<std::size_t>(font->atlasWidth_) * font->atlasHeight_, 0);
    for (Bitmap& b : bitmaps) {
        for (int row = 0; row < b.glyph.height; ++row) {
            std::copy_n(b.pixels + row * b.glyph.width, b.glyph.width,
                        font->atlas_.begin() + (b.glyph.atlasY + row) * kAtlasWidth + b.glyph.atlasX);
        }
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
        font->glyphs_.emplace(b.codepoint, b.glyph);
    }
    if (!font->glyphs_.count('?')) {
        error = path + ": the font has no '?' glyph";
        return nullptr;
    }
    return font;
}

const Font::Glyph& Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : glyphs_.at('?');
}

float Font::kerning(const Glyph& a, const Glyph& b) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index)) * unitScale_;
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
    const float scale = pixelSize / kBakeSize;
    float widest = 0.0f;
    for (const auto& line : decodeLines(text)) widest = std::max(widest, lineWidth(line, scale));
    return widest;
}

float Font::lineAdvance(float pixelSize) const {
    return (ascent_ - descent_ + lineGap_) * pixelSize / kBakeSize;
}

float Font::measureHeight(std::string_view text, float pixelSize) const {
    const auto lines = static_cast<float>(decodeLines(text).size());
    return pixelSize + (lines - 1.0f) * lineAdvance(pixelSize);
}

void Font::layout(std::string_view text, float pixelSize, PixelRect box, TextAlign alignX, TextAlign alignY,
                  std::vector<GlyphQuad>& out) const {
    const float scale = pixelSize / kBakeSize;
    const auto lines = decodeLines(text);
    const float blockHeight = pixelSize + static_cast<float>(lines.size() - 1) * lineAdvance(pixelSize);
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
            if (g.width > 0) {
                GlyphQuad q;
                q.min = {pen + g.left * scale, baseline + (g.top - static_cast<float>(g.height)) * scale};
                q.max = {pen + (g.left + static_cast<float>(g.width)) * scale, baseline + g.top * scale};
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
