// The brightness levels on the real Status with the shipped presets: outputs
// stored into the current level, levels applied on a change, the settings
// button and a show load, and a level outside 0 to 2.

#include <gtest/gtest.h>

#include "status/Status.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

class BrightnessTest : public testing::Test {
 protected:
  // Product and directory have to be set before the plug-ins start. A failed ASSERT_EQ leaves only
  // this helper, not the test that called it.
  void start(const std::wstring& product = L"Ta2") {
    host_.product = product;
    host_.mainDirectory = program_.mainDirectory();
    ASSERT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"BrightnessSettings"}));
  }
  // This body runs before the members are destroyed, so the plug-ins are released while the host
  // and the program folder still exist.
  ~BrightnessTest() override { host_.releaseAll(); }
  zelk::Attribute& setting(const char* name) {
    return status::findStatus(host_)
        ->categories()
        .find("Desk")
        .parameters()
        .find("Brightness Settings")
        .getAttributes()
        .find(name);
  }
  std::int32_t value(const char* name) { return setting(name).getValueAsLong(); }
  // In the order of kParts, so position 0 is the LEDs and position 2 the TFTs.
  std::vector<std::int32_t> outputs() {
    std::vector<std::int32_t> values;
    for (const char* name : {"BRT LEDs", "BRT Desk Illumination", "BRT TFTs", "BRT Channel Label", "BRT Side Logos",
                             "BRT Side Logos 5k7k", "BRT Rear Lamps"}) {
      values.push_back(value(name));
    }
    return values;
  }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
};

// Nothing here writes Current Setting, so the values are those the constructor applied for the
// shipped level.
TEST_F(BrightnessTest, StartAppliesTheHighPresetsOfTheModel) {
  start();
  EXPECT_EQ(outputs(), (std::vector<std::int32_t>{7, 7, 7, 7, 1, 1, 1}));
}

TEST_F(BrightnessTest, TheKe1HasItsOwnPresets) {
  start(L"Ke1");
  EXPECT_EQ(outputs(), (std::vector<std::int32_t>{255, 255, 0, 127, 255, 1, 1}));
}

// Mid starts with 4 for the LEDs. Storing 6 reaches Mid Led and its meter only; going to Low shows
// 1, and the return to Mid shows 6, which proves that the preset and not the output remembers the
// value.
TEST_F(BrightnessTest, AnOutputIsStoredIntoTheCurrentLevelAndComesBackWithIt) {
  start();
  setting("Current Setting").setValue(1);
  EXPECT_EQ(outputs(), (std::vector<std::int32_t>{4, 4, 4, 5, 1, 1, 1}));
  setting("BRT LEDs").setValue(6);
  EXPECT_EQ(value("Mid Led"), 6);
  EXPECT_EQ(value("Mid Led Meter"), 6);
  EXPECT_EQ(value("High Led"), 7);
  EXPECT_EQ(value("Low Led"), 1);
  setting("Current Setting").setValue(2);
  EXPECT_EQ(outputs(), (std::vector<std::int32_t>{1, 1, 1, 2, 0, 0, 0}));
  setting("Current Setting").setValue(1);
  EXPECT_EQ(value("BRT LEDs"), 6);
}

// The TFT output goes 7, 3, 3, 5: presets are not subscribed, so each direct write to High TFT
// waits for the next trigger.
TEST_F(BrightnessTest, TheSettingsButtonAndAShowLoadApplyTheLevelAgain) {
  start();
  setting("High TFT").setValue(3);  // a preset changed directly: nothing moves
  EXPECT_EQ(value("BRT TFTs"), 7);
  setting("SettingsButton").setValue(1);
  EXPECT_EQ(value("BRT TFTs"), 3);
  setting("High TFT").setValue(5);
  setting("SettingsButton").setValue(0);
  EXPECT_EQ(value("BRT TFTs"), 3) << "the button's release does nothing";
  status::findStatus(host_)
      ->categories()
      .find("Show")
      .parameters()
      .find("Current Show")
      .getAttributes()
      .find("IsLoading")
      .setValue(1);
  EXPECT_EQ(value("BRT TFTs"), 5);
}

// At level 3 the LED output keeps its 2, while the three presets stay at 7, 4 and 1.
TEST_F(BrightnessTest, ALevelOutsideTheThreeStoresAndAppliesNothing) {
  start();
  setting("Current Setting").setValue(3);
  setting("BRT LEDs").setValue(2);
  EXPECT_EQ(value("High Led"), 7);
  EXPECT_EQ(value("Mid Led"), 4);
  EXPECT_EQ(value("Low Led"), 1);
  EXPECT_EQ(value("BRT LEDs"), 2);
}

}  // namespace
