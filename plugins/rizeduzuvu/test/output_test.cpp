// The output writers and elements on their own (no thread, no attribute):
// LED positions, rings and halos, meters, motor faders, displays, settings
// and blackout.

#include <gtest/gtest.h>

#include <memory>

#include "DeskWriteElements.h"

namespace rizeduzuvutest {
namespace {

using namespace rizeduzuvu;

struct CountingSink : WriteElementEventSink {
  void elementChanged() override { ++changes; }
  int changes = 0;
};

// The same numbering as the image: LED 601 is byte 601 / 8 = 75, bit 601 % 8 = 1.
bool lit(const std::vector<std::uint8_t>& image, int led) { return (image[led / 8] >> (led % 8)) & 1; }

TEST(Leds, NumbersAreBitsOfTheImage) {
  WriteElementList list(nullptr);
  auto& leds = list.add<DeskWriteElementLeds256>();
  for (const auto& [led, byte, bit] : {std::tuple{601, 75, 1}, std::tuple{0, 0, 0}, std::tuple{2047, 255, 7}}) {
    // Clears the LED of the round before, since the check compares the whole byte and not just one
    // bit.
    leds.reset();
    leds.setLed(led, true);
    const auto image = leds.image();
    EXPECT_EQ(image[byte], 1 << bit) << "LED " << led;
  }
  // 2048 would be bit 0 of byte 256, one past the last byte. The size check shows that the image
  // does not grow for it.
  leds.setLed(2048, true);  // beyond the image: ignored
  EXPECT_EQ(leds.image().size(), 256u);
}

TEST(Leds, RingsAndHalosLightTheirTables) {
  // The element is made through a function because it needs the LED image it writes to, and each
  // case gets a new one.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<DeskWriteElementLed>(DeskWriteElementLedEventSink&)> make;
    std::int32_t value;
    std::vector<int> on;
    int span;  // the LEDs the element drives
  };
  // A value is a bit mask, and each bit stands for one LED of the element's table: 0x100000 is bit
  // 20. For a halo, 0xC sets bits 2 and 3, so its third and fourth LEDs light. Where green and dim
  // green share LED 11, value 2 sets only the green bit, and the clear dim bit must not put the
  // LED out again; the span is then 3.
  const Case cases[] = {
      {"ring 0 bit 0", [](auto& w) { return std::make_unique<DeskWriteElementLedRing>(nullptr, 0, w); }, 1, {539}, 21},
      {"ring 1 bit 20",
       [](auto& w) { return std::make_unique<DeskWriteElementLedRing>(nullptr, 1, w); },
       0x100000,
       {551},
       21},
      {"Ke1 ring 0", [](auto& w) { return std::make_unique<DeskWriteElementLedRingKe1>(nullptr, 0, w); }, 1, {635}, 21},
      {"control ring bit 10",
       [](auto& w) { return std::make_unique<DeskWriteElementRovudivadoLedRing>(nullptr, 0, w); },
       1 << 10,
       {512},
       21},
      {"2nd type bit 10",
       [](auto& w) { return std::make_unique<DeskWriteElementRovudivadoLedRing2ndType>(nullptr, 0, w); },
       1 << 10,
       {567},
       21},
      {"halo green = dim green",
       [](auto& w) { return std::make_unique<DeskWriteElementFaderHalo>(nullptr, 10, 11, 12, 11, w); },
       2,
       {11},
       3},
      {"halo blue and dim",
       [](auto& w) { return std::make_unique<DeskWriteElementFaderHalo>(nullptr, 10, 11, 12, 13, w); },
       0xC,
       {12, 13},
       4},
  };
  for (const Case& c : cases) {
    WriteElementList list(nullptr);
    auto& leds = list.add<DeskWriteElementLeds188>();
    std::unique_ptr<DeskWriteElementLed> element = c.make(leds);
    // Every LED of the ring or halo is set, the others cleared.
    for (int led = 0; led < 188 * 8; ++led)
      leds.setLed(led, true);
    // The 0 first clears the element's own LEDs, then the value lights its share of them.
    element->receive(0);
    element->receive(c.value);
    const auto image = leds.image();
    for (const int led : c.on)
      EXPECT_TRUE(lit(image, led)) << c.what << " LED " << led;
    int count = 0;
    for (int led = 0; led < 188 * 8; ++led)
      count += lit(image, led);
    // All 1504 LEDs were lit before, so any LED put out beyond the element's own changes the
    // count. A ring with one bit leaves 1504 - 21 + 1 = 1484, the blue and dim halo 1504 - 4 + 2 =
    // 1502.
    EXPECT_EQ(count, 188 * 8 - c.span + static_cast<int>(c.on.size())) << c.what;
  }
}

TEST(Leds, BlackoutDarkensAllButThreeAndBringsThemBack) {
  CountingSink sink;
  WriteElementList list(&sink);
  auto& leds = list.add<DeskWriteElementLeds160>();
  for (const int number : {5, 601, 717, 725})
    leds.add(std::make_unique<DeskWriteElementLed>(nullptr, number, leds));
  // Written straight into the image, past the elements, whose values stay 0. That is why LED 601,
  // lit even during blackout, is dark after it: the end of blackout applies the elements' values.
  for (const int number : {5, 601, 717, 725})
    leds.setLed(number, true);
  list.setBlackout(true, true);
  auto image = leds.image();
  EXPECT_FALSE(lit(image, 5));
  EXPECT_TRUE(lit(image, 601) && lit(image, 717) && lit(image, 725));
  leds.setLed(6, true);  // ignored while dark
  EXPECT_FALSE(lit(leds.image(), 6));
  list.setBlackout(false, false);  // the elements' last values (0 here) come back
  EXPECT_FALSE(lit(leds.image(), 601));
  EXPECT_GT(sink.changes, 0);
}

TEST(Meters, LevelsKeepTheOverloadBitAndFreezeInBlackout) {
  WriteElementList list(nullptr);
  auto& meters = list.add<DeskWriteElementMeters>();
  meters.add(std::make_unique<DeskWriteElementMeter>(nullptr, 2, meters));
  meters.setOverload(2, 3);
  meters.setLevel(2, 200);
  // The level has seven bits and the overload flag is the eighth: 200 is 0xC8, its lower seven
  // bits are 0x48 = 72, and 0x80 is added for the overload. Meter 2 is the highest one added,
  // hence three bytes.
  EXPECT_EQ(meters.image(), (std::vector<std::uint8_t>{0, 0, 0x80 | 72}));
  meters.setBlackout(true, true);
  meters.setLevel(2, 10);
  EXPECT_EQ(meters.image()[2], 0);
  meters.setBlackout(false, false);
  // The level 10 given during blackout was not taken, so it is set again here. The result is a
  // bare 10: the overload bit from before the blackout is gone.
  meters.setLevel(2, 10);
  EXPECT_EQ(meters.image()[2], 10);
}

TEST(Faders, ExtendedPositionsAndNudge) {
  WriteElementList list(nullptr);
  auto& ext = list.add<DeskWriteElementExtFaders>();
  ext.add(0, std::make_unique<DeskWriteElementFader>(nullptr, 0, ext));
  // The extended faders stretch the range: 520 becomes 1024, and half of it, 260, becomes 512.
  for (const auto& [value, stored] : {std::pair{260, 512}, std::pair{520, 1024}, std::pair{0, 0}}) {
    ext.setPosition(0, value);
    EXPECT_EQ(ext.position(0), stored) << value;
  }
  auto& faders = list.add<DeskWriteElementFaders>();
  auto low = std::make_unique<DeskWriteElementFader>(nullptr, 0, faders);
  auto high = std::make_unique<DeskWriteElementFader>(nullptr, 1, faders);
  low->valueChanged(std::int32_t{100});
  high->valueChanged(std::int32_t{519});
  faders.add(0, std::move(low));
  faders.add(1, std::move(high));
  // The nudge normally adds the offset, but 519 goes down to 518 and not up to 520. An offset of 0
  // brings back the true positions.
  faders.offsetPositions(1);
  EXPECT_EQ(faders.position(0), 101);
  EXPECT_EQ(faders.position(1), 518);
  faders.offsetPositions(0);
  EXPECT_EQ(faders.position(0), 100);
  // Two bytes for each fader, low byte first: 519 is 0x0207, stored as 0x07, 0x02.
  EXPECT_EQ(faders.image(), (std::vector<std::uint8_t>{100, 0, 0x07, 0x02}));
}

TEST(Displays, ShortTextsAreCentredAndLongOnesScroll) {
  WriteElementList list(nullptr);
  auto& displays = list.add<DeskWriteElementDisplays>();
  auto element = std::make_unique<DeskWriteElementDisplay>(nullptr, 1, displays, nullptr);
  // Taken before the move, because the displays own the element from then on; the reference stays
  // valid as long as they keep it.
  DeskWriteElementDisplay& display = *element;
  displays.add(1, std::move(element));
  auto shown = [&] {
    const auto image = displays.image();
    // Six characters for each display after one leading byte, so display 1 starts at 1 + 6 = 7.
    return std::string(image.begin() + 7, image.begin() + 13);
  };
  display.valueChanged(std::wstring(L"abc"));
  // Three of six places are free: one blank goes in front and two zero bytes behind. The length 6
  // is needed, or the string would end at the first zero.
  EXPECT_EQ(shown(), std::string(" abc\0\0", 6));
  display.valueChanged(std::wstring(L"sixsix"));
  EXPECT_EQ(shown(), "sixsix");
  EXPECT_EQ(displays.image()[0], 4);
  // Ten characters give five windows of six, starting at 0 to 4. The first window holds for three
  // ticks, ticks 4 to 7 move on by one each, the last window stays up to tick 10, and tick 11
  // starts over.
  display.valueChanged(std::wstring(L"0123456789"));
  // The timer rotates the stored text; without an attribute the display
  // takes it on the next receive, as the attribute's echo would bring it.
  const char* expected[] = {"012345", "012345", "012345", "123456", "234567", "345678",
                            "456789", "456789", "456789", "456789", "012345"};
  for (int tick = 1; tick <= 11; ++tick) {
    display.onEvent(nullptr);
    display.reapply();
    EXPECT_EQ(shown(), expected[tick - 1]) << "tick " << tick;
  }
}

TEST(Settings, FieldsAreLittleEndianAndBlackoutClearsPurposeThree) {
  WriteElementList list(nullptr);
  auto& settings = list.add<DeskWriteElementSettings>(std::uint16_t{3});
  settings.add(std::make_unique<DeskWriteElementSetting>(nullptr, 5, 2, settings), 5, 2);
  settings.add(std::make_unique<DeskWriteElementSetting>(nullptr, 7, 1, settings), 7, 1);
  settings.setField(5, 2, 0x1234);
  // No element was added for byte 3, yet the field is written: setField needs only an offset and a
  // size it knows.
  settings.setField(3, 1, 9);
  settings.setField(7, 1, 8);
  settings.setField(1, 5, 0xFF);  // no such size: nothing written
  EXPECT_EQ(settings.image(), (std::vector<std::uint8_t>{3, 0, 0, 9, 0, 0x34, 0x12, 8}));
  list.setBlackout(false, false);  // off without having been on: kept
  EXPECT_EQ(settings.image()[3], 9);
  list.setBlackout(true, true);
  // Blackout goes by byte, not by field: bytes 3, 6 and 7 become 0 while byte 5 stays, so only the
  // low half of 0x1234 is left. Switching it off restores them all, even byte 3, which has no
  // element to bring its value back.
  EXPECT_EQ(settings.image(), (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0x34, 0, 0}));
  list.setBlackout(false, false);
  EXPECT_EQ(settings.image(), (std::vector<std::uint8_t>{3, 0, 0, 9, 0, 0x34, 0x12, 8}));
}

}  // namespace
}  // namespace rizeduzuvutest
