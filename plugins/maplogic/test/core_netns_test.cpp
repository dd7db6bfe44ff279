// The road of a virtual fader move to the core on a Di6 as StartZelk runs
// it, inside the private network namespace of scripts/netns: strip 3's fader
// sets channel 3's level through map logic, the core turns it into its
// parameter's core value, and the TCP core driver carries that value to the
// simulated core's image at the word the core laid out for it; then a
// touch-screen knob of the same strip, its first bay pointed at the level.
// Under "3 VCA", input 5 follows that VCA's fader to its own word. Last,
// strip 3's touch-screen key pointed at "12 Bus On/Off" assigns input 3 to
// bus 12 and takes it out again, seen in the word of input 3's level into
// that bus's stereo matrix.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "coresim/CoreSimulator.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// The node of the core bus that carries one route into it, on whichever
// processor mixes that bus; null when no bus of that name holds the node.
core::Parameter* busNode(core::Core& core, const std::string& bus, const std::string& node) {
  for (std::size_t b = 0; b < core.boards().getCount(); ++b) {
    auto& processors = core.boards().getAt(b).processors();
    for (std::size_t p = 0; p < processors.getCount(); ++p) {
      core::Bus* candidate = processors.getAt(p).buses().lookup(bus);
      core::Parameter* found = candidate != nullptr ? candidate->parameters().lookup(node) : nullptr;
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

// A touch-screen control of strip 3 (such as "Knobs\\Tactronix Knob 1")
// pointed at the name on bay 1; its "Value", null when the strip lacks it.
zelk::Attribute* pointBayOne(zelkhost::InProcessHost& host, const std::string& control, const std::wstring& name) {
  const std::string path = "VirtualDesk\\Strips\\3\\" + control + "\\Attributes\\";
  zelk::Attribute* destination = host.getAttribute(path + "Destination");
  zelk::Attribute* value = host.getAttribute(path + "Value");
  if (destination == nullptr || value == nullptr) return nullptr;
  destination->setValueAt(0, name);
  return value;
}

// Whether that field comes to hold the core value within five seconds; the
// failure names the word and both values.
testing::AssertionResult reachesWord(const coresim::CoreSimulator& simulator, const coredriver::Parameter& at,
                                     std::uint32_t coreValue) {
  const std::uint32_t wanted = zelktest::fieldValue(coreValue, at);
  if (zelktest::pumpUntil([&] { return zelktest::fieldOf(simulator.image(), at) == wanted; }, 5s)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "word " << at.word() << " holds " << zelktest::fieldOf(simulator.image(), at)
                                     << ", the core value is " << coreValue;
}

TEST(MapLogicFaderToCore, StripThreesFaderReachesTheSimulatedCoresWord) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"maplogic-core"};
  coresim::CoreSimulator simulator{coresim::CoreSimulator::Options{}};
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  zelkhost::InProcessHost host(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6", scratch.path() / "appdata",
                               zelkhost::HostLog{}, zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  ASSERT_NE(host.getPlugin(L"MapLogic"), nullptr);
  ASSERT_NE(host.getPlugin(L"CoreDriverTCP"), nullptr);
  zelk::Attribute* coreStatus =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_NE(coreStatus, nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));

  // The core channel that carries mixer channel 3, and its fader level.
  core::Core* core = core::findCore(host.plugins());
  ASSERT_NE(core, nullptr);
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  const zelktest::PlacedFader three = zelktest::placedFader(*core, layout, "3");
  ASSERT_NE(three.placed, nullptr);
  core::Parameter& level = *three.level;
  const coredriver::Parameter* placed = three.placed;

  zelk::Attribute* fader = host.getAttribute("VirtualDesk\\Strips\\3\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(fader, nullptr);
  fader->setValue(std::int32_t{150});
  const auto coreValue = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_NE(coreValue, 0U);
  EXPECT_TRUE(reachesWord(simulator, *placed, coreValue));

  // The first touch-screen knob of strip 3, pointed at "Level" on bay 1,
  // moves the same level ten entries up; the new value reaches the word too.
  zelk::Attribute* knob = pointBayOne(host, "Knobs\\Tactronix Knob 1", L"Level");
  ASSERT_NE(knob, nullptr);
  knob->setValueAt(0, std::int32_t{10});
  const auto turned = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_NE(turned, coreValue);
  EXPECT_TRUE(reachesWord(simulator, *placed, turned));

  const zelktest::PlacedFader five = zelktest::placedFader(*core, layout, "5");
  ASSERT_NE(five.placed, nullptr);
  core::Parameter& fiveLevel = *five.level;
  const coredriver::Parameter* fivePlaced = five.placed;
  mixer::Mixer* mixer = mixer::findMixer(host.plugins());
  ASSERT_NE(mixer, nullptr);
  mixer->channels().find("5").getAttributes().find("VCA Assign").setValue(std::int32_t{1 << 2});
  zelk::Attribute* vcaFader = host.getAttribute("VirtualDesk\\Strips\\3 VCA\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(vcaFader, nullptr);
  const auto fiveBefore = fiveLevel.getAttributes().find("CoreValue").getValueAsLong();
  vcaFader->setValue(std::int32_t{120});
  const auto fiveValue = static_cast<std::uint32_t>(fiveLevel.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_NE(static_cast<std::int32_t>(fiveValue), fiveBefore);
  EXPECT_TRUE(reachesWord(simulator, *fivePlaced, fiveValue));

  // Strip 3's first touch-screen key, pointed at "12 Bus On/Off" on bay 1,
  // assigns input 3 to bus 12. This model mixes bus 12 as the stereo matrix
  // "12 Stereo Matrix", inputs 1 to 48 on one processor; input 3's left level
  // there follows the assign switch and carries the send into the bus's word.
  // The next press takes input 3 out of the bus again.
  core::Parameter* send = busNode(*core, "12 Stereo Matrix", "3 L Level");
  ASSERT_NE(send, nullptr);
  const coredriver::Parameter* sendPlaced = layout.placed(*send);
  ASSERT_NE(sendPlaced, nullptr);
  zelk::Attribute& sendCore = send->getAttributes().find("CoreValue");
  zelk::Attribute& assigned = mixer->channels()
                                  .find("3")
                                  .functions()
                                  .find("Assign")
                                  .parameters()
                                  .find("12 Bus On/Off")
                                  .getAttributes()
                                  .find("AudioValue");
  ASSERT_EQ(assigned.getValueAsLong(), 0);
  EXPECT_EQ(sendCore.getValueAsLong(), 0);
  zelk::Attribute* key = pointBayOne(host, "Buttons\\Tactronix Button 1", L"12 Bus On/Off");
  ASSERT_NE(key, nullptr);
  key->setValueAt(0, std::int32_t{1});
  EXPECT_EQ(assigned.getValueAsLong(), 1);
  // The send at its 0 dB into the mono bus: unity gain, the float 1.0.
  const auto onValue = static_cast<std::uint32_t>(sendCore.getValueAsLong());
  EXPECT_EQ(onValue, 0x3F800000U);
  EXPECT_TRUE(reachesWord(simulator, *sendPlaced, onValue));
  key->setValueAt(0, std::int32_t{0});
  key->setValueAt(0, std::int32_t{1});
  EXPECT_EQ(assigned.getValueAsLong(), 0);
  EXPECT_EQ(sendCore.getValueAsLong(), 0);
  EXPECT_TRUE(reachesWord(simulator, *sendPlaced, 0U));
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
