// The tree printer on a small mixer tree: item lines with their attributes,
// collection lines with their counts, the depth limit and the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "mixer/MixerService.h"
#include "treedump/TreeDump.h"
#include "treefactory/DescriptionReader.h"

namespace {

class TreeDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer::Channel& first = root_->channels().add("1");
    treefactory::addAttributeFromText(first.getAttributes(), "Type", L"string", L"Input");
    treefactory::addAttributeFromText(first.getAttributes(), "Width", L"long", L"1");
    mixer::Function& fader = first.functions().add("Fader");
    mixer::Parameter& level = fader.parameters().add("Level");
    treefactory::addAttributeFromText(level.getAttributes(), "AudioValue", L"double", L"-12.5");
    fader.parameters().add("Mute");
    mixer::Channel& second = root_->channels().add("Mix L");
    treefactory::addAttributeFromText(second.getAttributes(), "Next Attached Channel", L"itemreference", L"");
    treefactory::addAttributeFromText(second.getAttributes(), "Selection", L"longarray", L"{1|0|1}");
    root_->effects().add("1");
  }
  mixer::OwnedMixer root_ = mixer::createMixerTree();
};

TEST_F(TreeDumpTest, PrintsItemsWithAttributesAndCollectionsWithCounts) {
  std::ostringstream out;
  treedump::printTree(*root_, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("Mixer\n  Channels: 2\n    1  Type=\"Input\", Width=1\n      Functions: 1\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("        Fader\n          Parameters: 2\n            Level  AudioValue=-12.5\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    Mix L  Next Attached Channel=<>, Selection={1|0|1}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  SystemModules: 0\n  Effects: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("counts: Channels 2, Effects 1, Functions 1, Parameters 2, SystemModules 0, Attributes 5\n"),
            std::string::npos)
      << text;
}

TEST_F(TreeDumpTest, DepthLimitKeepsTheCountsOfTheCollectionsItLeavesOut) {
  std::ostringstream out;
  treedump::printTree(*root_, out, 1, false);
  const std::string text = out.str();
  EXPECT_NE(text.find("    1  (2 attributes)\n      Functions: 1\n    Mix L  (2 attributes)\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Fader"), std::string::npos) << text;
  const treedump::TreeCounts counts = treedump::countTree(*root_);
  EXPECT_EQ(counts.items.at("Parameters"), 2u);
  EXPECT_EQ(counts.attributes, 5u);
}

TEST_F(TreeDumpTest, PrintsEveryPathWithBothHashesOrRefused) {
  std::ostringstream out;
  int calls = 0;
  treedump::printHashes(
      *root_, "Mixer",
      [&calls](const zelk::GenericItem& item, const zelk::Attribute* attribute) {
        ++calls;
        treedump::PathHashes hashes;
        if (attribute == nullptr && item.getName() == "Mix L")
          return hashes;  // refused by both
        hashes.longHash = 0x0123456789abcdefull + static_cast<std::uint64_t>(calls);
        if (attribute == nullptr || attribute->getName() != "Width")
          hashes.shortHash = 0x89abcdefu;
        return hashes;
      },
      out);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find('\n')), "Mixer  0123456789abcdf0  89abcdef");
  const std::string width = "\nMixer\\Channels\\1\\Attributes\\Width  ";
  const std::size_t at = text.find(width);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.substr(at + width.size(), 26),
            "0123456789abcdf" + text.substr(at + width.size() + 15, 1) + "  refused\n");
  EXPECT_NE(text.find("\nMixer\\Channels\\1\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue  "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nMixer\\Channels\\Mix L  refused  refused\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nMixer\\Effects\\1  "), std::string::npos) << text;
  // One line per item and attribute.
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), calls);
}

}  // namespace
