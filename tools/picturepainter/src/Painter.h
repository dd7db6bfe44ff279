#pragma once

// Paints the pictures of the controls library's image lists from their
// recipes: one strip of count cells, each cell width x height, drawn by the
// recipe's style through the drawing layer the controls draw with
// (plat::draw; Cairo for the anti-aliased arcs and rings). An "alpha"
// picture keeps what no style paints transparent, an "opaque" one has black
// there, a "masked" one the mask colour RGB(255, 0, 255), which the library
// leaves out.

#include <filesystem>
#include <string>
#include <vector>

#include "Recipe.h"
#include "platform/draw/surface.h"

namespace picturepainter {

// The styles a recipe may name.
const std::vector<std::string>& styles();

// The picture of one recipe; RecipeError for an unknown style or a
// parameter the style needs that is missing or does not read.
plat::draw::Surface paint(const Recipe& recipe);

// Paints every recipe into the folder (below it, at each recipe's file),
// after removing the pictures a former run left in the folders the recipes
// write to. RecipeError as above; std::runtime_error when a file cannot be
// written.
void paintAll(const std::vector<Recipe>& recipes, const std::filesystem::path& folder);

}  // namespace picturepainter
