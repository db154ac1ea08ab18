#include "app/font/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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

struct Bitmap {
    unsigned char* pixels = nullptr;
    FontGlyph glyph;
};

// Fills each bitmap's `pixels` and its glyph's `width`, `height`, `left` and `top` from the
// glyph's distance field. The calling thread works too, so a thread that cannot be started (the
// browser has none) only slows the bake.
void bakeDistanceFields(const stbtt_fontinfo& info, float scale, std::vector<Bitmap>& items) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < items.size(); i = next++) {
            Bitmap& item = items[i];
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

// `p` to `q` by `weight` 256ths, rounded.
int lerp(int p, int q, int weight) {
    return p + (((q - p) * weight + 128) >> 8);
}

// Half of `size` texels along one axis: for each texel the nearer source texel and the weight of
// the next, from the linear sample at the texel's centre.
struct Tap {
    int first, second, weight;
};
std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out;
    for (int i = 0; i < to; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(to);
        const long fixed = std::lround(t * static_cast<float>(from) * 256.0f) - 128;
        const int first = static_cast<int>(fixed >> 8);
        out.push_back({std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1),
                       static_cast<int>(fixed & 255)});
    }
    return out;
}

}  // namespace

int FontAtlas::levelWidth(int level) const {
    return std::max(1, width >> level);
}

int FontAtlas::levelHeight(int level) const {
    return std::max(1, height >> level);
}

void FontAtlas::makeMipmaps() {
    mipmaps.clear();
    for (int level = 1; levelWidth(level - 1) > 1 || levelHeight(level - 1) > 1; ++level) {
        const std::vector<std::uint8_t>& above =
            level == 1 ? texels : mipmaps[static_cast<std::size_t>(level - 2)];
        const int w = levelWidth(level - 1), h = levelHeight(level - 1);
        const int dw = levelWidth(level), dh = levelHeight(level);
        const std::vector<Tap> across = taps(w, dw), down = taps(h, dh);
        std::vector<int> rows(static_cast<std::size_t>(dw) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < dw; ++x) {
                const Tap& a = across[static_cast<std::size_t>(x)];
                const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                rows[static_cast<std::size_t>(y * dw + x)] =
                    lerp(above[row + static_cast<std::size_t>(a.first)],
                         above[row + static_cast<std::size_t>(a.second)], a.weight);
            }
        }
        std::vector<std::uint8_t> smaller(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
        for (int y = 0; y < dh; ++y) {
            const Tap& d = down[static_cast<std::size_t>(y)];
            for (int x = 0; x < dw; ++x) {
                smaller[static_cast<std::size_t>(y * dw + x)] = static_cast<std::uint8_t>(
                    lerp(rows[static_cast<std::size_t>(d.first * dw + x)],
                         rows[static_cast<std::size_t>(d.second * dw + x)], d.weight));
            }
        }
        mipmaps.push_back(std::move(smaller));
    }
}

bool FontAtlas::bake(const std::string& path, FontAtlas& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font file";
        return false;
    }
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (file.empty() || offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) {
        error = path + ": not a TrueType font";
        return false;
    }
    FontAtlas atlas;
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    atlas.bakeSize = kBakeSize;
    atlas.unitScale = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas.ascent = static_cast<float>(ascent) * scale;
    atlas.descent = static_cast<float>(descent) * scale;
    atlas.lineGap = static_cast<float>(gap) * scale;

    // Each glyph's distance field goes into its own slot and the slots are packed afterwards in
    // code-point order, so the atlas is the same whatever the number of threads.
    std::vector<Bitmap> bitmaps;
    for (char32_t c : bakedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (index == 0 && c != ' ') continue;
        FontGlyph g;
        g.codepoint = c;
        g.index = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        bitmaps.push_back({nullptr, g});
    }
    bakeDistanceFields(info, scale, bitmaps);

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
    atlas.width = kAtlasWidth;
    atlas.height = y + rowHeight;
    atlas.texels.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);
    for (Bitmap& b : bitmaps) {
        for (int row = 0; row < b.glyph.height; ++row) {
            std::copy_n(b.pixels + row * b.glyph.width, b.glyph.width,
                        atlas.texels.begin() + (b.glyph.atlasY + row) * kAtlasWidth + b.glyph.atlasX);
        }
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
        atlas.glyphs.push_back(b.glyph);
    }
    if (std::none_of(atlas.glyphs.begin(), atlas.glyphs.end(),
                     [](const FontGlyph& g) { return g.codepoint == '?'; })) {
        error = path + ": the font has no '?' glyph";
        return false;
    }

    // Every pair of baked glyphs, so that no text needs the font file to be kerned.
    std::vector<int> indices;
    for (const FontGlyph& g : atlas.glyphs) indices.push_back(g.index);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int a : indices) {
        for (int b : indices) {
            const int units = stbtt_GetGlyphKernAdvance(&info, a, b);
            if (units != 0)
                atlas.kerning.push_back(
                    {static_cast<std::uint32_t>(a) << 16 | static_cast<std::uint32_t>(b), units});
        }
    }
    atlas.makeMipmaps();
    out = std::move(atlas);
    return true;
}

}  // namespace mc::app
