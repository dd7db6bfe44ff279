// The meter map: how item names place meters on channel slots, a map read
// from a file over small mixer and virtual-desk trees, and a map that cannot
// be read.

#include <gtest/gtest.h>

#include <string>

#include "MeterMappingBuilder.h"
#include "bridge_fixture.h"
#include "messagelog/MessageLog.h"

namespace meterbridgetest {

using meterbridge::MeterCategory;
using meterbridge::MeterGroup;

// One step of the walk over item names: the group and index before a name is met, and those
// expected after it.
struct NameCase {
  const char* name;
  MeterGroup groupBefore;
  std::int32_t indexBefore;
  MeterGroup group;
  std::int32_t index;
};

// Each row starts from its own state, because the result depends on the names met before. A
// leading number from 1 to 128 gives the input slot one lower, so "12 Matrix" gives 11. "1 Bus"
// restarts the bus count at 0, whatever the index was; another bus name adds one to the index
// before it, so "7 Bus" after index 0 gives 1, not 6.
TEST(ChannelNames, PlaceInputsBusesAndMasters) {
  const NameCase cases[] = {
      {"1", MeterGroup::none, 0, MeterGroup::inputs, 0},
      {"128", MeterGroup::none, 0, MeterGroup::inputs, 127},
      {"129", MeterGroup::inputs, 5, MeterGroup::inputs, 5},  // no input: group and index stay
      {"0", MeterGroup::inputs, 5, MeterGroup::inputs, 5},
      {"Gate Meter", MeterGroup::inputs, 5, MeterGroup::inputs, 5},
      {"12 Matrix", MeterGroup::none, 0, MeterGroup::inputs, 11},
      {"1 Bus", MeterGroup::inputs, 40, MeterGroup::buses, 0},
      {"7 Bus", MeterGroup::buses, 0, MeterGroup::buses, 1},  // buses count in the order met
      {"Mix L", MeterGroup::buses, 9, MeterGroup::masters, 0},
      {"Mix R", MeterGroup::masters, 0, MeterGroup::masters, 1},
      {"Mix C", MeterGroup::masters, 1, MeterGroup::masters, 2},
      {"Mix X", MeterGroup::masters, 2, MeterGroup::masters, 2},
  };
  for (const NameCase& c : cases) {
    MeterGroup group = c.groupBefore;
    std::int32_t index = c.indexBefore;
    // Group and index are changed in place, so a name that places nothing leaves the values set
    // just above.
    meterbridge::followChannelName(c.name, group, index);
    EXPECT_EQ(group, c.group) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

class MeterMap : public BridgeFixture {};

TEST_F(MeterMap, PlacesTheAttributesTheFileSelects) {
  // Both mixer channels get a gate switch, but only strip "2" gets input meters below, so input 1
  // ends up with a gate switch and no level.
  for (const char* name : {"1", "2"}) {
    channel(name, L"Input")
        .functions()
        .add("Dynamics")
        .parameters()
        .add("Gate On/Off")
        .getAttributes()
        .add("AudioValue", std::int32_t{1});
  }
  channel("1 Bus", L"Bus");
  channel("2 Bus", L"Bus");
  // Kept by reference so that the mapped item can be compared with this very attribute.
  zelk::Attribute& level = meter("2", L"Input", "MeterBridge Meter");
  meter("2", L"Input", "MeterBridge Meter", "Peak");
  meter("2 Bus", L"Bus", "MeterBridge Meter");
  meter("Mix R", L"Master", "Overload Meter");
  // Mixes paths that resolve with ones that do not: a missing attribute, a meter no strip has, an
  // empty root and an unknown plug-in. Those must add nothing and must not stop the paths after
  // them.
  writeMap(
      "<Paths>"
      "<Path><Root>Mixer\\Channels\\*\\Attributes\\Type=Input</Root>"
      "<SubItem><Root>Functions\\Dynamics</Root>"
      "<SubItem Category=\"Gate On/Off\"><Root>Parameters\\Gate On/Off</Root><Attribute>AudioValue</Attribute>"
      "</SubItem></SubItem></Path>"
      "<Path><Root>VirtualDesk\\Strips\\*\\Attributes\\Type=Input</Root><Root>Mixer\\Channels</Root>"
      "<SubItem Category=\"Level\"><Root>Meters\\MeterBridge Meter</Root><Attribute>Value</Attribute>"
      "<Attribute>No Such Attribute</Attribute></SubItem>"
      "<SubItem Category=\"Peak\"><Root>Meters\\MeterBridge Meter</Root><Attribute>Peak</Attribute></SubItem>"
      "<SubItem Category=\"Grm\"><Root>Meters\\Grm Meter</Root><Attribute>Value</Attribute></SubItem>"
      "<SubItem Category=\"Level\"><Root></Root><Attribute>Value</Attribute></SubItem>"
      "</Path>"
      "<Path><Root>VirtualDesk\\Strips\\*\\Attributes\\Type=Bus</Root>"
      "<SubItem Category=\"Level\"><Root>Meters\\MeterBridge Meter</Root><Attribute>Value</Attribute></SubItem>"
      "</Path>"
      "<Path><Root>NoSuchPlugin\\Things</Root><Attribute>Value</Attribute></Path>"
      "<Path><Root>VirtualDesk\\Strips\\*\\Attributes\\Type=Master</Root>"
      "<SubItem Category=\"Overload\"><Root>Meters\\Overload Meter</Root><Attribute>Value</Attribute></SubItem>"
      "</Path>"
      "</Paths>");
  meterbridge::Meters meters;
  meterbridge::MeterMappingBuilder().build(host, meters);
  // Two gate switches, level and peak of input 2, the level of "2 Bus" and the overload of "Mix R"
  // make six.
  ASSERT_EQ(meters.count(), 6u);
  // Channel names count from 1 and slots from 0, so strip "2" is looked up at index 1.
  const meterbridge::MonoMeterChannel* input1 = meters.channel(MeterGroup::inputs, 0);
  const meterbridge::MonoMeterChannel* input2 = meters.channel(MeterGroup::inputs, 1);
  ASSERT_NE(input1, nullptr);
  ASSERT_NE(input2, nullptr);
  EXPECT_NE(input1->item(MeterCategory::gateOnOff), nullptr);
  EXPECT_EQ(input1->item(MeterCategory::level), nullptr);
  ASSERT_NE(input2->item(MeterCategory::level), nullptr);
  // Compares addresses, not values: the item has to follow the attribute in the tree, and an equal
  // value elsewhere would not do.
  EXPECT_EQ(&input2->item(MeterCategory::level)->attribute(), &level);
  EXPECT_NE(input2->item(MeterCategory::peak), nullptr);
  EXPECT_EQ(input2->item(MeterCategory::grm), nullptr);
  // The bus path meets no "1 Bus": "2 Bus" counts on from the index before it (input 2's).
  EXPECT_NE(meters.channel(MeterGroup::buses, 2), nullptr);
  // "Mix R" is the second master, which is index 1, although no "Mix L" was met before it.
  ASSERT_NE(meters.channel(MeterGroup::masters, 1), nullptr);
  EXPECT_NE(meters.channel(MeterGroup::masters, 1)->item(MeterCategory::overload), nullptr);
}

// Two rounds on one fixture: first no map file is written, then one whose elements are never
// closed. The order matters, since a file once written would still be there in a later round.
TEST_F(MeterMap, AMapThatCannotBeReadIsReportedAndTheBridgeStartsIdle) {
  for (const char* body : {"", "<Paths><Path>"}) {
    if (*body != '\0') writeMap(body);
    startBridge();
    EXPECT_EQ(bridge->meters().count(), 0u);
    const std::vector<std::wstring> errors = messageLog.texts(messagelog::kSysError);
    // The log keeps the error of the first round, so the second round finds two.
    ASSERT_EQ(errors.size(), *body == '\0' ? 1u : 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix check. The rest
    // of the message is left open because the two failures differ.
    EXPECT_EQ(errors.back().rfind(L"MeterBridge: The meter map ", 0), 0u) << errors.back();
    // It still runs, with every slot unmapped.
    status("System Information", "Lumnet", "IP address").setValue(std::wstring(L"192.168.1.20"));
    status("Lumnet", "Enabled", "Value").setValue(std::int32_t{1});
    EXPECT_TRUE(bridge->isRunning());
    // Turns the network off and takes the bridge down, so the next round creates its bridge with
    // the network off again.
    status("Lumnet", "Enabled", "Value").setValue(std::int32_t{0});
    bridge->shutdown();
    bridge.reset();
  }
}

}  // namespace meterbridgetest
