/*
 * Checks text measuring and layout with the built-in font through numbers that hold for any
 * reasonable glyph shapes: ratios between sizes, sums of widths and positions inside a box. The
 * fixture builds one font per suite and shares it through a static pointer, and the alignment
 * cases reuse that fixture. Layout results come back as one quad per visible character, in pixels
 * with y running up.
 */
#include "app/render/Font.h"

#include <gtest/gtest.h>

namespace mc::app {
namespace {

class FontTest : public testing::Test {
  protected:
    // The suite owns the font through a raw pointer taken out of its smart pointer, so the
    // teardown has to delete it. FontAlignTest inherits both steps and makes its own font after
    // the pointer is reset.
    static void SetUpTestSuite() { font_ = Font::builtIn().release(); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(font_, nullptr); }

    // The bounds of the laid-out glyphs.
    static PixelRect bounds(const std::vector<GlyphQuad>& quads) {
        // The start values are inverted so that the first quad replaces both. With no quads the
        // size would come out negative, so callers check the count first.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    static inline Font* font_ = nullptr;
};

TEST_F(FontTest, MissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST_F(FontTest, WidthScalesWithSizeAndTakesTheWidestLine) {
    EXPECT_EQ(font_->measureWidth("", 24.0f), 0.0f);
    const float w24 = font_->measureWidth("Level 3", 24.0f);
    EXPECT_GT(w24, 24.0f);
    EXPECT_NEAR(font_->measureWidth("Level 3", 48.0f), 2.0f * w24, 1e-3f);
    EXPECT_GT(font_->measureWidth("WWW", 24.0f), font_->measureWidth("iii", 24.0f));
    // The widest line stands in the middle, so neither the first line, the last line nor the sum
    // of all three would pass.
    EXPECT_FLOAT_EQ(font_->measureWidth("ab\nabcd\nabc", 24.0f), font_->measureWidth("abcd", 24.0f));
    EXPECT_NEAR(font_->measureHeight("a\nb\nc", 24.0f), 24.0f + 2.0f * font_->lineAdvance(24.0f), 1e-3f);
}

TEST_F(FontTest, UnknownAndMalformedCharactersDrawAsQuestionMarks) {
    const float q = font_->measureWidth("?", 30.0f);
    EXPECT_FLOAT_EQ(font_->measureWidth("\xE4\xB8\xAD", 30.0f), q);  // a CJK character the atlas lacks
    EXPECT_FLOAT_EQ(font_->measureWidth("\xC3", 30.0f), q);          // a sequence cut short
    // The literal is split because a hex escape takes in every hex digit after it, and A is one.
    // The lead byte expects a continuation byte; A is none, so it must survive as a character of
    // its own.
    EXPECT_FLOAT_EQ(font_->measureWidth("\xC3"
                                        "A",
                                        30.0f),
                    q + font_->measureWidth("A", 30.0f));
    EXPECT_GT(font_->measureWidth("\xC3\xA9", 30.0f), 0.0f);  // é is in the atlas
    EXPECT_NE(font_->measureWidth("\xC3\xA9", 30.0f), q);
}

struct AlignCase {
    TextAlign x, y;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "x " << static_cast<int>(c.x) << ", y " << static_cast<int>(c.y);
}

class FontAlignTest : public FontTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(FontAlignTest, GlyphsSitInsideTheBoxWhereTheAlignmentSays) {
    const PixelRect box{100.0f, 50.0f, 400.0f, 200.0f};
    std::vector<GlyphQuad> quads;
    font_->layout("Restart", 40.0f, box, GetParam().x, GetParam().y, quads);
    ASSERT_EQ(quads.size(), 7u);
    const PixelRect b = bounds(quads);
    const float width = font_->measureWidth("Restart", 40.0f);
    // Quad edges differ from the measured advance width, so positions are compared with this
    // margin.
    const float slack = 12.0f;  // distance-field padding and side bearings
    const float expectLeft = GetParam().x == TextAlign::Start    ? box.x
                             : GetParam().x == TextAlign::Center ? box.x + (box.w - width) / 2
                                                                 : box.x + box.w - width;
    EXPECT_NEAR(b.x, expectLeft, slack);
    EXPECT_NEAR(b.x + b.w, expectLeft + width, slack);
    // Gives the upper edge of the line. With y up, Start is the bottom of the box: 50 + 40 = 90,
    // Center gives 50 + (200 + 40) / 2 = 170 and End 250.
    const float top = GetParam().y == TextAlign::Start    ? box.y + 40.0f
                      : GetParam().y == TextAlign::Center ? box.y + (box.h + 40.0f) / 2
                                                          : box.y + box.h;
    EXPECT_NEAR(b.y + b.h, top, slack);
    EXPECT_NEAR(b.y, top - 40.0f, slack);
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_GT(q.uvMin.y, q.uvMax.y);  // atlas rows run down, the quad's y runs up
    }
}

INSTANTIATE_TEST_SUITE_P(All, FontAlignTest,
                         testing::Values(AlignCase{TextAlign::Start, TextAlign::Start},
                                         AlignCase{TextAlign::Center, TextAlign::Center},
                                         AlignCase{TextAlign::End, TextAlign::End},
                                         AlignCase{TextAlign::Start, TextAlign::End}));

TEST_F(FontTest, NewLineStartsALowerLine) {
    std::vector<GlyphQuad> quads;
    font_->layout("A\nA", 20.0f, PixelRect{0, 0, 0, 0}, TextAlign::Start, TextAlign::Start, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The newline yields no quad, and the second line has the smaller y.
    EXPECT_NEAR(quads[0].min.y - quads[1].min.y, font_->lineAdvance(20.0f), 1e-3f);
    EXPECT_NEAR(quads[0].min.x, quads[1].min.x, 1e-3f);
}

}  // namespace
}  // namespace mc::app
