// The "WirelessMic" tree: the plug-in's start and stop, the typed operations,
// the attribute lists of devices and channels, update and the searches.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WirelessMicTree.h"
#include "ZelkWirelessMicImpl.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/test_host.h"

namespace {

using wirelessmic::RFChannel;
using wirelessmic::RFChannelValues;
using wirelessmic::RFDevice;

// One recorded notification. contextLong has a meaning when contextType is long; for another type
// it is 0, so a check has to look at both.
struct Change {
  std::string name;
  zelk::AttributeType contextType;
  std::int32_t contextLong;
};

// Every change of every attribute of an item, in order, with its context.
class RecordingSink : public zelk::AttributeEventSink {
 public:
  // Subscribes to the attributes the item has at this moment; one added later would go unrecorded.
  void watch(zelk::GenericItem& item) {
    zelk::Attributes& attributes = item.getAttributes();
    for (std::size_t i = 0; i < attributes.getCount(); ++i) {
      attributes.getAt(i).addEventSink(this);
      watched_.push_back(&attributes.getAt(i));
    }
  }
  // Unsubscribes through the stored pointers, so the watched item must outlive the sink. In a test
  // the sink is a local and is gone before TearDown destroys the tree.
  ~RecordingSink() {
    for (auto* attribute : watched_) attribute->removeEventSink(this);
  }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    // The context is read as a number when its type is long, since it may be of another type.
    const bool isLong = context.getType() == zelk::kTypeLong;
    changes.push_back({attribute.getName(), context.getType(), isLong ? context.getValueAsLong() : 0});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& change : changes) result.push_back(change.name);
    return result;
  }

  std::vector<Change> changes;

 private:
  std::vector<zelk::Attribute*> watched_;
};

// Keeps the order of the list, so comparing the result checks the sequence of the attributes as
// well as their names.
std::vector<std::string> attributeNames(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getAttributes().getCount(); ++i) {
    names.push_back(item.getAttributes().getAt(i).getName());
  }
  return names;
}

class WirelessMicTree : public testing::Test {
 protected:
  // Takes the plug-in from its singleton and starts it, so a test begins with an empty tree.
  void SetUp() override {
    zelk::Plugin* plugin = nullptr;
    zelk::PluginSingleton<ZelkWirelessMicImpl>::handOut(&plugin);
    plugin_ = dynamic_cast<wirelessmic::ZelkWirelessMic*>(plugin);
    ASSERT_NE(plugin_, nullptr);
    ASSERT_TRUE(plugin_->start(host_));
  }
  // The tree goes first, then the hold on the plug-in that handOut gave. A test that stops the
  // plug-in itself starts it again before it ends.
  void TearDown() override {
    plugin_->stop();
    plugin_->release();
  }
  wirelessmic::RFDevices& devices() { return plugin_->wirelessMic()->rfDevices(); }
  // Adds a new device "rx" on each call. A second call in one test would leave two devices of that
  // id, and findRFDevice("rx") would still give the first.
  RFChannel& channel() {
    RFDevice* device = devices().createRFDevice("rx", "EM 6000", "EM 6000 rx", "Sennheiser", 2);
    return *device->rfChannels().createRFChannel("ch1", 3, "Lead", "Sennheiser");
  }
  zelk::Attribute& attribute(RFChannel& channel, const char* name) { return channel.getAttributes().find(name); }

  zelktest::TestHost host_;
  wirelessmic::ZelkWirelessMic* plugin_ = nullptr;
};

TEST_F(WirelessMicTree, StartMakesTheEmptyRootAndStopDestroysIt) {
  zelk::GenericItem* root = plugin_->getRoot();
  ASSERT_NE(root, nullptr);
  // Both getters must lead to one object; the cast brings the typed pointer to the base type for
  // the comparison.
  EXPECT_EQ(root, static_cast<zelk::GenericItem*>(plugin_->wirelessMic()));
  EXPECT_EQ(root->getName(), "WirelessMic");
  EXPECT_EQ(attributeNames(*root), std::vector<std::string>{"Venue"});
  EXPECT_EQ(root->getAttributes().find("Venue").getValueAsLong(), 0);
  ASSERT_EQ(root->getDynamicCollectionCount(), 1U);
  EXPECT_EQ(root->getDynamicCollection(0).name(), "RFDevices");
  EXPECT_EQ(root->getDynamicCollection(0).size(), 0U);
  // The root handles index 0 itself, so 1 reaches the base class, which rejects it.
  EXPECT_THROW(root->getDynamicCollection(1), zelk::InvalidIndexException);
  EXPECT_EQ(plugin_->name(), L"WirelessMic");
  EXPECT_TRUE(plugin_->dependencies().dependencies.empty());
  EXPECT_TRUE(plugin_->dependencies().extendedPlugins.empty());

  // Fills the tree before the stop, so that the zero count after the restart proves a new tree and
  // not a kept one.
  channel();
  plugin_->stop();
  EXPECT_EQ(plugin_->getRoot(), nullptr);
  EXPECT_EQ(plugin_->wirelessMic(), nullptr);
  ASSERT_TRUE(plugin_->start(host_));
  EXPECT_EQ(devices().size(), 0U);
}

TEST_F(WirelessMicTree, DeviceHasItsSixAttributesAndNoChannels) {
  RFDevice* device = devices().createRFDevice("rx1", "EM6000", "EM6000 Stage \xE9", "Sennheiser", 2);
  EXPECT_EQ(device->getName(), "rx1");
  EXPECT_EQ(attributeNames(*device),
            (std::vector<std::string>{"Id", "Name", "Channels", "Online", "Vendor", "Fullname"}));
  const zelk::Attributes& a = device->getAttributes();
  EXPECT_EQ(a.find("Id").getValueAsString(), L"rx1");
  EXPECT_EQ(a.find("Name").getValueAsString(), L"EM6000");
  EXPECT_EQ(a.find("Channels").getValueAsLong(), 2);
  EXPECT_EQ(a.find("Online").getValueAsLong(), 1);
  EXPECT_EQ(a.find("Vendor").getValueAsString(), L"Sennheiser");
  // Narrow texts widen byte by byte as signed chars.
  EXPECT_EQ(a.find("Fullname").getValueAsString(), std::wstring(L"EM6000 Stage ") + wchar_t(0xFFE9));
  // The member keeps the byte 0xE9 while the attribute's text was widened: as a signed char it is
  // -23, which a 16-bit wchar_t holds as 0xFFE9.
  EXPECT_EQ(device->fullName(), "EM6000 Stage \xE9");
  // The 2 passed at creation is just the value of "Channels"; the collection stays empty until
  // createRFChannel is called.
  EXPECT_EQ(device->rfChannels().rfChannelCount(), 0);
  EXPECT_EQ(device->getDynamicCollection(0).name(), "RFChannels");
  device->setOnline(0);
  EXPECT_EQ(a.find("Online").getValueAsLong(), 0);
  // A bare device made by name has no attributes and ignores setOnline.
  RFDevice* bare = devices().create("bare");
  EXPECT_NO_THROW(bare->setOnline(0));
  EXPECT_TRUE(bare->id().empty());
}

TEST_F(WirelessMicTree, SameIdTwiceMakesTwoDevicesRemovedFirstToLast) {
  RFDevice* first = devices().createRFDevice("rx1", "A", "A", "S", 1);
  RFDevice* second = devices().createRFDevice("rx1", "B", "B", "S", 1);
  EXPECT_EQ(devices().size(), 2U);
  EXPECT_EQ(devices().findRFDevice("rx1"), first);
  // Ids are compared with their case, so "RX1" is another id than "rx1".
  EXPECT_EQ(devices().findRFDevice("RX1"), nullptr);
  EXPECT_FALSE(devices().containsRFDevice("RX1"));
  devices().removeRFDevice("rx1");
  // One call removes one device, so the second of the same id now becomes the one that is found.
  EXPECT_EQ(devices().findRFDevice("rx1"), second);
  devices().removeRFDevice("rx1");
  EXPECT_FALSE(devices().containsRFDevice("rx1"));
  EXPECT_NO_THROW(devices().removeRFDevice("rx1"));
}

TEST_F(WirelessMicTree, ChannelHasItsTwentyThreeAttributesWithTheirInitialValues) {
  RFChannel& ch = channel();
  EXPECT_EQ(attributeNames(ch),
            (std::vector<std::string>{"Id", "Index", "Label", "Vendor", "Locate", "GroupName", "PatchName", "Mute",
                                      "Gain", "Audio Output Metering", "RF Mute", "RF Level 1", "RF Level 2",
                                      "RF Diversity 1", "RF Diversity 2", "RF Link Quality", "RF Frequency",
                                      "Active Warning", "TX off", "Battery Level", "Battery left", "Battery valid",
                                      "Clip"}));
  // "Battery valid" starts at 1, a value update does not write: it sets -1 or 2, so 1 tells that
  // no update has come yet.
  const std::vector<std::pair<const char*, std::int32_t>> longs = {
      {"Index", 3},      {"Locate", 0},          {"Mute", 0},           {"Audio Output Metering", 0},
      {"RF Mute", 0},    {"RF Level 1", -100},   {"RF Level 2", -100},  {"RF Diversity 1", 0},
      {"RF Diversity 2", 0}, {"RF Link Quality", 0}, {"TX off", 0},     {"Battery Level", 1},
      {"Battery valid", 1},  {"Clip", 0}};
  for (const auto& [name, value] : longs) {
    EXPECT_EQ(attribute(ch, name).getValueAsLong(), value) << name;
  }
  const std::vector<std::pair<const char*, std::wstring>> texts = {
      {"Id", L"ch1"},       {"Label", L"Lead"},    {"Vendor", L"Sennheiser"}, {"GroupName", L"-"},
      {"PatchName", L""},   {"RF Frequency", L""}, {"Active Warning", L""},   {"Battery left", L""}};
  for (const auto& [name, value] : texts) {
    EXPECT_EQ(attribute(ch, name).getValueAsString(), value) << name;
  }
  // "Gain" is checked by its type and is in neither table, as it is the one double among the
  // attributes.
  EXPECT_EQ(attribute(ch, "Gain").getType(), zelk::kTypeDouble);
  EXPECT_EQ(ch.index(), 3);
  EXPECT_EQ(ch.id(), "ch1");
}

TEST_F(WirelessMicTree, PatchNameIsStoredAndShownOrReportedMissing) {
  RFChannel& ch = channel();
  ch.setPatchName("Vox");
  EXPECT_EQ(ch.patchName(), "Vox");
  EXPECT_EQ(attribute(ch, "PatchName").getValueAsString(), L"Vox");
  // create() skips the initialise step, which leaves a channel without attributes.
  RFChannel* bare = plugin_->wirelessMic()->rfDevices().findRFDevice("rx")->rfChannels().create("bare");
  try {
    bare->setPatchName("Gtr");
    // Reached when nothing was thrown. The try block is used so that the message of the exception
    // can be compared too.
    ADD_FAILURE() << "a bare channel has no PatchName";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"find() 'PatchName' not found");
  }
  // The text was stored before the lookup failed, so the exception does not undo it.
  EXPECT_EQ(bare->patchName(), "Gtr");
  RFChannelValues values;
  // Unlike setPatchName, update accepts a channel without attributes.
  EXPECT_NO_THROW(bare->update(values, false));
}

TEST_F(WirelessMicTree, UpdateWritesEveryValueInOrderWithContextsOnGainAndMute) {
  RFChannel& ch = channel();
  RecordingSink sink;
  sink.watch(ch);
  // The values differ from the initial ones, because an attribute set to the value it already has
  // sends no notification and would be absent from the list below.
  RFChannelValues v;
  v.label = L"Lead 2";
  v.groupName = L"G";
  v.vendor = L"SH";
  v.activeWarning = L"Low";
  v.rfMute = 1;
  v.frequency = 606025;
  v.rfLevel1 = -40;
  v.rfLevel2 = -50;
  v.rfDiversity1 = 1;
  v.rfDiversity2 = 2;
  v.rfLinkQuality = 80;
  v.gain = 6.5;
  v.clip = 1;
  v.audioOutputMetering = -20;
  v.mute = 1;
  v.batteryLevel = 4;
  v.batteryMinutesLeft = 125.7;
  ch.update(v, false);
  // 18 of the 23 attributes appear: update leaves "Id", "Index", "Locate", "PatchName" and "TX
  // off" alone.
  EXPECT_EQ(sink.names(),
            (std::vector<std::string>{"Vendor", "Label", "GroupName", "Gain", "Audio Output Metering", "RF Level 1",
                                      "RF Level 2", "RF Diversity 1", "RF Diversity 2", "RF Link Quality",
                                      "RF Frequency", "Active Warning", "Mute", "Clip", "RF Mute", "Battery left",
                                      "Battery valid", "Battery Level"}));
  for (const auto& change : sink.changes) {
    const bool withContext = change.name == "Gain" || change.name == "Mute";
    // Compares two conditions, so it fails when "Gain" or "Mute" lacks the long context 1 and also
    // when another attribute carries it.
    EXPECT_EQ(change.contextType == zelk::kTypeLong && change.contextLong == 1, withContext) << change.name;
  }
  EXPECT_EQ(attribute(ch, "RF Frequency").getValueAsString(), L"606.025");
  // The fraction of 125.7 is dropped, and 125 minutes are 2 * 60 + 5, with the minutes padded to
  // two digits.
  EXPECT_EQ(attribute(ch, "Battery left").getValueAsString(), L"2:05");
  EXPECT_EQ(attribute(ch, "Battery valid").getValueAsLong(), 2);
  EXPECT_DOUBLE_EQ(attribute(ch, "Gain").getValueAsDouble(), 6.5);
  EXPECT_EQ(attribute(ch, "Label").getValueAsString(), L"Lead 2");
  EXPECT_EQ(attribute(ch, "Battery Level").getValueAsLong(), 4);

  // The same values again notify nobody.
  sink.changes.clear();
  ch.update(v, false);
  EXPECT_TRUE(sink.changes.empty());

  // keepGain leaves "Gain" alone and sets the rest.
  v.gain = -3.0;
  // A second changed value shows that the update ran, so that the missing "Gain" is due to
  // keepGain.
  v.rfLevel1 = -41;
  ch.update(v, true);
  EXPECT_EQ(sink.names(), std::vector<std::string>{"RF Level 1"});
  EXPECT_DOUBLE_EQ(attribute(ch, "Gain").getValueAsDouble(), 6.5);
}

TEST_F(WirelessMicTree, FrequencyAndBatteryTexts) {
  RFChannel& ch = channel();
  // 5 checks the padding to three digits. -5 checks the sign: -5 / 1000 is 0 in integer division,
  // so the minus must not depend on the whole part.
  const std::vector<std::pair<std::int32_t, std::wstring>> frequencies = {
      {606025, L"606.025"}, {542000, L"542.000"}, {5, L"0.005"}, {0, L"0.000"}, {-5, L"-0.005"}};
  for (const auto& [thousandths, text] : frequencies) {
    RFChannelValues v;
    v.frequency = thousandths;
    ch.update(v, false);
    EXPECT_EQ(attribute(ch, "RF Frequency").getValueAsString(), text) << thousandths;
  }
  struct Battery {
    double minutes;
    std::wstring left;
    std::int32_t valid;
  };
  // 59 and 60 sit on either side of the full hour, and 600 needs two digits for the hours. 65534
  // shows "Calc" instead of a time but still counts as valid, while 0, 65535 and -3 give an empty
  // text and -1.
  const std::vector<Battery> batteries = {{0, L"", -1},       {65535, L"", -1}, {65534, L"Calc", 2},
                                          {59, L"0:59", 2},   {60, L"1:00", 2}, {125.7, L"2:05", 2},
                                          {600, L"10:00", 2}, {-3, L"", -1}};
  for (const auto& battery : batteries) {
    // Starts from default values on each round, so that the battery time is the one input that
    // varies.
    RFChannelValues v;
    v.batteryMinutesLeft = battery.minutes;
    ch.update(v, false);
    EXPECT_EQ(attribute(ch, "Battery left").getValueAsString(), battery.left) << battery.minutes;
    EXPECT_EQ(attribute(ch, "Battery valid").getValueAsLong(), battery.valid) << battery.minutes;
  }
}

TEST_F(WirelessMicTree, ChannelsAreFoundByExactIdAndCountedAndRemoved) {
  RFChannel& first = channel();
  auto& channels = devices().findRFDevice("rx")->rfChannels();
  // Adding a channel must not move the existing one, as "ch1" is compared by its address below.
  channels.createRFChannel("ch2", 4, "B", "S");
  EXPECT_EQ(channels.rfChannelCount(), 2);
  EXPECT_EQ(channels.findRFChannel("ch1"), &first);
  EXPECT_EQ(channels.findRFChannel("CH1"), nullptr);
  channels.removeRFChannel("ch1");
  // An unknown id changes nothing: the count goes from 2 to 1 through "ch1" alone.
  channels.removeRFChannel("nothing");
  EXPECT_EQ(channels.rfChannelCount(), 1);
  EXPECT_FALSE(channels.containsRFChannel("ch1"));
  // The device's "Channels" keeps the count it was created with.
  EXPECT_EQ(devices().findRFDevice("rx")->getAttributes().find("Channels").getValueAsLong(), 2);
}

TEST_F(WirelessMicTree, PluginSearchStopsAtItsNameAndTheRootSearchCoversTheTree) {
  // A path that ends at the plug-in's name is accepted but yields no result.
  ConstSearchImpl only("WirelessMic");
  EXPECT_NO_THROW(static_cast<const zelk::Plugin*>(plugin_)->search(only));
  EXPECT_TRUE(only.getResults().empty());
  // One element more is refused, and the exception names that element.
  SearchImpl deeper("WirelessMic\\RFDevices");
  try {
    plugin_->search(deeper);
    ADD_FAILURE() << "the plug-in search does not descend";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "RFDevices");
  }
  RFChannel& ch = channel();
  // A search from the root also begins with the root's name. The "*" stands for any channel of
  // "rx", which has one here, so one "Gain" is expected.
  SearchImpl gain("WirelessMic\\RFDevices\\rx\\RFChannels\\*\\Attributes\\Gain");
  plugin_->getRoot()->search(gain);
  ASSERT_EQ(gain.getResults().size(), 1U);
  // The result is the channel's own attribute, not a copy.
  EXPECT_EQ(gain.getResults()[0], &attribute(ch, "Gain"));
}

}  // namespace
