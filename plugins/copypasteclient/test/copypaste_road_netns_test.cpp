// Copy and paste on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns (zelktest/road_test.h), with the keys pressed in
// ZelkSurfaceSim: COPY lights its lamp and puts the client into "Copy";
// input 1's EQ copy switch copies its equaliser into "Copy Buffer 0"; PASTE
// and input 2's switch paste it: input 2's gains become input 1's and
// nothing else of it changes; UNDO edit lights while held and puts input 2's
// equaliser back, a second undo the paste again. Then whole channels with the
// strips' select keys: strip 2 copied in "Copy", strip 3 pasted in "Paste".

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;

class CopyPasteRoad : public zelktest::RoadTest {
 protected:
  CopyPasteRoad() : RoadTest("copypasteclient-road") {}

  void type(const std::string& line) { ASSERT_TRUE(surface_->type(line)); }
  // A control-bay key pressed and released, past the key's debounce since its last press.
  void pressKey(const std::string& key) {
    zelktest::pumpUntil([] { return false; }, 300ms);
    type("press 4 " + key);
    type("release 4 " + key);
  }
  std::wstring clientState() {
    return at("Status\\Categories\\Desk\\Parameters\\CopyPaste\\Attributes\\CopyPasteClientState").getValueAsString();
  }
  bool becomes(const wchar_t* state) {
    return zelktest::pumpUntil([&] { return clientState() == state; }, 10s);
  }
  zelk::Attribute& eq(int input, const char* parameter) {
    return at("Mixer\\Channels\\" + std::to_string(input) + "\\Functions\\Equalizer\\Parameters\\" + parameter +
              "\\Attributes\\AudioValue");
  }
  zelk::Attribute& fader(int input) {
    return at("Mixer\\Channels\\" + std::to_string(input) +
              "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  }
  // The EQ screen's copy field of an input, pressed.
  void copyField(int input) {
    zelk::Attribute& field =
        at("Mixer\\Channels\\" + std::to_string(input) + "\\Functions\\Equalizer\\Attributes\\Copy Equalizer");
    field.setValue(std::int32_t{1});
    field.setValue(std::int32_t{0});
  }
  std::int32_t lamp(const char* name) {
    return at(std::string("VirtualDesk\\Bays\\Rovudivado 1\\Leds\\") + name + "\\Attributes\\Value").getValueAsLong();
  }
  static constexpr const char* kGains[] = {"LF Gain", "LMF Gain", "HMF Gain", "HF Gain"};
};

TEST_F(CopyPasteRoad, AnEqualizerIsCopiedPastedAndUndoneAndWholeChannelsWithTheSelectKeys) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"CopyPasteClient"), nullptr);
  ASSERT_EQ(clientState(), L"Empty");
  eq(1, "LF Gain").setValue(6.0);
  eq(1, "HF Gain").setValue(-3.0);
  const double fader2 = fader(2).getValueAsDouble();

  std::size_t printed = surface_->output().size();
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState());
  EXPECT_EQ(lamp("Copy"), 1);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return surface_->output().substr(printed).find("bay 4 LED COPY ") != std::string::npos; }, 5s))
      << surface_->output().substr(printed);
  copyField(1);
  EXPECT_EQ(clientState(), L"CopyPartialChannelSelected");
  EXPECT_TRUE(clipboard::findClipboard(host_->plugins())->entries().contains("Copy Buffer 0"));

  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"Paste")) << plat::toUtf8(clientState());
  EXPECT_EQ(lamp("Paste"), 1);
  EXPECT_EQ(lamp("Copy"), 0);
  copyField(2);
  for (const char* gain : kGains)
    EXPECT_DOUBLE_EQ(eq(2, gain).getValueAsDouble(), eq(1, gain).getValueAsDouble()) << gain;
  EXPECT_DOUBLE_EQ(eq(2, "LF Gain").getValueAsDouble(), 6.0);
  EXPECT_DOUBLE_EQ(fader(2).getValueAsDouble(), fader2) << "only the equaliser is pasted";

  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 4 UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp("Undo") == 1; }, 10s));
  EXPECT_DOUBLE_EQ(eq(2, "LF Gain").getValueAsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(eq(2, "HF Gain").getValueAsDouble(), 0.0);
  type("release 4 UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp("Undo") == 0; }, 10s));
  pressKey("UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return eq(2, "LF Gain").getValueAsDouble() == 6.0; }, 10s));
  EXPECT_DOUBLE_EQ(eq(2, "HF Gain").getValueAsDouble(), -3.0);

  // Whole channels: out of paste mode, into copy mode, strip 2's select key, then paste onto strip 3.
  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"DataPresent")) << plat::toUtf8(clientState());
  for (int input = 1; input <= 8; ++input)
    fader(input).setValue(-20.0 + input);
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState());
  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 1 2/SOLO SEL");
  type("release 1 2/SOLO SEL");
  ASSERT_TRUE(becomes(L"CopyChannelSelected")) << plat::toUtf8(clientState());
  // The channel strip 2 shows is the one marked for the copy.
  int source = 0;
  for (int input = 1; input <= 8; ++input) {
    if (at("Mixer\\Channels\\" + std::to_string(input) + "\\Attributes\\Copy").getValueAsLong() == 2) source = input;
  }
  ASSERT_NE(source, 0);
  const double sourceFader = fader(source).getValueAsDouble();
  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"Paste")) << plat::toUtf8(clientState());
  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 1 3/SOLO SEL");
  type("release 1 3/SOLO SEL");
  // One other input now holds the source's settings.
  int destination = 0;
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        for (int input = 1; input <= 8; ++input) {
          if (input != source && fader(input).getValueAsDouble() == sourceFader) destination = input;
        }
        return destination != 0;
      },
      10s));
  ASSERT_NE(destination, 0);
  EXPECT_DOUBLE_EQ(eq(destination, "LF Gain").getValueAsDouble(), eq(source, "LF Gain").getValueAsDouble());
  EXPECT_EQ(at("Mixer\\Channels\\" + std::to_string(destination) + "\\Attributes\\Copy").getValueAsLong(), 0);
}

}  // namespace
