#pragma once
// A TrueType font baked into a signed-distance atlas, so that one small texture draws text sharply
// at any size: the glyphs' boxes and advances, the kerning between them and the atlas texels.
// Plain data; the build bakes the game's font once (tools/fontbake), so the game only reads it.
#include <cstdint>
#include <string>
#include <vector>

namespace mc::app {

/// The font file the game's text is baked from.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One baked glyph; sizes at the atlas's line height, in texels.
struct FontGlyph {
    char32_t codepoint = 0;
    float advance = 0.0f;  ///< pen advance
    float left = 0.0f;     ///< bitmap's left edge from the pen
    float top = 0.0f;      ///< bitmap's top edge above the baseline
    int width = 0;         ///< bitmap size in atlas texels (0 for a blank glyph)
    int height = 0;
    int atlasX = 0;  ///< bitmap's top-left texel in the atlas
    int atlasY = 0;
    int index = 0;  ///< the font's glyph index, which the kerning pairs name

    /// Field by field.
    bool operator==(const FontGlyph&) const = default;
};

/// The kerning between two glyphs, by the font's glyph indices.
struct FontKerning {
    std::uint32_t pair = 0;  ///< first glyph index << 16 | second glyph index
    int units = 0;           ///< font units added to the first glyph's advance

    /// Field by field.
    bool operator==(const FontKerning&) const = default;
};

/// A baked font: metrics at the atlas's line height, glyphs in code-point order, kerning sorted
/// by pair, and the atlas, one byte a texel (128 on the outline), row 0 first, with its smaller
/// mipmap levels.
struct FontAtlas {
    float bakeSize = 0.0f;   ///< line height of the glyphs in texels
    float ascent = 0.0f;     ///< above the baseline, texels
    float descent = 0.0f;    ///< below the baseline, negative
    float lineGap = 0.0f;    ///< texels between one line's descent and the next's ascent
    float unitScale = 0.0f;  ///< font units to texels
    int width = 0;           ///< atlas size in texels
    int height = 0;
    std::vector<FontGlyph> glyphs;
    std::vector<FontKerning> kerning;
    std::vector<std::uint8_t> texels;
    std::vector<std::vector<std::uint8_t>> mipmaps;  ///< levels 1 (half size, rounded down) to 1x1

    /// The size of mipmap `level` (0 is the atlas).
    int levelWidth(int level) const;
    int levelHeight(int level) const;

    /// Bakes the TrueType file at `path` (its printable ASCII, Latin-1 and common punctuation);
    /// false with `error` naming the file when it cannot be read or is no usable font.
    static bool bake(const std::string& path, FontAtlas& out, std::string& error);
    /// Makes `mipmaps` from `texels`: each texel of a level is the linear sample of the level above
    /// at its centre, weights in 256ths, along rows first (as a software GL driver makes them).
    void makeMipmaps();
};

}  // namespace mc::app
