// The user interface as the window draws it: text laid out from rich-text runs, widgets
// placed on the letterboxed canvas, fills, pressed buttons and the form icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/window/FormIcons.h"
#include "app/window/GameSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/TextLayout.h"
#include "platform/window/UiBatch.h"
#include "platform/window/UiPainter.h"

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::window::FontAtlas;
using platform::window::TextBlock;
using platform::window::TextLayout;
using platform::window::UiBatch;
using platform::window::UiPainter;
using platform::window::UiVertex;
using Align = platform::Text::Align;

namespace {

// The font is looked up and loaded on the first call only, and the result, good or bad, is kept
// for the whole run. Null means that no usable font was found.
const FontAtlas* sharedFont() {
    static FontAtlas font;
    static bool loaded = [] {
        std::optional<std::string> path = FontAtlas::findFont();
        std::string error;
        return path && font.load(*path, error);
    }();
    return loaded ? &font : nullptr;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave the helper and let the test run on with a null font. It also declares the `font` that the
// test bodies use.
#define NEED_FONT()                       \
    const FontAtlas* font = sharedFont(); \
    if (!font) GTEST_SKIP() << "no DejaVu font here (Debian package fonts-dejavu-core)"

// Starts inside out, so the first vertex sets all four edges. With no vertices it stays inverted,
// with x0 far above x1.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Covers the half-open range from `from` to `to`, cut to the size of the list, so the defaults
// take every vertex.
Bounds boundsOf(const std::vector<UiVertex>& v, size_t from = 0, size_t to = SIZE_MAX) {
    Bounds b;
    for (size_t i = from; i < std::min(to, v.size()); ++i) {
        b.x0 = std::min(b.x0, v[i].x);
        b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x);
        b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

TEST(TextLayout, AlignsEachLineInItsRect) {
    NEED_FONT();
    const Vec2 rect{600, 100};
    struct Case {
        Align align;
        float left, right;  // where the ink must start / end, roughly
    };
    // A negative edge means that edge is not checked. Centred text has neither; its middle is
    // compared with 600 / 2 = 300 instead.
    for (const Case& c :
         {Case{Align::Left, 0, -1}, Case{Align::Right, -1, 600}, Case{Align::Center, -1, -1}}) {
        TextBlock b = TextLayout::layout(*font, {{"Level 12", 48}}, rect, c.align);
        ASSERT_EQ(b.glyphs.size(), 7u);  // the space has no ink
        float x0 = b.glyphs.front().x0, x1 = b.glyphs.back().x1;
        if (c.left >= 0) {
            EXPECT_NEAR(x0, c.left, 6);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(x1, c.right, 6);
        }
        if (c.align == Align::Center) {
            EXPECT_NEAR((x0 + x1) / 2, 300, 6);
        }
        float y0 = 1e9f, y1 = -1e9f;
        for (auto& g : b.glyphs) y0 = std::min(y0, g.y0), y1 = std::max(y1, g.y1);
        // The tolerance is wide because the ink of capitals and digits does not fill the line
        // evenly above and below its middle.
        EXPECT_NEAR((y0 + y1) / 2, 50, 12);  // the line sits in the middle of the rect
    }
}

TEST(TextLayout, SizeTagsMakeBiggerGlyphsAndNewlinesStackLines) {
    NEED_FONT();
    TextBlock small = TextLayout::layout(*font, {{"H", 40}}, {200, 100}, Align::Center);
    TextBlock big = TextLayout::layout(*font, {{"H", 80}}, {200, 100}, Align::Center);
    ASSERT_EQ(small.glyphs.size(), 1u);
    ASSERT_EQ(big.glyphs.size(), 1u);
    EXPECT_NEAR(big.glyphs[0].y1 - big.glyphs[0].y0, 2 * (small.glyphs[0].y1 - small.glyphs[0].y0), 1.5f);

    TextBlock two = TextLayout::layout(*font, {{"Top\nLow", 50}}, {400, 200}, Align::Left);
    ASSERT_EQ(two.lineWidths.size(), 2u);
    EXPECT_NEAR(two.height, 2 * 50 * TextLayout::kLineSpacing, 1e-3f);
    // Glyph boxes have y growing upwards, unlike the window's vertices: y0 is a glyph's bottom
    // edge and y1 its top, so the upper line has the larger values.
    EXPECT_GT(two.glyphs.front().y0, two.glyphs.back().y1);  // "T" above "w"

    EXPECT_TRUE(TextLayout::layout(*font, {}, {100, 100}, Align::Center).glyphs.empty());
    // A character the font does not carry is drawn as '?', not dropped.
    EXPECT_EQ(TextLayout::layout(*font, {{"\xE2\x9C\x93", 40}}, {100, 100}, Align::Center).glyphs.size(), 1u);
}

TEST(FontAtlas, DecodesUtf8AndMarksBrokenBytes) {
    // A broken sequence costs one '?' and must not swallow what follows: the lead byte before '('
    // becomes '?' and the '(' survives. The "\xFF" "b" literal is split because a hex escape would
    // otherwise take the b as another digit.
    const std::pair<std::string, std::u32string> table[] = {
        {"600", U"600"},
        {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
        {"\xE2\x82\xAC", U"\u20ac"},
        {"a\xC3", U"a?"},
        {"\xFF"
         "b",
         U"?b"},
        {"\xC3(", U"?("},
    };
    for (const auto& [bytes, text] : table) EXPECT_EQ(FontAtlas::decodeUtf8(bytes), text) << bytes;
}

TEST(FontAtlas, AMissingOrBrokenFileIsAClearError) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    // This path stands for a file that can be read but is no font, so it gets past opening and
    // must be turned down for its contents, with a different message from the missing file.
    EXPECT_FALSE(font.load("/etc/hostname", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

// A canvas with widgets, painted into a batch for a window of a given size.
struct Screen : testing::Test {
    platform::World world;
    // Refers to an object owned by `world`, so `world` must stay declared above it.
    GameObject& canvas = world.createObject("Canvas");
    UiBatch batch;

    Screen() { canvas.AddComponent<platform::Canvas>(); }

    // Anchored to the canvas's lower left corner, so `centre` is in canvas units with y upwards.
    // The canvas is 1080 x 1920: {540, 960} is its middle, and y = 1800 lands (1920 - 1800) / 2 =
    // 60 pixels from the top of a 540 x 960 window.
    GameObject& widget(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& o = canvas.createChild(name);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.anchor = {0, 0};
        rt.size = size;
        rt.setAnchoredPosition(centre);
        return o;
    }
    platform::Image& image(const std::string& name, Vec2 centre, Vec2 size, const std::string& sprite = "") {
        return widget(name, centre, size).AddComponent<platform::Image>(sprite);
    }
    // Paints the world afresh and returns a reference to the batch's own vertices. The next call
    // refills that same list, so read or copy what you need from one result before painting again.
    const std::vector<UiVertex>& paint(const FontAtlas& font, Vec2 window = {540, 960}) {
        batch.begin(window);
        UiPainter painter(font);
        painter.paintSprite = app::window::GameSprites::paint;  // the game's pictures, as in its window
        painter.paint(world, batch);
        return batch.vertices();
    }
};

TEST_F(Screen, WidgetsLandOnTheLetterboxedCanvas) {
    NEED_FONT();
    image("Panel", {540, 960}, {200, 100});
    Bounds b = boundsOf(paint(*font));
    EXPECT_NEAR(b.x0, 270 - 50, 2);  // half scale in a 540 x 960 window, plus an edge pixel
    EXPECT_NEAR(b.x1, 270 + 50, 2);
    EXPECT_NEAR(b.y0, 480 - 25, 2);
    // A wide window: the canvas is centred between bars 460 wide on each side.
    Bounds wide = boundsOf(paint(*font, {1460, 960}));
    EXPECT_NEAR(wide.x0, 460 + 270 - 50, 2);
}

TEST_F(Screen, FillsCutThePictureFromTheirSide) {
    NEED_FONT();
    platform::Image& bar = image("Bar", {540, 960}, {400, 100});
    bar.fillAmount = 0.25f;
    const std::vector<UiVertex>& v = paint(*font);
    ASSERT_FALSE(v.empty());
    // A straight fill is read from the clip rectangle carried by the vertices, not from their
    // positions: a quarter of 400 units at half scale is 50 pixels, starting at the bar's left
    // edge, 270 - 100 = 170.
    EXPECT_NEAR(v[0].clipX1 - v[0].clipX0, 0.25f * 400 * 0.5f, 1);
    EXPECT_NEAR(v[0].clipX0, 270 - 100, 1);

    bar.fillMethod = platform::Image::FillMethod::Vertical;
    const std::vector<UiVertex>& up = paint(*font);
    EXPECT_NEAR(up[0].clipY1 - up[0].clipY0, 0.25f * 100 * 0.5f, 1);
    EXPECT_NEAR(up[0].clipY1, 480 + 25, 1);  // from the bottom (window y grows downwards)

    bar.fillMethod = platform::Image::FillMethod::Radial360;
    const std::vector<UiVertex>& round = paint(*font);
    // A radial fill cannot be cut by a rectangle, so the vertices carry the share themselves,
    // under a kind of their own.
    EXPECT_EQ(round[0].kind, 2);
    EXPECT_FLOAT_EQ(round[0].fill, 0.25f);

    bar.fillAmount = 0;
    // An empty fill must add no vertices at all, not a picture clipped to nothing.
    EXPECT_TRUE(paint(*font).empty());
}

TEST_F(Screen, AHeldButtonIsDrawnPressedAndADisabledOneGreyed) {
    NEED_FONT();
    platform::Image& face = image("Play", {540, 960}, {400, 200}, "button");
    face.color = {1, 0.8f, 0.2f, 1};
    auto& button = face.gameObject().AddComponent<platform::Button>();
    Bounds up = boundsOf(paint(*font));
    Color normal{paint(*font)[0].r, paint(*font)[0].g, paint(*font)[0].b, 1};
    EXPECT_FLOAT_EQ(normal.g, 0.8f);

    button.pressedVisual = true;
    const std::vector<UiVertex>& held = paint(*font);
    EXPECT_NEAR(held[0].g, 0.8f * UiPainter::kPressedShade, 1e-5f);
    Bounds down = boundsOf(held);
    // The drawn box is the 200 pixel face plus about 3 pixels of margin for its soft edge. The
    // margin does not shrink with the press, so it is taken off before scaling and put back after.
    EXPECT_NEAR(down.x1 - down.x0, (up.x1 - up.x0 - 3) * UiPainter::kPressedScale + 3, 2);

    button.pressedVisual = false;
    button.interactable = false;
    EXPECT_LT(paint(*font)[0].a, 1);
}

TEST_F(Screen, FormButtonsShowTheirFormsIcon) {
    NEED_FONT();
    platform::Image& plain = image("Plain", {300, 300}, {240, 240}, "button");
    // The vertex count of a bare button face, the baseline that shows whether an icon was added on
    // top.
    size_t plainCount = paint(*font).size();
    // Hidden, as each form's button is after its turn, so that every paint holds a single widget
    // and the counts and bounds belong to it alone.
    plain.gameObject().SetActive(false);
    std::set<size_t> counts;
    for (const char* form : {"Character", "Car", "Helicopter", "Boat", "Bike", "Drill", "Roller", "QuadBike",
                             "Glider", "SnowMobile"}) {
        EXPECT_TRUE(app::window::FormIcons::known(form));
        GameObject& o =
            image(std::string(form) + "Button", {540, 300}, {240, 240}, std::string("form:") + form)
                .gameObject();
        const std::vector<UiVertex>& v = paint(*font);
        // A quad takes 6 vertices, so the icon must add more than two quads' worth.
        EXPECT_GT(v.size(), plainCount + 12) << form;
        Bounds b = boundsOf(v);
        // The button is 240 units, or 120 pixels, wide: 60 on each side of the middle, plus 2 for
        // the edge.
        EXPECT_GE(b.x0, 270 - 62) << form;  // the icon stays on its button
        EXPECT_LE(b.x1, 270 + 62) << form;
        counts.insert(v.size());
        o.SetActive(false);
    }
    // Vertex counts stand in for comparing pictures. Two different icons may happen to need the
    // same number, so six distinct counts among the ten forms are enough.
    EXPECT_GE(counts.size(), 6u);  // icons differ
    image("Odd", {540, 300}, {240, 240}, "form:Spaceship");
    // In a debug build the paint must die with this message, in a child process, so the test
    // itself goes on. With NDEBUG the statement is simply run and no death is expected.
    EXPECT_DEBUG_DEATH(paint(*font), "an icon FormIcons does not draw");
}

TEST_F(Screen, TextIsDrawnInItsLabelAndHiddenWidgetsNotAtAll) {
    NEED_FONT();
    GameObject& label = widget("LevelText", {540, 1800}, {400, 100});
    label.AddComponent<platform::Text>("Level 3").color = {0.1f, 0.1f, 0.1f, 1};
    const std::vector<UiVertex>& v = paint(*font);
    // "Level 3" has six characters with ink, each a quad of 6 vertices, which makes 36; the space
    // adds none.
    ASSERT_EQ(v.size(), 6u * 6);  // six inked glyphs, dark text has no shadow
    Bounds b = boundsOf(v);
    EXPECT_GT(b.x0, 270 - 100);
    EXPECT_LT(b.x1, 270 + 100);
    EXPECT_GT(b.y0, 60 - 25);
    EXPECT_LT(b.y1, 60 + 25);
    label.GetComponent<platform::Text>()->color = {1, 1, 1, 1};
    // The shadow is a second copy of every glyph, so the count doubles to 72.
    EXPECT_EQ(paint(*font).size(), 2u * 6 * 6);  // light text gets a shadow
    label.SetActive(false);
    EXPECT_TRUE(paint(*font).empty());
}

TEST_F(Screen, ThePauseOverlayCoversTheWindow) {
    NEED_FONT();
    batch.begin({540, 960});
    UiPainter(*font).paintPaused(batch);
    // The first six vertices are the first quad painted, the one that must reach every edge of the
    // window. What is drawn over it is only counted, below.
    Bounds b = boundsOf(batch.vertices(), 0, 6);
    EXPECT_LE(b.x0, 0);
    EXPECT_GE(b.x1, 540);
    EXPECT_LE(b.y0, 0);
    EXPECT_GE(b.y1, 960);
    EXPECT_GT(batch.vertices().size(), 6u * 10);
}

}  // namespace

namespace {

// A slider fills its share along its direction, in its own colour (the race's course strip:
// one lane per racer, filled from the bottom in the racer's colour).
TEST_F(Screen, ASliderFillsFromItsSideInItsColour) {
    NEED_FONT();
    auto& lane = widget("Lane", {540, 960}, {40, 400}).AddComponent<platform::Slider>();
    lane.maxValue = 200;
    lane.setValue(50);
    lane.direction = platform::Slider::Direction::BottomToTop;
    lane.fillColor = {0.9f, 0.3f, 0.2f, 1};
    const std::vector<UiVertex>& v = paint(*font);
    ASSERT_GE(v.size(), 12u);  // the track, then the fill
    // The fill is added after the track, so the last vertex belongs to it; swapping that order
    // would hide the fill under the track.
    const UiVertex& fill = v.back();
    EXPECT_FLOAT_EQ(fill.r, 0.9f);
    EXPECT_FLOAT_EQ(fill.g, 0.3f);
    EXPECT_NEAR(fill.clipY1, 480 + 100 - 3, 1) << "from the bottom of the inset track";
    // The share is 50 / 200 = 0.25. The track is inset 6 units at each end, which leaves 400 - 12
    // = 388, and a quarter of that at half scale is 48.5 pixels.
    EXPECT_NEAR(fill.clipY1 - fill.clipY0, 0.25f * (400 - 12) * 0.5f, 1);

    lane.direction = platform::Slider::Direction::LeftToRight;
    const std::vector<UiVertex>& across = paint(*font);
    // The same share now runs along the short side: a quarter of 40 - 12 = 28 units at half scale,
    // or 3.5 pixels.
    EXPECT_NEAR(across.back().clipX1 - across.back().clipX0, 0.25f * (40 - 12) * 0.5f, 1);
}

// The standings' pictures are drawn as pictures, not as the plain rectangle of an unknown one;
// the player's leaderboard row is green whatever the row's tint.
TEST_F(Screen, TheStandingsPicturesAreDrawn) {
    NEED_FONT();
    platform::Image& plain = image("Plain", {540, 960}, {400, 400}, "no-such-picture");
    // A copy on purpose, not a reference, since it is compared with the results of later paints
    // that reuse the batch.
    const std::vector<UiVertex> rectangle = paint(*font);
    plain.gameObject().SetActive(false);
    // Compares shape only: the number of vertices, their positions and their corner radius. Colour
    // is left out, so a plain rectangle in another tint still counts as plain. The size check also
    // keeps the indexing in range.
    auto same = [&](const std::vector<UiVertex>& v) {
        if (v.size() != rectangle.size()) return false;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].x != rectangle[i].x || v[i].y != rectangle[i].y || v[i].radius != rectangle[i].radius)
                return false;
        return true;
    };
    for (const char* sprite : {"leader:row", "leader:you", "trophy", "dial", "dial:zone", "needle",
                               "reward:cash", "card:front", "Blaze", "Volt"}) {
        GameObject& o = image(sprite, {540, 960}, {400, 400}, sprite).gameObject();
        const std::vector<UiVertex>& v = paint(*font);
        EXPECT_FALSE(same(v)) << sprite << " is drawn as a plain rectangle";
        Bounds b = boundsOf(v);
        // The rect reaches 100 pixels either side of 270; the other 10 leave room for soft edges
        // and small overhangs.
        EXPECT_GE(b.x0, 270 - 110) << sprite << " stays on its rect";
        EXPECT_LE(b.x1, 270 + 110) << sprite;
        o.SetActive(false);
    }
    image("You", {540, 960}, {400, 100}, "leader:you");
    const std::vector<UiVertex>& you = paint(*font);
    bool green = false;
    // One clearly green vertex is enough, because the row may also hold other colours. The earlier
    // pictures are inactive by now, so the green can only come from this row.
    for (const UiVertex& x : you) green = green || (x.g > 0.7f && x.r < 0.4f && x.b < 0.5f);
    EXPECT_TRUE(green);
}

}  // namespace
