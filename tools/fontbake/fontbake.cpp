// Bakes the game's font into a C++ source that defines `builtInFontAtlas()`: the build runs it,
// so that the game starts without baking distance fields.
//     mc_fontbake FONT.ttf OUT.cpp
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/font/FontAtlas.h"

namespace {

// A float as a hexadecimal literal, which reads back bit for bit.
std::string exact(float v) {
    // The %a form of a double is far shorter than 64 characters. Widening the float is exact, and
    // the f suffix makes the literal a float again: 0.5 becomes 0x1p-1f.
    char text[64];
    std::snprintf(text, sizeof text, "%af", static_cast<double>(v));
    return text;
}

std::string source(const mc::app::FontAtlas& atlas, const std::string& fontPath) {
    std::ostringstream out;
    out << "// Baked by tools/fontbake from " << fontPath << " at build time.\n"
        << "#include <iterator>\n\n#include \"app/font/BuiltInFont.h\"\n\nnamespace mc::app {\nnamespace "
           "{\n\n";
    out << "const FontGlyph kGlyphs[] = {\n";
    // The values are written by position, so their order must match the members of FontGlyph. The
    // codepoint is cast so that it prints as a number.
    for (const mc::app::FontGlyph& g : atlas.glyphs) {
        out << "    {" << static_cast<unsigned long>(g.codepoint) << "u, " << exact(g.advance) << ", "
            << exact(g.left) << ", " << exact(g.top) << ", " << g.width << ", " << g.height << ", "
            << g.atlasX << ", " << g.atlasY << ", " << g.index << "},\n";
    }
    out << "};\n\nconst FontKerning kKerning[] = {\n";
    for (const mc::app::FontKerning& k : atlas.kerning)
        out << "    {" << k.pair << "u, " << k.units << "},\n";
    out << "};\n";
    // Level 0 is the full-size atlas and level n is mipmaps[n - 1], hence the <=. Three mipmaps
    // give kLevel0 to kLevel3.
    for (std::size_t level = 0; level <= atlas.mipmaps.size(); ++level) {
        const auto& texels = level == 0 ? atlas.texels : atlas.mipmaps[level - 1];
        out << "\nconst unsigned char kLevel" << level << "[] = {\n";
        // Each texel is cast to int, since a stream would print an unsigned char as a character. A
        // line ends after every 32 values, first at i = 31.
        for (std::size_t i = 0; i < texels.size(); ++i)
            out << static_cast<int>(texels[i]) << (i % 32 == 31 ? ",\n" : ",");
        out << "};\n";
    }
    // The anonymous namespace is closed first, so the tables stay private to the generated source
    // while the function can be linked from elsewhere.
    out << "\n}  // namespace\n\nFontAtlas builtInFontAtlas() {\n    FontAtlas a;\n"
        << "    a.bakeSize = " << exact(atlas.bakeSize) << ";\n"
        << "    a.ascent = " << exact(atlas.ascent) << ";\n"
        << "    a.descent = " << exact(atlas.descent) << ";\n"
        << "    a.lineGap = " << exact(atlas.lineGap) << ";\n"
        << "    a.unitScale = " << exact(atlas.unitScale) << ";\n"
        << "    a.width = " << atlas.width << ";\n"
        << "    a.height = " << atlas.height << ";\n"
        << "    a.glyphs.assign(std::begin(kGlyphs), std::end(kGlyphs));\n"
        << "    a.kerning.assign(std::begin(kKerning), std::end(kKerning));\n"
        << "    a.texels.assign(std::begin(kLevel0), std::end(kLevel0));\n";
    // Starts at 1 because kLevel0 already went into texels. Appending in order makes kLevel1
    // mipmaps[0], the reverse of the mapping used when the tables were written.
    for (std::size_t level = 1; level <= atlas.mipmaps.size(); ++level)
        out << "    a.mipmaps.emplace_back(std::begin(kLevel" << level << "), std::end(kLevel" << level
            << "));\n";
    out << "    return a;\n}\n\n}  // namespace mc::app\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: mc_fontbake FONT.ttf OUT.cpp\n", stderr);
        // Wrong usage exits with 2 and a failed bake or write with 1; either non-zero code lets
        // the build stop.
        return 2;
    }
    mc::app::FontAtlas atlas;
    std::string error;
    // Baking comes before any output is opened, so an unusable font leaves an existing target
    // untouched.
    if (!mc::app::FontAtlas::bake(argv[1], atlas, error)) {
        std::fprintf(stderr, "mc_fontbake: %s\n", error.c_str());
        return 1;
    }
    // Written beside the target and renamed, so that a failed run leaves no half file to compile.
    const std::string target = argv[2];
    // The partial file shares the target's folder, which keeps the rename within one file system.
    const std::string partial = target + ".part";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(partial, std::ios::trunc);
        out << source(atlas, argv[1]);
        // Flushing pushes out buffered text, so a full disk is noticed here. A failed open or an
        // earlier failed write also leaves the stream in a failed state and ends up in this
        // branch.
        if (!out.flush()) {
            std::fprintf(stderr, "mc_fontbake: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    // Reached only after a complete write, so the target name never refers to a half-written
    // source.
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "mc_fontbake: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}
