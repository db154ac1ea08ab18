#pragma once
// The text's font: measures and lays out text for the UI and for text in the world from a baked
// distance-field atlas (app/font), which one small texture draws sharply at any size; no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/font/FontAtlas.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace mc::app {

/// One glyph placed by `Font::layout`, in the caller's units with +Y up.
struct GlyphQuad {
    Vec2 min;    ///< bottom-left corner
    Vec2 max;    ///< top-right corner
    Vec2 uvMin;  ///< atlas coordinates at `min`
    Vec2 uvMax;  ///< atlas coordinates at `max`
};

/// A font and its distance-field atlas (one byte a texel, 128 on the outline).
class Font {
  public:
    /// The game's font, from the atlas the build baked (nothing read or baked now).
    static std::unique_ptr<Font> builtIn();
    /// Loads the TrueType file at `path` and bakes its atlas now; null with `error` set when it fails.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
    /// The font of `atlas`.
    explicit Font(FontAtlas atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Width of the widest line of UTF-8 `text` at a line height of `pixelSize`, same units.
    float measureWidth(std::string_view text, float pixelSize) const;
    /// Height of the block of lines of `text` from the top of the first to the bottom of the last.
    float measureHeight(std::string_view text, float pixelSize) const;
    /// Distance between the baselines of two lines at `pixelSize`.
    float lineAdvance(float pixelSize) const;
    /// Appends the glyphs of `text` aligned inside `box` (+Y up) to `out`.
    void layout(std::string_view text, float pixelSize, PixelRect box, TextAlign alignX, TextAlign alignY,
                std::vector<GlyphQuad>& out) const;

    /// The atlas texels, row 0 first; `atlasWidth() * atlasHeight()` bytes.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    /// The atlas's smaller mipmap levels, level 1 first, each half the size above (rounded down).
    const std::vector<std::vector<std::uint8_t>>& mipmaps() const { return mipmaps_; }

  private:
    using Glyph = FontGlyph;

    const Glyph& glyph(char32_t c) const;
    float kerning(const Glyph& a, const Glyph& b) const;  // at the baked size
    float lineWidth(const std::vector<char32_t>& line, float scale) const;

    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<FontKerning> kerning_;  // sorted by pair
    std::vector<std::uint8_t> atlas_;
    std::vector<std::vector<std::uint8_t>> mipmaps_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float bakeSize_ = 0.0f;  // line height of the atlas glyphs
    float ascent_ = 0.0f;    // at the baked size
    float descent_ = 0.0f;   // negative
    float lineGap_ = 0.0f;
    float unitScale_ = 0.0f;  // font units to baked texels
};

}  // namespace mc::app
