// The placeholder table of configured item paths, and the one-at-a-time
// replacement searched from the first percent sign.

#include <gtest/gtest.h>

#include <string>

#include "zelk/PathPlaceholders.h"

namespace {

struct PlaceholderCase {
  const char* text;
  const char* value;
  int index;
  const char* expected;
};

const PlaceholderCase kPlaceholderCases[] = {
    {"RVX %selecteditem%|LEFT", "3", zelk::kPlaceholderSelectedItem, "RVX 3|LEFT"},
    {"%channel%", "12", zelk::kPlaceholderChannel, "12"},
    {"Strip %strip%", "4", zelk::kPlaceholderStrip, "Strip 4"},
    {"Bay %bay%\\Strips", "2", zelk::kPlaceholderBay, "Bay 2\\Strips"},
    {"FX %effect%", "RVX 1", zelk::kPlaceholderEffect, "FX RVX 1"},
    {"%virtualstrip%\\Fader", "7 Strip", zelk::kPlaceholderVirtualStrip, "7 Strip\\Fader"},
    {"PhysicalDesk\\Bays\\%bayname%", "Rovudivado 1", zelk::kPlaceholderBayName, "PhysicalDesk\\Bays\\Rovudivado 1"},
    // One occurrence per call.
    {"%selecteditem% and %selecteditem%", "5", zelk::kPlaceholderSelectedItem, "5 and %selecteditem%"},
    // The search starts at a lone percent sign and still finds the placeholder after it.
    {"50% %bay%", "1", zelk::kPlaceholderBay, "50% 1"},
    // A percent sign just before the placeholder's own, and a value that holds a placeholder.
    {"%%bay%\\%bay%", "1", zelk::kPlaceholderBay, "%1\\%bay%"},
    {"%bay%|%bay%", "%bay%", zelk::kPlaceholderBay, "%bay%|%bay%"},
    // A '%' without the indexed placeholder, and no '%' at all.
    {"50% %bay%", "1", zelk::kPlaceholderStrip, "50% %bay%"},
    {"Input Local\\IP:LOC:MIC:A01", "1", zelk::kPlaceholderSelectedItem, "Input Local\\IP:LOC:MIC:A01"},
    // Matching is case-sensitive.
    {"%BAY%", "1", zelk::kPlaceholderBay, "%BAY%"},
    // An index outside the table changes nothing.
    {"%channel%", "1", -1, "%channel%"},
    {"%channel%", "1", 7, "%channel%"},
};

TEST(PathPlaceholders, ReplacesTheIndexedPlaceholderOnce) {
  for (const PlaceholderCase& c : kPlaceholderCases) {
    std::string text = c.text;
    zelk::replacePlaceholder(text, c.value, c.index);
    EXPECT_EQ(text, c.expected) << c.text << " with index " << c.index;
  }
}

TEST(PathPlaceholders, TextWithoutPercentSignIsUnchangedForEveryIndex) {
  for (int index = 0; index < 7; ++index) {
    std::string text = "Bus Out\\1 Bus";
    zelk::replacePlaceholder(text, "9", index);
    EXPECT_EQ(text, "Bus Out\\1 Bus");
  }
}

TEST(PathPlaceholders, MarkAndFirstReplacementFromAPosition) {
  std::size_t position = 0;
  EXPECT_FALSE(zelk::findPlaceholderMark("no mark", position));
  EXPECT_EQ(position, std::string::npos);
  EXPECT_TRUE(zelk::findPlaceholderMark("a%b%", position));
  EXPECT_EQ(position, 1u);

  std::string text = "%bay% %bay%";
  EXPECT_EQ(zelk::replaceFirstFrom(text, "%bay%", 5, "X", 1), 6u);
  EXPECT_EQ(text, "%bay% X");
  EXPECT_EQ(zelk::replaceFirstFrom(text, "%bay%", 5, "X", 1), std::string::npos);
  EXPECT_EQ(text, "%bay% X");
}

}  // namespace
