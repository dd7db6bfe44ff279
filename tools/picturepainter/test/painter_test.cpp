// The picture painter: every style paints its cells apart from one another
// where its values differ, the kinds' grounds, the recipe reader's faults,
// and the shipped recipes painted twice giving the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Painter.h"
#include "Recipe.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace draw = plat::draw;
using picturepainter::Recipe;
using picturepainter::RecipeError;

// Anything but a single recipe, such as a comment line, raises a logic_error rather than a
// RecipeError, so a test that expects RecipeError cannot pass because of a badly written line.
Recipe recipeOf(const std::string& line) {
  const std::vector<Recipe> recipes = picturepainter::readRecipes(line + "\n");
  if (recipes.size() != 1) throw std::logic_error("one recipe expected");
  return recipes.front();
}

// The cell's pixels as words, to tell cells apart.
std::vector<std::uint32_t> cellPixels(const draw::Surface& strip, const Recipe& recipe, int cell) {
  // The cells lie side by side in one strip, so cell n starts at x = n * width: with 20 pixel
  // cells, cell 2 covers x 40 to 59 in each row.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x)
      pixels.push_back(strip.row(y)[cell * recipe.width + x]);
  return pixels;
}

// Looks for a pixel whose top byte, the alpha, is not zero. This tells something only for the
// "alpha" kind, since the grounds of the other two kinds have alpha 255 everywhere.
bool paintsSomething(const draw::Surface& strip, const Recipe& recipe, int cell) {
  for (std::uint32_t word : cellPixels(strip, recipe, cell))
    if ((word >> 24) != 0) return true;
  return false;
}

// One recipe of every style: each cell paints, and the cells of a sequence
// (cell 0 and the last, or two faces) differ.
TEST(PicturePainter, EveryStylePaintsDistinctCells) {
  // Appended as the last field to the lines whose pictures carry text; those lines end in a tab so
  // that it becomes a field of its own.
  const std::string F = "font=Arial|-10|700|0";
  // All lines use the "alpha" kind, as paintsSomething needs. Adjacent literals without a comma
  // between them form one line, so a comma put there by mistake would break a recipe in two.
  const std::vector<std::string> lines = {
      "a.png\t20\t10\t1\talpha\tfill\tcolour=#202020\tframe=#808080",
      "b.png\t30\t20\t1\talpha\ttexture\tbase=#2E2E2E\tgrain=#3A3A3A\tedge=#505050",
      "c.png\t40\t20\t2\talpha\tkey\tfaces=#FFFFFF;#28C846\tborder=#787878\tstates=off;lit\tcaption=ON\t" + F,
      "d.png\t40\t40\t5\talpha\tknob\tlit=#E28CFF\ttrack=#2D2D2D\tcap=#464646",
      "e.png\t40\t40\t5\talpha\tknob\tlit=#E28CFF\ttrack=#2D2D2D\tcap=#464646\tpan=2",
      "f.png\t48\t6\t5\talpha\tbar\tlit=#61ABFF\tunlit=#2D2D2D\torientation=horizontal",
      "g.png\t6\t48\t5\talpha\tbar\tlit=#61ABFF\tunlit=#2D2D2D\torientation=vertical\tcentre=2",
      "h.png\t8\t5\t2\talpha\tled\tcells=#3CDC5A;#2D2D2D",
      "i.png\t10\t42\t4\talpha\tsegments\tcolours=#3CDC5A;#FADC32;#F03C32\tunlit=#282828",
      "j.png\t56\t56\t4\talpha\tring\tleds=3\tlit=#FFD228\tunlit=#282828",
      "k.png\t12\t12\t13\talpha\tglyph\tcells=lock:#FFFFFF;padlock:#FFFFFF;arrow-up:#FFFFFF;arrow-left:#FFFFFF;"
      "triangle-up:#FFFFFF;triangle-right:#FFFFFF;cross:#FFFFFF;minus:#FFFFFF;link:#FFFFFF;corner:#FFDD00;"
      "corner-outline:#FFDD00;dot:#F050BE;ring:#F050BE",
      "l.png\t20\t12\t2\talpha\ttext\ttexts=1;16\tcolour=#FFB54D\t" + F,
      "m.png\t100\t6\t1\talpha\tstripe\tcolours=#FFDD00;#000000\twidth=6",
      "n.png\t40\t240\t2\talpha\tfader\tpart=scale\tbackgrounds=#2A2A2C;#222224\tticks=#8C8C8C\t" + F,
      "o.png\t30\t46\t1\talpha\tfader\tpart=cap\tbackgrounds=#555555\tticks=#FFFFFF\t" + F,
      "p.png\t160\t48\t1\talpha\tlogo\ttext=Ke1\tcolour=#FFFFFF\taccent=#61ABFF",
      "q.png\t46\t46\t2\talpha\temukey\tshape=rect\tface=#343434\tborder=#555555\tunlit=#5A5A5A\tink=#E6E6E6"
      "\tlamps=#5A5A5A;#3CC846\tmarks=left;up\tcaptions=ON;-\t" +
          F,
      "r.png\t46\t46\t2\talpha\temukey\tshape=round\tface=#343434\tborder=#555555\tunlit=#5A5A5A\tink=#E6E6E6"
      "\tlamps=#5A5A5A;#3C8CFA",
      "s.png\t46\t14\t2\talpha\temukey\tshape=lamp\tface=#343434\tborder=#555555\tunlit=#5A5A5A\tink=#E6E6E6"
      "\tlamps=#5A5A5A;#FADC28\tlampwidth=7\tcaptions=PRE\t" +
          F,
      "t.png\t46\t46\t2\talpha\temukey\tshape=pill\tface=#343434\tborder=#555555\tunlit=#5A5A5A\tink=#E6E6E6"
      "\tlamps=#5A5A5A;#EB3228\tfill=lamp",
      "u.png\t150\t256\t1\talpha\tfader\tpart=scale\tbackgrounds=#2A2A2C\tticks=#8C8C8C\ttracks=19;63;128"
      "\ttop=33\tbottom=226\t" +
          F,
      "v.png\t147\t147\t1\talpha\tdial\tface=#242426\trim=#8C8C8C\tticks=#FFFFFF",
  };
  // Collects the style names; a style with several lines, such as knob or fader, counts once.
  std::set<std::string> painted;
  for (const std::string& line : lines) {
    const Recipe recipe = recipeOf(line);
    SCOPED_TRACE(recipe.style + " " + recipe.file);
    painted.insert(recipe.style);
    const draw::Surface strip = picturepainter::paint(recipe);
    // Asserted rather than expected, because cellPixels reads by the recipe's sizes and would run
    // past a smaller strip.
    ASSERT_EQ(strip.width(), recipe.width * recipe.count);
    ASSERT_EQ(strip.height(), recipe.height);
    for (int cell = 0; cell < recipe.count; ++cell)
      EXPECT_TRUE(paintsSomething(strip, recipe, cell)) << cell;
    // With a single cell the first and the last are the same one and could not differ.
    if (recipe.count > 1) {
      EXPECT_NE(cellPixels(strip, recipe, 0), cellPixels(strip, recipe, recipe.count - 1));
    }
  }
  // Compares in both directions, so a style added to styles() fails here until it gets a line
  // above.
  EXPECT_EQ(painted, std::set<std::string>(picturepainter::styles().begin(), picturepainter::styles().end()));
}

// Cell 0 of a bar is empty, the last full; with a centre, the centre cell
// lights the middle only and the two ends light their own half.
TEST(PicturePainter, BarsLightFromTheirStartOrFromTheCentre) {
  // The same colour as lit=#61ABFF in both recipes; the comparisons below are exact, so the
  // sampled points must lie well inside a lit or unlit stretch.
  const draw::Colour lit = draw::rgb(0x61, 0xAB, 0xFF);
  const Recipe plain = recipeOf("a.png\t40\t6\t5\talpha\tbar\tlit=#61ABFF\tunlit=#2D2D2D\torientation=horizontal");
  const draw::Surface bar = picturepainter::paint(plain);
  // Row 3 is about the middle of the 6 pixel height. Cell 4 starts at x = 160, so the next two
  // checks read x = 161 and 198, close to either end of the full bar.
  EXPECT_NE(bar.pixel(1, 3), lit);
  EXPECT_EQ(bar.pixel(4 * 40 + 1, 3), lit);
  EXPECT_EQ(bar.pixel(4 * 40 + 38, 3), lit);
  // The orientation is left out here, and the points still run along x, so this also pins
  // horizontal as the default.
  const Recipe pan = recipeOf("a.png\t40\t6\t5\talpha\tbar\tlit=#61ABFF\tunlit=#2D2D2D\tcentre=2");
  const draw::Surface centred = picturepainter::paint(pan);
  // Cell 2 starts at x = 80: its middle, x = 100, is lit while x = 85 is not. Cell 0 is then lit
  // at 5 and dark at 30, and cell 4, starting at 160, is lit at 190 and dark at 165.
  EXPECT_EQ(centred.pixel(2 * 40 + 20, 3), lit);
  EXPECT_NE(centred.pixel(2 * 40 + 5, 3), lit);
  EXPECT_EQ(centred.pixel(0 * 40 + 5, 3), lit);
  EXPECT_NE(centred.pixel(0 * 40 + 30, 3), lit);
  EXPECT_EQ(centred.pixel(4 * 40 + 30, 3), lit);
  EXPECT_NE(centred.pixel(4 * 40 + 5, 3), lit);
}

TEST(PicturePainter, TheKindGivesTheGround) {
  // The colour beside "alpha" is never compared, because a pixel with alpha 0 skips that check.
  // "masked" expects alpha 255: its ground is told by colour, not by transparency.
  for (const auto& [kind, alpha, colour] :
       {std::tuple{"alpha", 0, draw::rgb(0, 0, 0)}, std::tuple{"opaque", 255, draw::rgb(0, 0, 0)},
        std::tuple{"masked", 255, draw::rgb(255, 0, 255)}}) {
    SCOPED_TRACE(kind);
    const draw::Surface strip =
        picturepainter::paint(recipeOf(std::string("a.png\t12\t12\t1\t") + kind + "\tglyph\tcells=dot:#FFFFFF"));
    // The corner lies outside the dot and shows the bare ground; (6, 6) in the 12 x 12 cell lies
    // inside it and has to be white for every kind.
    EXPECT_EQ(strip.alpha(0, 0), alpha);
    if (alpha != 0) {
      EXPECT_EQ(strip.pixel(0, 0), colour);
    }
    EXPECT_EQ(strip.pixel(6, 6), draw::rgb(255, 255, 255));
  }
}

TEST(PicturePainter, RecipesThatDoNotReadAreRefused) {
  // Each line has one fault and is otherwise readable, so it is refused for the reason beside it
  // and not for another.
  const char* const faults[] = {
      "a.png\t10\t10\t1\talpha",                           // too few fields
      "a.png\tten\t10\t1\talpha\tfill\tcolour=#000000",    // no number
      "a.png\t10\t10\t0\talpha\tfill\tcolour=#000000",     // no cells
      "a.png\t10\t10\t1\tshiny\tfill\tcolour=#000000",     // no kind
      "../a.png\t10\t10\t1\talpha\tfill\tcolour=#000000",  // outside the folder
      "/a.png\t10\t10\t1\talpha\tfill\tcolour=#000000",    // absolute
      "a.png\t10\t10\t1\talpha\tfill\tcolour",             // no name=value
  };
  for (const char* fault : faults)
    EXPECT_THROW(picturepainter::readRecipes(std::string(fault) + "\n"), RecipeError) << fault;
  // These lines pass readRecipes, which checks neither the style nor the parameter values, so the
  // RecipeError comes out of paint.
  const char* const unpaintable[] = {
      "a.png\t10\t10\t1\talpha\tsparkle\tcolour=#000000",    // no style
      "a.png\t10\t10\t1\talpha\tfill",                       // the colour missing
      "a.png\t10\t10\t1\talpha\tfill\tcolour=red",           // no colour
      "a.png\t10\t10\t1\talpha\tglyph\tcells=star:#FFFFFF",  // no glyph
      "a.png\t10\t10\t1\talpha\tstripe\tcolours=#FFFFFF\twidth=2",
  };
  for (const char* fault : unpaintable)
    EXPECT_THROW(picturepainter::paint(recipeOf(fault)), RecipeError) << fault;
  // "%3B" and "%25" decode to ";" and "%", while the last "%" has no two characters after it and
  // stays.
  EXPECT_EQ(picturepainter::unescaped("a%3Bb%25c%"), "a;b%c%");
}

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// check for emptiness themselves.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped recipes: every picture painted, two runs give the same bytes,
// and a second run leaves no picture of the first that the recipes no longer give.
TEST(PicturePainter, TheShippedRecipesPaintTheSameBytesTwice) {
  const std::vector<Recipe> recipes =
      picturepainter::readRecipes(bytesOf(zelktest::declared("ZELK_CONTROLSLIBRARY_RECIPE")));
  // Also catches a recipe file that could not be read; without it the loop below would have
  // nothing to compare and the test would pass.
  ASSERT_FALSE(recipes.empty());
  zelktest::ScratchFolder first("painter-first"), second("painter-second");
  // Stands in for a picture of a former run. The folder has to exist first, or the stream would
  // fail silently and the file would be absent with or without the cleaning. The temporary stream
  // closes at the end of its statement, so the file is complete before paintAll runs.
  std::filesystem::create_directories(second.path() / "pictures");
  std::ofstream(second.path() / "pictures" / "Gone.png") << "stale";
  picturepainter::paintAll(recipes, first.path());
  picturepainter::paintAll(recipes, second.path());
  EXPECT_FALSE(std::filesystem::exists(second.path() / "pictures" / "Gone.png"));
  for (const Recipe& recipe : recipes) {
    SCOPED_TRACE(recipe.file);
    const std::string bytes = bytesOf(first.path() / recipe.file);
    // Needed beside the comparison: a picture missing from both folders would read as two empty
    // strings and count as equal.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, bytesOf(second.path() / recipe.file));
  }
}

}  // namespace
