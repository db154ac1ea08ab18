#pragma once
// A TrueType font baked once into a signed-distance atlas, so that one small texture draws text
// sharply at any size. Measures and lays out text for the UI and for text in the world; no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

/// The font file used when none is named.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A loaded font and its distance-field atlas (one byte a texel, 128 on the outline).
class Font {
  public:
    /// Loads the TrueType file at `path` and bakes its atlas; null with `error` set when it fails.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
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

  private:
    struct Glyph {
        float advance = 0.0f;  // at the baked size
        float left = 0.0f;     // bitmap's left edge from the pen
        float top = 0.0f;      // bitmap's top edge above the baseline
        int width = 0;         // bitmap size in atlas texels
        int height = 0;
        int atlasX = 0;
        int atlasY = 0;
        int index = 0;  // the font's glyph index, for kerning
    };
    struct Impl;

    Font();
    const Glyph& glyph(char32_t c) const;
    float kerning(const Glyph& a, const Glyph& b) const;  // at the baked size
    float lineWidth(const std::vector<char32_t>& line, float scale) const;

    std::unique_ptr<Impl> impl_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float ascent_ = 0.0f;   // at the baked size
    float descent_ = 0.0f;  // negative
    float lineGap_ = 0.0f;
    float unitScale_ = 0.0f;  // font units to baked texels
};

}  // namespace mc::app
