// ZelkPicturePainter RECIPE_FILE OUTPUT_FOLDER: paints the pictures of the
// controls library's image lists (the recipes content/controlslibrary.py
// writes) into the folder; the build runs it after writing
// system/controls/ControlsLibrary.

#include <fstream>
#include <iostream>
#include <iterator>

#include "Painter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ZelkPicturePainter RECIPE_FILE OUTPUT_FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "ZelkPicturePainter: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    picturepainter::paintAll(picturepainter::readRecipes(text), argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "ZelkPicturePainter: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}

// A sanitized build keeps fontconfig's caches as suppressed leaks: nothing to tell the build's log.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
