/*
 * Builds a fresh item tree for each test and holds the services under test. SetUp starts the
 * plug-ins, then fills their trees, then creates the two grouping services; a test that needs the
 * master chain or the bus pairing creates masters or busFormat itself from those services. Tests
 * write attributes or press bay keys and read links, widths and levels back from the same tree, so
 * the tree is the state that everything shares. TearDown dismantles it in the opposite order.
 */
#pragma once

// The channel-grouping tests' world: the real Mixer, VirtualDesk,
// PhysicalDesk, Status and Tables plug-ins started with trees the tests fill
// (inputs "1".."40", the masters, buses "1 Bus".."16 Bus" with their graphic
// equalisers, the control bay "Rovudivado 1" with its grouping keys), the
// recording selection and copy/paste doubles, and the two grouping services.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "BusFormat.h"
#include "ChannelGroupingImpl.h"
#include "MasterChannelGrouping.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_copypaste.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/recording_selection.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace channelgrouping {
namespace groupingtest {

class GroupingFixture : public testing::Test {
 protected:
  static constexpr int kInputs = 40;
  // Sixteen buses give expanded mode a half of 8, so bus n has its partner at n + 8: 3 with 11, 1
  // with 9.
  static constexpr int kBuses = 16;

  void SetUp() override {
    // Written before the plug-ins start. Each row becomes a path that status() looks up and
    // dereferences unchecked, so a parameter that a test reads needs its row here.
    zelktest::writeStatusTable(program.path(),
                               {{"Setup", "Gang", "Value", "Long", {"0"}},
                                {"System Information", "Core", "Expanded Stereo Busses Mode", "Long", {"0"}},
                                {"Snapshot", "Snapshot Being Recalled", "Value", "Long", {"0"}},
                                {"Show", "Current Show", "IsLoading", "Long", {"0"}},
                                {"Show", "Current Show", "BusFormat", "Long", {"1"}},
                                {"Show", "Current Show", "OriginalBusFormat", "Long", {"0"}},
                                {"Show", "Copy Show", "Value", "String", {""}}});
    host.mainDirectory = program.mainDirectory();
    selection.cancelOnLeave = true;
    host.add(selection);
    host.add(copy);
    host.add(messageLog);
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    // A fatal failure here skips the test body but not TearDown, which then runs with all four
    // services still empty.
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    for (int i = 1; i <= kInputs; ++i)
      channel(std::to_string(i), L"Input");
    for (const char* side : {"Mix L", "Mix R", "Mix C"}) {
      mixer::Channel& master = channel(side, L"Master");
      for (const char* function : {"Equalizer", "Compressor/Limiter", "Fader", "Bus Out"}) {
        // channel() has already made "Fader", so it is looked up and reused; "Equalizer", for
        // example, is not there yet and is added.
        mixer::Function* found = master.functions().lookup(function);
        (found != nullptr ? *found : master.functions().add(function)).getAttributes().add("Link", std::int32_t{1});
      }
      for (const char* parameter : {"HPF Frequency", "HPF On/Off"}) {
        // These parameters carry a Link of their own below the function's. "Bus Out" has to exist
        // by now, which the loop above ensures.
        master.functions().find("Bus Out").parameters().add(parameter).getAttributes().add("Link", std::int32_t{1});
      }
      effect(std::string(side) + " Graphic Equalizer");
    }
    for (int i = 1; i <= kBuses; ++i) {
      mixer::Channel& bus = channel(std::to_string(i) + " Bus", L"Bus");
      mixer::Function& format = bus.functions().add("Bus");
      format.parameters().add("Format").getAttributes().add("AudioValue", std::int32_t{0});
      format.parameters().add("Format48").getAttributes().add("AudioValue", std::int32_t{0});
      effect(std::to_string(i) + " Bus Graphic Equalizer");
    }
    virtualdesk::Bay& bay = desk->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    for (const char* key :
         {"Gang", "Link EQ MixL", "Link EQ MixR", "Link EQ MixC", "Link GEQ MixL", "Link GEQ MixR", "Link GEQ MixC"}) {
      bay.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    }
    // Created last, over the finished tree. From here on the mode "Gang" is registered and the
    // bay's keys work, with no further step in the tests.
    channels = std::make_unique<ChannelGroupingImpl>(host);
    effects = std::make_unique<EffectGroupingImpl>(host);
  }

  // busFormat and masters were constructed from the two services, so they go before them.
  // Resetting one that a test never created does nothing.
  void TearDown() override {
    busFormat.reset();
    masters.reset();
    effects.reset();
    channels.reset();
    // The doubles are declared after host and so are destroyed before it; the host lets go of its
    // plug-ins while they are still alive.
    host.releaseAll();
  }

  // Adds a channel in the unlinked state: empty references both ways, Width 1 and Link Type 0.
  // Linking raises the first channel's Width to the length of the chain, and the tests expect 1
  // again after an unlink.
  mixer::Channel& channel(const std::string& name, const std::wstring& type) {
    mixer::Channel& made = mixer->channels().add(name);
    zelk::Attributes& attributes = made.getAttributes();
    attributes.add("Type", type);
    attributes.add("Next Attached Channel", mixer::ChannelReference());
    attributes.add("Last Attached Channel", mixer::ChannelReference());
    attributes.add("Width", std::int32_t{1});
    attributes.add("Link Type", std::int32_t{0});
    attributes.add("First Linked Channel Name", std::wstring());
    attributes.add("VCA Assign", std::int32_t{0});
    made.functions().add("Labels").parameters().add("Fixed").getAttributes().add("Text", plat::fromUtf8(name));
    mixer::Parameter& level = made.functions().add("Fader").parameters().add("Level");
    level.getAttributes().add("AudioValue", std::int32_t{0});
    level.getAttributes().add("Overrange", 0.0);
    level.getAttributes().add("Copy", std::int32_t{0});
    // Solo starts at 1 because the bus pairing test expects 0 on both partners; starting from 0,
    // that check would prove nothing.
    made.functions().add("Solo").parameters().add("On/Off").getAttributes().add("AudioValue", std::int32_t{1});
    return made;
  }

  // The counterpart of channel() for equalisers, with reference names of its own. Tests find an
  // effect by its channel's name followed by " Graphic Equalizer", so the callers must keep to
  // that pattern.
  mixer::Effect& effect(const std::string& name) {
    mixer::Effect& made = mixer->effects().add(name);
    zelk::Attributes& attributes = made.getAttributes();
    attributes.add("Type", std::wstring(L"Graphic EQ"));
    attributes.add("Next Attached Effect", mixer::EffectReference());
    attributes.add("Last Attached Effect", mixer::EffectReference());
    attributes.add("Width", std::int32_t{1});
    made.functions().add("Graphic EQ +15/-15").getAttributes().add("Link", std::int32_t{1});
    return made;
  }

  mixer::Channel& ch(const std::string& name) { return mixer->channels().find(name); }
  mixer::Effect& fx(const std::string& name) { return mixer->effects().find(name); }
  zelk::Attribute& key(const char* name) {
    return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& status(const char* category, const char* parameter, const char* attribute) {
    return *host.getAttribute(std::string("Status\\Categories\\") + category + "\\Parameters\\" + parameter +
                              "\\Attributes\\" + attribute);
  }
  zelk::Attribute& gangStatus() { return status("Setup", "Gang", "Value"); }
  static zelk::Attribute& audio(mixer::Channel& item, const char* function, const char* parameter) {
    return item.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
  }
  zelk::Attribute& format(int bus, const char* which) { return audio(ch(std::to_string(bus) + " Bus"), "Bus", which); }
  template <class T>
  static T* next(T& item) {
    // Every type other than Channel is taken for an effect. An empty reference yields nullptr,
    // which marks the end of a chain.
    const char* name = std::is_same_v<T, mixer::Channel> ? "Next Attached Channel" : "Next Attached Effect";
    return dynamic_cast<T*>(item.getAttributes().find(name).getValueAsItemReference().getItem());
  }
  template <class T>
  static std::int32_t width(T& item) {
    return item.getAttributes().find("Width").getValueAsLong();
  }
  // b is linked right after a, a is a chain's first and b its last.
  template <class T>
  void expectPair(T& a, T& b) {
    EXPECT_EQ(next(a), &b) << a.getName() << " / " << b.getName();
    // Rejects longer chains: with three members b would still have a successor and a's Width would
    // be 3.
    EXPECT_EQ(next(b), nullptr);
    EXPECT_EQ(width(a), 2) << a.getName();
  }
  // Writes the values in order, as a key would send them: {1, 0} is a tap, {1, 2, -1} a press that
  // is held and then released.
  static void press(zelk::Attribute& attribute, std::initializer_list<std::int32_t> values) {
    for (std::int32_t value : values)
      attribute.setValue(value);
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::RecordingSelection selection;
  zelktest::RecordingCopyPaste copy;
  zelktest::RecordingMessageLog messageLog;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  std::unique_ptr<ChannelGroupingImpl> channels;
  std::unique_ptr<EffectGroupingImpl> effects;
  // This and busFormat stay empty until a test creates them, so the other tests run without master
  // links or bus pairing.
  std::unique_ptr<MasterChannelGrouping> masters;
  std::unique_ptr<BusFormat> busFormat;
};

}  // namespace groupingtest
}  // namespace channelgrouping
