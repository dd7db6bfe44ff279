/*
 * Turns tab-separated recipe lines into Recipe values and later hands out their parameters as
 * strings, numbers, colours, lists and fonts. readRecipes checks file, size, count and kind at
 * once but stores parameter values still escaped, so a missing key or malformed value shows up
 * when an accessor asks for it. Keeping the escapes lets items and font split at their separators
 * first and decode each part afterwards. Input that is refused ends in a RecipeError.
 */
#include "Recipe.h"

#include <charconv>
#include <sstream>

#include "platform/text.h"

namespace picturepainter {

namespace draw = plat::draw;

namespace {

// Keeps empty parts: "a;;b" gives three parts, and an empty text gives one empty part, so the
// result is never an empty vector.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The whole text has to be consumed, so "12px", " 12", "+12" and an empty text are refused, as is
// a value beyond int. A leading minus is accepted.
int number(const std::string& text, const std::string& what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) throw RecipeError(what + " is not a number: '" + text + "'");
  return value;
}

}  // namespace

// A single pass that never reads its own output again: "%253B" becomes "%3B", not ";". A "%" that
// starts no readable escape is kept as it stands.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int value = 0;
      const auto [at, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (error == std::errc() && at == text.data() + i + 3) {
        out += char(value);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

draw::Colour colourOf(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') throw RecipeError("not a colour: '" + text + "'");
  // Unsigned, because from_chars would take a minus sign for a signed type and let "#-12345"
  // through.
  unsigned value = 0;
  const auto [at, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
  if (error != std::errc() || at != text.data() + 7) throw RecipeError("not a colour: '" + text + "'");
  // The narrowing casts drop the higher bytes: for #61ABFF the shifts give 0x61, 0x61AB and
  // 0x61ABFF, which leave 0x61, 0xAB and 0xFF.
  return draw::rgb(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

std::string Recipe::text(const std::string& key) const {
  const auto found = parameters.find(key);
  if (found == parameters.end()) throw RecipeError(file + ": the style " + style + " needs '" + key + "'");
  return unescaped(found->second);
}

// A key that is present with an empty value still wins over the default, and the default is
// returned without unescaping.
std::string Recipe::text(const std::string& key, const std::string& otherwise) const {
  return has(key) ? text(key) : otherwise;
}

int Recipe::integer(const std::string& key) const { return number(text(key), file + ": " + key); }

// The default covers only an absent key; a value that is present but malformed still throws.
int Recipe::integer(const std::string& key, int otherwise) const { return has(key) ? integer(key) : otherwise; }

draw::Colour Recipe::colour(const std::string& key) const { return colourOf(text(key)); }

std::vector<std::string> Recipe::items(const std::string& key) const {
  const auto found = parameters.find(key);
  if (found == parameters.end()) throw RecipeError(file + ": the style " + style + " needs '" + key + "'");
  std::vector<std::string> items;
  // Splitting and the "-" test both come before unescaping, so "%3B" can put a semicolon inside an
  // item and "%2D" gives a literal dash.
  for (const std::string& item : split(found->second, ';'))
    items.push_back(item == "-" ? "" : unescaped(item));
  return items;
}

// An empty item ("-") is no colour and throws here.
std::vector<draw::Colour> Recipe::colours(const std::string& key) const {
  std::vector<draw::Colour> colours;
  for (const std::string& item : items(key))
    colours.push_back(colourOf(item));
  return colours;
}

draw::Font Recipe::font(const std::string& key) const {
  const auto found = parameters.find(key);
  if (found == parameters.end()) throw RecipeError(file + ": the style " + style + " needs '" + key + "'");
  const std::vector<std::string> parts = split(found->second, '|');
  if (parts.size() != 4) throw RecipeError(file + ": " + key + " is not face|size|weight|italic");
  return draw::Font(plat::fromUtf8(unescaped(parts[0])), number(parts[1], key), number(parts[2], key),
                    number(parts[3], key) != 0);
}

std::vector<Recipe> readRecipes(const std::string& text) {
  std::vector<Recipe> recipes;
  std::istringstream lines(text);
  std::string line;
  // Counts skipped lines too, so the number in an error matches the line in the file.
  for (int number_ = 1; std::getline(lines, line); ++number_) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(number_);
    const std::vector<std::string> fields = split(line, '\t');
    if (fields.size() < 6) throw RecipeError(where + ": fewer than six fields");
    Recipe recipe;
    recipe.file = unescaped(fields[0]);
    recipe.width = number(fields[1], where + ": the cell width");
    recipe.height = number(fields[2], where + ": the cell height");
    recipe.count = number(fields[3], where + ": the count");
    recipe.kind = fields[4];
    recipe.style = fields[5];
    // The product is taken in 64 bits: 65536 x 65536 would overflow int before it could be
    // compared with the limit.
    if (recipe.width < 1 || recipe.height < 1 || recipe.count < 1 ||
        recipe.width * std::int64_t(recipe.count) > 16384 || recipe.height > 16384)
      throw RecipeError(where + ": a picture of no cells or beyond 16384 pixels");
    if (recipe.kind != "alpha" && recipe.kind != "opaque" && recipe.kind != "masked")
      throw RecipeError(where + ": the kind '" + recipe.kind + "' is none of alpha, opaque, masked");
    // Tested on the unescaped name, so dots written as "%2E%2E" are refused too. The test looks
    // for ".." anywhere, which also rules out a name such as "a..b.png".
    if (recipe.file.empty() || recipe.file.front() == '/' || recipe.file.find("..") != std::string::npos)
      throw RecipeError(where + ": the file must lie below the output folder");
    for (std::size_t i = 6; i < fields.size(); ++i) {
      const std::size_t equals = fields[i].find('=');
      if (equals == std::string::npos || equals == 0)
        throw RecipeError(where + ": '" + fields[i] + "' is no name=value");
      // Cut at the first "=", so the value may hold more of them. A name given twice keeps its
      // last value.
      recipe.parameters[fields[i].substr(0, equals)] = fields[i].substr(equals + 1);
    }
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

}  // namespace picturepainter
