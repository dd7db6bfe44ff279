#pragma once

// One picture of the controls library as content/controlslibrary.py writes
// its recipe: the file, the cell size and count, the kind, the painting
// style and its parameters (colours as #RRGGBB, fonts as
// face|size|weight|italic, sequences joined by ";", values %-escaped).

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/font.h"
#include "platform/draw/types.h"

namespace picturepainter {

class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Recipe {
  std::string file;  // relative to the output folder, "/"-separated
  int width = 0;
  int height = 0;
  int count = 0;
  std::string kind;  // alpha, opaque, masked
  std::string style;
  std::map<std::string, std::string> parameters;  // as written (escaped)

  bool has(const std::string& key) const { return parameters.contains(key); }
  // The value with its escapes undone; RecipeError when it is missing.
  std::string text(const std::string& key) const;
  std::string text(const std::string& key, const std::string& otherwise) const;
  int integer(const std::string& key) const;
  int integer(const std::string& key, int otherwise) const;
  plat::draw::Colour colour(const std::string& key) const;
  // The items of a sequence, escapes undone ("-" is an empty item).
  std::vector<std::string> items(const std::string& key) const;
  std::vector<plat::draw::Colour> colours(const std::string& key) const;
  plat::draw::Font font(const std::string& key) const;
};

// "%XX" escapes undone.
std::string unescaped(const std::string& text);
plat::draw::Colour colourOf(const std::string& text);  // "#RRGGBB"; RecipeError otherwise

// The recipes of a file, one per line that is neither empty nor a comment.
// RecipeError naming the line for a line that does not read.
std::vector<Recipe> readRecipes(const std::string& text);

}  // namespace picturepainter
