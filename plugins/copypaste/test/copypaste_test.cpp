// The copy service of "CopyPaste", started on the real Status: what a channel
// copy takes and leaves, the bus pans by console, patch points, the effects'
// copy marks, and the attributes a copy never takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copypaste/CopyPaste.h"
#include "mixer/MixerService.h"
#include "status/Status.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

// Adds a copyable item part with an "AudioValue" (and, where given, more).
mixer::Parameter& parameter(mixer::Function& function, const std::string& name, double value, std::int32_t copy = 1) {
  // The default mark of 1 is the one the effect test expects to travel; a test passes 0 or 2 to
  // make a part stay behind.
  mixer::Parameter& made = function.parameters().add(name);
  made.getAttributes().add("AudioValue", value);
  made.getAttributes().add("Copy", copy);
  return made;
}

mixer::Function& function(mixer::Functions& functions, const std::string& name, std::int32_t copy = 1) {
  mixer::Function& made = functions.add(name);
  made.getAttributes().add("Copy", copy);
  return made;
}

// Reads "AudioValue" unless a test names another attribute, as the channel test does for "Value"
// and "Level".
double value(mixer::Functions& functions, const std::string& f, const std::string& p, const char* a = "AudioValue") {
  return functions.find(f).parameters().find(p).getAttributes().find(a).getValueAsDouble();
}

// The mixer tree stands on its own and is never handed to the host: the tests pass its items
// straight to the service. Members go in reverse order, so the program folder outlives the host
// that was pointed at it.
class CopyPasteService : public testing::Test {
 protected:
  // A channel: "Equalizer" gains, "Input" gains, "Fader" meter and level,
  // "Bus Input", "Assign" bus pans 24 and 25, special attributes, values
  // scaled by scale.
  mixer::Channel& channel(const std::string& name, double scale) {
    // Each value is its own factor times scale, so a result shows both its parameter and its side.
    // With scales 10 and 1, "Trim" reads 30 when it was copied and 3 when the target kept its own.
    mixer::Channel& made = mixer_->channels().add(name);
    mixer::Functions& f = made.functions();
    parameter(function(f, "Equalizer"), "LF Gain", 1 * scale);
    mixer::Function& input = function(f, "Input");
    parameter(input, "Gain", 2 * scale);
    parameter(input, "Trim", 3 * scale);
    mixer::Function& fader = function(f, "Fader");
    parameter(fader, "PreFade Meter", 4 * scale);
    parameter(fader, "Level", 5 * scale).getAttributes().add("Value", 5 * scale);
    parameter(function(f, "Bus Input"), "Bus Input", 6 * scale);
    mixer::Function& assign = function(f, "Assign");
    parameter(assign, "24 Bus Pan", 7 * scale);
    parameter(assign, "25 Bus Pan", 8 * scale);
    parameter(assign, "1 Bus On/Off", 9 * scale).getAttributes().add("Level", 9 * scale);
    // "Width" is in this list as the counterexample: it is set like the others, but a copy must
    // leave it alone.
    for (const char* special : {"VCA Assign", "Mute Group Assign", "Auto Mode", "InsertedEffectName", "Width"})
      made.getAttributes().add(special, static_cast<std::int32_t>(scale));
    return made;
  }

  copypaste::CopyPaste& start(const wchar_t* product) {
    // The product has to be set before the plug-ins start, because starting "CopyPaste" picks the
    // bus pan limit from it. A later change has no effect until the next start.
    host_.product = product;
    host_.mainDirectory = program_.mainDirectory();
    // The list is compared in order, so this also checks that "Status" is up before "CopyPaste"
    // looks for it.
    EXPECT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"CopyPaste"}));
    copypaste::CopyPaste* service = copypaste::findCopyPaste(host_);
    EXPECT_NE(service, nullptr);
    return *service;
  }
  // Lets go of the plug-ins while the folder and the tree still exist, before any member is
  // destroyed.
  ~CopyPasteService() override { host_.releaseAll(); }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  mixer::OwnedMixer mixer_ = mixer::createMixerTree();
};

TEST_F(CopyPasteService, AChannelCopyTakesTheSettingsButNotInputsMetersOrBusInputs) {
  // Any product but "Ke1" gets the limit of 64, so both bus pans of the test channel, 24 and 25,
  // are held back.
  copypaste::CopyPaste& copy = start(L"Di6");
  mixer::Channel& from = channel("1", 10);
  mixer::Channel& to = channel("2", 1);
  // The marks play no part for a channel.
  from.functions().find("Equalizer").getAttributes().find("Copy").setValue(0);
  EXPECT_TRUE(copy.copyChannel(from, to));
  mixer::Functions& f = to.functions();
  EXPECT_EQ(value(f, "Equalizer", "LF Gain"), 10);
  EXPECT_EQ(value(f, "Input", "Trim"), 30);
  EXPECT_EQ(value(f, "Fader", "Level"), 50);
  EXPECT_EQ(value(f, "Fader", "Level", "Value"), 50);
  EXPECT_EQ(value(f, "Input", "Gain"), 2) << "excluded";
  EXPECT_EQ(value(f, "Fader", "PreFade Meter"), 4) << "excluded";
  EXPECT_EQ(value(f, "Bus Input", "Bus Input"), 6) << "an excluded function";
  EXPECT_EQ(value(f, "Assign", "24 Bus Pan"), 7) << "a bus pan";
  EXPECT_EQ(value(f, "Assign", "25 Bus Pan"), 8) << "a bus pan up to 64";
  EXPECT_EQ(value(f, "Assign", "1 Bus On/Off", "Level"), 9) << "only AudioValue and Value travel";
  for (const char* special : {"VCA Assign", "Mute Group Assign", "Auto Mode", "InsertedEffectName"})
    EXPECT_EQ(to.getAttributes().find(special).getValueAsLong(), 10) << special;
  EXPECT_EQ(to.getAttributes().find("Width").getValueAsLong(), 1) << "not a special attribute";
  // Nothing in common: nothing copied.
  mixer::Channel& bare = mixer_->channels().add("3");
  // Channel "3" was added without functions or special attributes, so no part of it has a partner
  // in the target and the result is false.
  EXPECT_FALSE(copy.copyChannel(bare, to));
}

TEST_F(CopyPasteService, OnAKe1TheBusPansFrom25On) {
  copypaste::CopyPaste& copy = start(L"Ke1");
  mixer::Channel& from = channel("1", 10);
  mixer::Channel& to = channel("2", 1);
  copy.copyChannelFunctions(from.functions(), to.functions());
  EXPECT_EQ(value(to.functions(), "Assign", "24 Bus Pan"), 7);
  // The limit is 24 here, so pan 25 is an ordinary parameter: 8 * 10 = 80 arrives, while pan 24
  // keeps the target's 7.
  EXPECT_EQ(value(to.functions(), "Assign", "25 Bus Pan"), 80);
}

// The name the status tree publishes is the one that counts.
TEST_F(CopyPasteService, TheStatusProductNameDecides) {
  // The first start runs with "Ke1" from the host. The published name is then changed to one that
  // only begins alike, and the host's own name stays as it was, so the two sources disagree.
  host_.product = L"Ke1";
  host_.mainDirectory = program_.mainDirectory();
  ASSERT_EQ(host_.startTestPlugins().size(), 3u);
  zelk::Plugin* plugin = host_.getPlugin(L"CopyPaste");
  status::findStatus(host_)
      ->categories()
      .find("System Information")
      .parameters()
      .find("Product Information")
      .getAttributes()
      .find("Name")
      .setValue(std::wstring(L"Ke1k"));
  // The tables are filled in start, so the plug-in must be stopped and started again to see the
  // new name. Had the host's "Ke1" been used, pan 25 would read 80 below instead of 8.
  plugin->stop();
  ASSERT_TRUE(plugin->start(host_));
  mixer::Channel& from = channel("1", 10);
  mixer::Channel& to = channel("2", 1);
  copypaste::findCopyPaste(host_)->copyChannelFunctions(from.functions(), to.functions());
  EXPECT_EQ(value(to.functions(), "Assign", "25 Bus Pan"), 8);
}

TEST_F(CopyPasteService, APatchPointReceivesNothing) {
  copypaste::CopyPaste& copy = start(L"Di6");
  mixer::Channel& from = channel("1", 10);
  mixer::Channel& to = channel("2", 1);
  // The attribute sits on the target's parameter, not on the source's. Only this parameter is
  // passed over: "Trim" in the same channel still takes 30.
  to.functions().find("Equalizer").parameters().find("LF Gain").getAttributes().add("Connected Label", std::wstring());
  copy.copyChannelFunctions(from.functions(), to.functions());
  EXPECT_EQ(value(to.functions(), "Equalizer", "LF Gain"), 1);
  EXPECT_EQ(value(to.functions(), "Input", "Trim"), 30);
}

TEST_F(CopyPasteService, EffectsTakeOnlyWhatIsMarkedOne) {
  copypaste::CopyPaste& copy = start(L"Di6");
  // Builds an effect whose parts carry different marks: "Hall" 1 with "Decay" 1 and "Pre Delay" 2,
  // and "Room" 0 with a "Decay" marked 1. The parameter copy hides the service of the same name
  // inside the lambda.
  const auto effect = [&](const std::string& name, double scale, std::int32_t copy) -> mixer::Effect& {
    mixer::Effect& made = mixer_->effects().add(name);
    made.getAttributes().add("Copy", copy);
    made.getAttributes().add("Auto Mode", static_cast<std::int32_t>(scale));
    mixer::Function& hall = function(made.functions(), "Hall");
    parameter(hall, "Decay", scale);
    parameter(hall, "Pre Delay", 2 * scale, 2);
    parameter(function(made.functions(), "Room", 0), "Decay", 3 * scale);
    return made;
  };
  mixer::Effect& marked = effect("1", 10, 1);
  mixer::Effect& twice = effect("2", 20, 2);
  mixer::Effect& target = effect("3", 1, 0);
  EXPECT_FALSE(copy.copyEffect(twice, target)) << "a mark of 2 is not this plug-in's copyable";
  // The attribute copy on its own obeys the source's mark as well, so "Auto Mode" stays 1 and does
  // not become 20.
  copy.copyEffectAttributes(twice.getAttributes(), target.getAttributes());
  EXPECT_EQ(target.getAttributes().find("Auto Mode").getValueAsLong(), 1);
  EXPECT_EQ(value(target.functions(), "Hall", "Decay"), 1);

  // The target's own mark is 0 and does not stand in the way: the source's marks decide.
  EXPECT_TRUE(copy.copyEffect(marked, target));
  EXPECT_EQ(value(target.functions(), "Hall", "Decay"), 10);
  EXPECT_EQ(value(target.functions(), "Hall", "Pre Delay"), 2) << "a parameter marked 2";
  // The "Decay" in "Room" is marked 1, but the 0 on its function outweighs that, so 3 stays where
  // 30 would have come.
  EXPECT_EQ(value(target.functions(), "Room", "Decay"), 3) << "a function marked 0";
  EXPECT_EQ(target.getAttributes().find("Auto Mode").getValueAsLong(), 10);
}

}  // namespace
