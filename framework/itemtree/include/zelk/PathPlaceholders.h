#pragma once

// Placeholders of configured item paths: a text naming an item ("Reverix
// Input\RVX %selecteditem%|LEFT", a bay path with "%bay%") may hold one of
// seven marks between percent signs, which the reading code replaces by a
// value it knows at that moment. Every library that reads such texts uses
// these, so they behave the same everywhere. Texts are narrow; matching is
// exact and case-sensitive.

#include <cstddef>
#include <string>

namespace zelk {

// The rows of the placeholder table, by index.
enum PathPlaceholder : int {
  kPlaceholderChannel = 0,       // "%channel%"
  kPlaceholderStrip = 1,         // "%strip%"
  kPlaceholderBay = 2,           // "%bay%"
  kPlaceholderSelectedItem = 3,  // "%selecteditem%"
  kPlaceholderEffect = 4,        // "%effect%"
  kPlaceholderVirtualStrip = 5,  // "%virtualstrip%"
  kPlaceholderBayName = 6,       // "%bayname%"
};

// The position of the first '%' of the text in position; false (and npos)
// when there is none.
bool findPlaceholderMark(const std::string& text, std::size_t& position);

// Replaces length characters at the first occurrence of placeholder at or
// after start by value and gives that position; npos (text unchanged) when
// there is none.
std::size_t replaceFirstFrom(std::string& text, const std::string& placeholder, std::size_t length,
                             const std::string& value, std::size_t start);

// Replaces the first occurrence of the placeholder of row index, searched from
// the text's first '%', by value. One occurrence per call; a text without '%',
// without that placeholder, or an index outside 0 to 6 stays as it is.
void replacePlaceholder(std::string& text, const std::string& value, int index);

}  // namespace zelk
