// Stereo buses and gangs on a Di6 as StartZelk runs it, inside the private
// network namespace of scripts/netns, up to the simulated core's words: bus
// 1's "Format48" set to stereo links "1 Bus" and "2 Bus", and bus 1's virtual
// fader then moves bus 2's level too, both levels reaching their words; the
// control bay's "Gang" key and the select keys of inputs 3, 5 and 7 gang
// them, and input 3's fader moves all three, each level reaching its word.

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

class CoreWords {
 public:
  CoreWords(core::Core& core, const coresim::CoreSimulator& simulator)
      : core_(core), simulator_(simulator), layout_(core, coredriver::CoreParameterTable::Ranges::none) {}

  // Whether the fader level of the mixer channel comes to hold, in the
  // simulated core's image, the core value it holds now.
  testing::AssertionResult levelReachesItsWord(const std::string& channel) {
    core::Channel* carrier = zelktest::coreFaderChannel(core_, channel);
    if (carrier == nullptr) return testing::AssertionFailure() << "no core channel carries " << channel;
    core::Parameter& level = carrier->functions().find("Fader").parameters().find("Level");
    const coredriver::Parameter* at = layout_.placed(level);
    if (at == nullptr) return testing::AssertionFailure() << "the level of " << channel << " has no word";
    const auto coreValue = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
    const std::uint32_t wanted = coreValue & (at->mask() >> at->shift());
    const auto field = [&] {
      const auto image = simulator_.image();
      const auto word = static_cast<std::size_t>(at->word());
      return word < image.size() ? (image[word] & at->mask()) >> at->shift() : ~0U;
    };
    if (zelktest::pumpUntil([&] { return field() == wanted; }, 5s)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << channel << ": word " << at->word() << " holds " << field()
                                       << ", the core value is " << coreValue;
  }

 private:
  core::Core& core_;
  const coresim::CoreSimulator& simulator_;
  zelktest::CoreWordLayout layout_;
};

double level(mixer::Mixer& mixer, const std::string& channel) {
  return mixer.channels()
      .find(channel)
      .functions()
      .find("Fader")
      .parameters()
      .find("Level")
      .getAttributes()
      .find("Value")
      .getValueAsDouble();
}

void tap(zelk::Attribute& key) {
  key.setValue(std::int32_t{1});
  key.setValue(std::int32_t{0});
}

TEST(ChannelGroupingToCore, StereoBusesAndGangsMoveTogetherToTheCoresWords) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"channelgrouping-core"};
  coresim::CoreSimulator simulator{coresim::CoreSimulator::Options{}};
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  zelkhost::InProcessHost host(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6", scratch.path() / "appdata",
                               zelkhost::HostLog{}, zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  ASSERT_NE(host.getPlugin(L"ChannelGrouping"), nullptr);
  zelk::Attribute* coreStatus =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_NE(coreStatus, nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));
  core::Core* core = core::findCore(host.plugins());
  mixer::Mixer* mixer = mixer::findMixer(host.plugins());
  ASSERT_NE(core, nullptr);
  ASSERT_NE(mixer, nullptr);
  CoreWords words(*core, simulator);

  zelk::Attribute* format =
      host.getAttribute("Mixer\\Channels\\1 Bus\\Functions\\Bus\\Parameters\\Format48\\Attributes\\AudioValue");
  ASSERT_NE(format, nullptr);
  format->setValue(std::int32_t{1});
  zelk::Attribute* busFader = host.getAttribute("VirtualDesk\\Strips\\1 Bus\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(busFader, nullptr);
  busFader->setValue(std::int32_t{170});
  EXPECT_EQ(level(*mixer, "2 Bus"), level(*mixer, "1 Bus"));
  EXPECT_TRUE(words.levelReachesItsWord("1 Bus"));
  EXPECT_TRUE(words.levelReachesItsWord("2 Bus"));

  zelk::Attribute* gang = host.getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Gang\\Attributes\\Value");
  ASSERT_NE(gang, nullptr);
  tap(*gang);
  for (const char* input : {"3", "5", "7"}) {
    zelk::Attribute* select =
        host.getAttribute(std::string("VirtualDesk\\Strips\\") + input + "\\Buttons\\Select\\Attributes\\Value");
    ASSERT_NE(select, nullptr);
    tap(*select);
  }
  zelk::Attribute* fader = host.getAttribute("VirtualDesk\\Strips\\3\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(fader, nullptr);
  fader->setValue(std::int32_t{140});
  for (const char* input : {"5", "7"})
    EXPECT_EQ(level(*mixer, input), level(*mixer, "3")) << input;
  EXPECT_NE(level(*mixer, "4"), level(*mixer, "3"));
  for (const char* input : {"3", "5", "7"})
    EXPECT_TRUE(words.levelReachesItsWord(input));
  tap(*gang);
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
