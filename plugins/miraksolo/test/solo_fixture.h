/*
 * Drives the solo rules through attributes alone. build() turns a Console into a running
 * SoloSystem, and a test then writes attributes through key(), click(), set() or of() and reads
 * the outcome back through on(), position(), led(), bayLed(), number() and text(). The solo system
 * answers during the write itself, so a result can be checked on the next statement.
 * GroupingDouble and the solo system follow the same chain attributes, which link() writes.
 * build() comes first in a test; TearDown() takes the solo system down before the trees it
 * watches.
 */
#pragma once

// A small console for the solo rules: the real Mixer, VirtualDesk and Status
// plug-ins with trees filled in the shape of the shipped templates (inputs,
// buses, a VCA, the monitor's "Solo Blend", a dynamic equaliser, one strip per
// channel with its "Solo" LED, the control bay), hand-ticked events and a
// grouping double that keeps link chains from "Width" and the link
// attributes and a gang the test names. The solo system is built over them
// as the plug-in's start builds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EffectSolo.h"
#include "LinkChain.h"
#include "NotificationDepth.h"
#include "SoloSystem.h"
#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace solotest {

// Links and a gang over the test's mixer: a channel is linked when the first
// of its chain has a "Width" above 1; assignToLinked writes the chain and,
// for a gang member, every other member and its chain.
class GroupingDouble final : public channelgrouping::ChannelGrouping {
 public:
  // The limit is the number of channels: a chain has no more distinct members than that, so it
  // bounds the walks along a chain.
  explicit GroupingDouble(std::size_t limit) : limit_(limit) {}
  std::set<mixer::Channel*> gang;

  // A gang needs a second member: with just one channel in the set, nothing is ganged.
  bool isGanged(mixer::Channel& item) override { return gang.size() > 1 && gang.count(&item) != 0; }
  // The width is read at the head of the chain, so both channels of a pair give the same answer. A
  // channel without "Width" counts as unlinked.
  bool isLinked(mixer::Channel& item) override {
    const zelk::Attribute* width = miraksolo::firstOfChain(item, limit_).getAttributes().lookup("Width");
    return width != nullptr && width->getValueAsLong() > 1;
  }
  // With the gang {1, 2, 3} and item 2, the targets are 1, 2 and 3; 2 is passed over and 1 and 3
  // receive the value. A target that lacks the parameter is skipped, and the value travels as a
  // long.
  void assignToLinked(mixer::Channel& item, const zelk::Attribute& source, const std::string& function,
                      const std::string& parameter, const std::string& attribute) override {
    std::vector<mixer::Channel*> targets;
    addChain(item, targets);
    if (isGanged(item))
      for (mixer::Channel* member : gang)
        addChain(*member, targets);
    for (mixer::Channel* target : targets) {
      if (target == &item) continue;
      zelk::Attribute* to = miraksolo::parameterAttribute(target->functions(), function, parameter, attribute);
      if (to != nullptr) to->setValue(source.getValueAsLong());
    }
  }
  // The remaining overrides do nothing: tests form links with SoloFixture::link and fill the gang
  // directly.
  void registerUnlinkedAttribute(const std::string&, const std::string&, const std::string&) override {}
  void changeLinkedBy(mixer::Channel&, double&, const tables::Table&, const std::string&, const std::string&,
                      const std::string&) override {}
  void linkChannels(const std::vector<mixer::Channel*>&) override {}
  void linkPair(mixer::Channel&, mixer::Channel&, bool) override {}
  void unlink(mixer::Channel&, mixer::Channel&) override {}
  void unlinkAlso(mixer::Channel&, mixer::Channel&) override {}
  void attach(mixer::Channel&, mixer::Channel&) override {}

 private:
  void addChain(mixer::Channel& channel, std::vector<mixer::Channel*>& targets) {
    mixer::Channel* member = &miraksolo::firstOfChain(channel, limit_);
    // Stops at the end of the chain or after limit_ steps. In a circle such as 1 Bus, 2 Bus, 1 Bus
    // the partner is never null, so without the bound the walk would not end.
    for (std::size_t step = 0; member != nullptr && step < limit_; ++step) {
      // A channel can be met again, in a circle or through a gang member of the same chain; it is
      // to be written once.
      if (std::find(targets.begin(), targets.end(), member) == targets.end()) targets.push_back(member);
      member = miraksolo::partnerOf(*member);
    }
  }
  std::size_t limit_;
};

// The defaults give the fullest console: a model that solos equaliser bands and bus dynamics, with
// a monitor channel.
struct Console {
  std::wstring product = L"Ke7k";
  bool monitor = true;
  // Each strip's "Solo" LED also follows its channel's solo audio, as map
  // logic's LED link does on the shipped console (subscribed first).
  bool ledFollowsAudio = false;
};

// Sets each channel's strip LED "Solo" to its "On/Off" audio value.
class LedFollower final : public zelk::AttributeEventSink {
 public:
  void follow(zelk::Attribute& audio, zelk::Attribute& led) {
    pairs.emplace_back(&audio, &led);
    audio.addEventSink(this);
  }
  // Unsubscribes from the attributes, so the follower has to go while the trees still exist.
  ~LedFollower() {
    for (auto& [audio, led] : pairs)
      audio->removeEventSink(this);
  }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    // One sink serves all the pairs, so the changed attribute is recognised by its address.
    for (auto& [audio, led] : pairs)
      if (audio == &attribute) led->setValue(attribute.getValueAsLong());
  }
  std::vector<std::pair<zelk::Attribute*, zelk::Attribute*>> pairs;
};

// Nothing is built in SetUp: a test calls build() itself, so that it can choose the Console first.
class SoloFixture : public testing::Test {
 protected:
  // Builds the trees and the solo system.
  void build(const Console& console = Console()) {
    // The rows are written and the main directory is set before the plug-ins start, because the
    // status tree used below comes from this table.
    std::vector<zelktest::StatusRow> rows = {
        {"System Information", "Product Information", "Name", "String", {toNarrow(console.product)}},
        {"Desk", "Current Follow Solo", "Value", "String", {""}},
    };
    for (const char* name :
         {"Mode", "Input Priority Mode", "Interlock", "Solo In Place", "Input Solos Active", "Output Solos Active",
          "Effect Solos Active", "Input Solos Suspended", "VCA Solo Clearing"})
      rows.push_back({"Solo", name, "Value", "Long", {"0"}});
    // Auto cancel starts switched on, so a new solo replaces the old one; tests that want solos to
    // add up set it to 0.
    rows.push_back({"Solo", "Auto Cancel", "Value", "Long", {"1"}});
    // With 4 the rules choose the mode from what is soloed: one input or one linked pair gives
    // "Mode" 1, a further input gives 2.
    rows.push_back({"Solo", "Default Input Mode", "Value", "Long", {"4"}});
    rows.push_back({"Solo", "Default Output Mode", "Value", "Long", {"2"}});
    // -1 means that no output solo is named; a named bus shows its own type here, 1 as built.
    rows.push_back({"Solo", "Active Output Solo Type", "Value", "Long", {"-1"}});
    for (const char* name : {"First Active Output Solo", "Active Output Solo", "Active Input Solo"})
      rows.push_back({"Solo", name, "Value", "String", {""}});
    zelktest::writeStatusTable(program.path(), rows);
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    status = status::findStatus(host);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(status, nullptr);

    for (const char* name : {"1", "2", "3", "4"})
      channel(name, L"Input");
    // The order of adding is the mixer order, which decides "First Active Output Solo": with buses
    // 1 and 3 soloed it is 1 Bus, whichever key came first.
    for (const char* name : {"1 Bus", "2 Bus", "3 Bus"})
      channel(name, L"Bus");
    channel("1 VCA", L"VCA");
    // -90 is the bottom of the blend, where solo in place mutes the other inputs instead of
    // lowering them.
    if (console.monitor) {
      mixer::Channel& monitor = channel("Monitor", L"Monitor");
      monitor.functions()
          .add("Monitor Control")
          .parameters()
          .add("Solo Blend")
          .getAttributes()
          .add("AudioValue", -90.0);
    }
    mixer::Effect& deq = mixer->effects().add("1 DynamicEQ");
    deq.getAttributes().add("Type", std::wstring(L"DynamicEQ"));
    mixer::Parameters& bands = deq.functions().add("DynamicEQ").parameters();
    for (int band = 0; band < 4; ++band)
      bands.add(miraksolo::DynamicEQSolo::parameterName(band)).getAttributes().add("AudioValue", std::int32_t{0});

    virtualdesk::Bay& bay = desk->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.buttons().add("Solo Clear").getAttributes().add("Value", std::int32_t{0});
    for (const char* led : {"Solo Clear", "PFL", "AFL"})
      bay.leds().add(led).getAttributes().add("Value", std::int32_t{0});

    // The followers subscribe before the solo system exists, so their subscriptions to the audio
    // values come first.
    if (console.ledFollowsAudio) {
      followers = std::make_unique<LedFollower>();
      for (const char* name : {"1", "2", "3", "4", "1 Bus", "2 Bus", "3 Bus", "1 VCA"})
        followers->follow(soloOf(name), desk->strips().find(name).leds().find("Solo").getAttributes().find("Value"));
    }
    // Counted once the channels are in: 9 with the monitor, 8 without. Channels added later would
    // not raise the limit.
    grouping = std::make_unique<GroupingDouble>(mixer->channels().getCount());
    system = std::make_unique<miraksolo::SoloSystem>(*desk, *mixer, *status, *grouping, events.events());
    // Building may nest notifications too; the reset leaves deepest() to measure just what the
    // test does.
    miraksolo::NotificationDepth::resetDeepest();
  }
  // The order matters: the solo system goes first, then the followers unsubscribe, and last the
  // host releases the trees that both were attached to. It also works before the first build(),
  // when the pointers are still empty.
  void TearDown() override {
    system.reset();
    followers.reset();
    host.releaseAll();
  }

  // Narrows character by character, which suits plain ASCII such as the product names.
  static std::string toNarrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  mixer::Channel& channel(const std::string& name, const std::wstring& type) {
    mixer::Channel& made = mixer->channels().add(name);
    zelk::Attributes& attributes = made.getAttributes();
    attributes.add("Type", type);
    attributes.add("Width", std::int32_t{1});
    attributes.add("Next Attached Channel", zelk::ItemReference());
    attributes.add("Last Attached Channel", zelk::ItemReference());
    virtualdesk::Strip& strip = desk->strips().add(name);
    strip.leds().add("Solo").getAttributes().add("Value", std::int32_t{0});
    // The monitor has a strip and an LED but no "Solo" function, so soloOf() and key() are not for
    // it.
    if (type == L"Monitor") return made;
    mixer::Parameters& solo = made.functions().add("Solo").parameters();
    for (const char* parameter : {"On/Off", "Position", "SIP On/Off"})
      solo.add(parameter).getAttributes().add("AudioValue", std::int32_t{0});
    solo.find("On/Off").getAttributes().add("Control", std::int32_t{0});
    made.functions()
        .add("Dynamics")
        .parameters()
        .add("Dynamics Solo")
        .getAttributes()
        .add("AudioValue", std::int32_t{0});
    // Published as "Active Output Solo Type" when this bus is the named solo.
    if (type == L"Bus") made.functions().add("Bus").parameters().add("Type").getAttributes().add("AudioValue", 1);
    if (type == L"VCA") {
      attributes.add("SlaveInputCount", std::int32_t{0});
      attributes.add("SlaveOutputCount", std::int32_t{0});
    }
    if (type == L"Input") {
      mixer::Parameters& fader = made.functions().add("Fader").parameters();
      fader.add("Mute").getAttributes().add("AudioValue", std::int32_t{0});
      // Solo in place mutes through its own attribute, so the user's mute in "AudioValue" stays
      // apart from it.
      fader.find("Mute").getAttributes().add("SIP Mute", std::int32_t{0});
      fader.add("Level").getAttributes().add("External Offset", 0.0);
      // Inputs get an assign key for 1 Bus alone, so blink scenarios have to solo that bus.
      zelk::Attributes& key = made.functions().add("Assign").parameters().add("1 Bus On/Off").getAttributes();
      for (const char* name : {"Value", "AudioValue", "Led State", "External Led State"})
        key.add(name, std::int32_t{0});
    }
    return made;
  }

  // The whole path must exist on the channel, since the result is dereferenced: "Fader" and
  // "Assign", for instance, are made for inputs only.
  zelk::Attribute& of(const std::string& channel, const char* function, const char* parameter,
                      const char* attribute = "AudioValue") {
    return *miraksolo::parameterAttribute(mixer->channels().find(channel).functions(), function, parameter, attribute);
  }
  zelk::Attribute& soloOf(const std::string& channel, const char* parameter = "On/Off") {
    return of(channel, "Solo", parameter);
  }
  std::int32_t on(const std::string& channel) { return soloOf(channel).getValueAsLong(); }
  std::int32_t position(const std::string& channel) { return soloOf(channel, "Position").getValueAsLong(); }
  // Can differ from on(): a silenced solo has audio value 0 while its LED may stay lit.
  std::int32_t led(const std::string& channel) {
    return desk->strips().find(channel).leds().find("Solo").getAttributes().find("Value").getValueAsLong();
  }
  std::int32_t bayLed(const char* name) {
    return desk->bays().find("Rovudivado 1").leds().find(name).getAttributes().find("Value").getValueAsLong();
  }
  zelk::Attribute& value(const char* category, const char* parameter) {
    return status->categories().find(category).parameters().find(parameter).getAttributes().find("Value");
  }
  zelk::Attribute& solo(const char* parameter) { return value("Solo", parameter); }
  std::int32_t number(const char* parameter) { return solo(parameter).getValueAsLong(); }
  std::wstring text(const char* parameter) { return solo(parameter).getValueAsString(); }
  void set(const char* parameter, std::int32_t to) { solo(parameter).setValue(to); }

  // The key of the channel's strip: a press (1) and its release (0).
  void key(const std::string& channel, std::int32_t to, std::int32_t context = miraksolo::kNoContext) {
    zelk::Attribute& control = of(channel, "Solo", "On/Off", "Control");
    // Without a context the plain setValue is used, as for an ordinary key press.
    if (context == miraksolo::kNoContext)
      control.setValue(to);
    else
      control.setValue(to, context);
  }
  void click(const std::string& channel, std::int32_t context = miraksolo::kNoContext) {
    key(channel, 1, context);
    key(channel, 0, context);
  }
  // Chains second after first and widens both, as channel grouping does.
  void link(const std::string& first, const std::string& second, std::int32_t width = 2) {
    mixer::Channels& channels = mixer->channels();
    // The two references are each other's reverse: "Next" leads from first to second, "Last" back
    // again. Calling link() a second time with the names swapped closes a circle.
    channels.find(first)
        .getAttributes()
        .find("Next Attached Channel")
        .setValue(zelk::ItemReference(&channels.find(second)));
    channels.find(second)
        .getAttributes()
        .find("Last Attached Channel")
        .setValue(zelk::ItemReference(&channels.find(first)));
    channels.find(first).getAttributes().find("Width").setValue(width);
    channels.find(second).getAttributes().find("Width").setValue(width);
  }
  std::size_t deepest() const { return miraksolo::NotificationDepth::deepest(); }

  // Members are destroyed in reverse order, so the solo system goes before the grouping, events
  // and host it was built over, and the host before its program folder.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  status::Status* status = nullptr;
  std::unique_ptr<GroupingDouble> grouping;
  std::unique_ptr<LedFollower> followers;
  std::unique_ptr<miraksolo::SoloSystem> system;
};

}  // namespace solotest
