// A channel's isolation states, its Iso key and LED, a VCA's aspects, a bus's
// label and the VCA re-sync while mirroring, on small isolation trees the
// real "Isolation" builds from a configuration of the test's own: an input,
// a bus and a VCA in "Snapshot", the input and the bus again in a "Show"
// tree that links them to "Snapshot". A recording collection stands for the
// channels' owner: it journals what reaches it and, when asked to, clears
// the trees' isolation as the owner does when isolation is globally off.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AutomationTreeImpl.h"
#include "automation_items.h"
#include "isolation/Isolation.h"
#include "isolation_host.h"
#include "isolationclient/AutoModeBits.h"
#include "isolationclient/Channel.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/ChannelStates.h"
#include "isolationclient/Effects.h"
#include "isolationclient/IsoButtons.h"
#include "isolationclient/IsolationEvents.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace isolationclient_channel_test {

using isolationclient::AutoModeBits;
using isolationclient::Channel;
using isolationclient::ChannelState;
using isolationclient::ChannelStateGlobalEdit;
using isolationclient::ChannelStateOff1;
using isolationclient::ChannelStateOff2;
using isolationclient::ChannelStateOn;
using isolationclient::IsolationItem;
using isolationclient::kIsoKey;
using isolationclient::kSelective;
using isolationclient_test::child;
using isolationclient_test::item;
using isolationclient_test::restartIsolation;
using isolationclient_test::startOn;

// ---------------------------------------------------------------- the configuration

std::string parameterGroup(const std::string& name, const std::string& parameter, const std::string& key = "",
                           const std::string& more = "") {
  // `more` lands inside the Parameter element, after its name, while `key` belongs to the group.
  // An empty key leaves the FunctionAttribute element out altogether instead of writing an empty
  // one.
  return "<ParameterGroup><Parameters><Parameter><Name>" + parameter + "</Name>" + more +
         "</Parameter></Parameters><Name>" + name + "</Name>" +
         (key.empty() ? "" : "<FunctionAttribute>" + key + "</FunctionAttribute>") + "</ParameterGroup>";
}
std::string function(const std::string& name, const std::string& groups) {
  return "<Function><ParameterGroups>" + groups + "</ParameterGroups><Name>" + name + "</Name></Function>";
}
std::string group(const std::string& name, const std::string& functions, const std::string& button = "") {
  // The Button element names a key on the channel's strip. It is written only when a name is
  // given, so the other groups have no such element.
  return "<Group><Functions>" + functions + "</Functions><Name>" + name + "</Name>" +
         (button.empty() ? "" : "<Button><Name>" + button + "</Name></Button>") + "</Group>";
}
std::string channel(const std::string& type, const std::string& automationGroup, const std::string& groups, bool linked,
                    const std::string& button = "") {
  // `linked` adds the link that makes a channel follow its namesake in "Snapshot"; only the "Show"
  // tree asks for it.
  return "<Channel><Groups>" + groups + "</Groups><Type>" + type + "</Type>" + (linked ? "<Link>Snapshot</Link>" : "") +
         "<AutomationGroup>" + automationGroup + "</AutomationGroup>" +
         (button.empty() ? "" : "<Button><Name>" + button + "</Name></Button>") + "</Channel>";
}

// The input's "EQ" has its key on the strip; its "MISC" holds the fader. The
// bus's "MISC" holds its label. The VCA's label, fader and assign are keyed
// by the mixer's "Isolate Label", "Isolate Fader", "Isolate Assign". The
// bus has an isolate button of its own ("BusIsolate").
std::string configuration() {
  // The VCA's parameters name no automation item, in line with fillAutomation, which makes items
  // for the VCA's three functions and nothing beneath them.
  const std::string noItem = "<AutomationItemName></AutomationItemName>";
  const std::string inputGroups =
      group("EQ", function("Equalizer", parameterGroup("EQ", "LF Gain")), "EqualizerIsolationSelection") +
      group("MISC", function("Fader", parameterGroup("FADER", "Level")));
  const std::string busGroups = group("MISC", function("Labels", parameterGroup("LABEL", "Short User")));
  const std::string vcaGroups =
      group("VCA", function("Labels", parameterGroup("LABEL", "User Label", "Isolate Label", noItem)) +
                       function("Fader", parameterGroup("FADER", "Level", "Isolate Fader", noItem)) +
                       function("Assign", parameterGroup("ASSIGN", "1 Bus On/Off", "Isolate Assign", noItem)));
  // Each scope's name equals a mixer channel's "Type", because parts() looks the scope up by that
  // text. The groups repeat those of the channels, so every parameter group has a scope
  // counterpart.
  const std::string scopes = "<Scope><Groups>" + group("EQ", function("Equalizer", parameterGroup("EQ", "LF Gain"))) +
                             group("MISC", function("Fader", parameterGroup("FADER", "Level"))) +
                             "</Groups><Type>Input</Type><Name>Input</Name></Scope><Scope><Groups>" +
                             group("MISC", function("Labels", parameterGroup("LABEL", "Short User"))) +
                             "</Groups><Type>Bus</Type><Name>Bus</Name></Scope><Scope><Groups>" +
                             group("VCA", function("Labels", parameterGroup("LABEL", "User Label")) +
                                              function("Fader", parameterGroup("FADER", "Level")) +
                                              function("Assign", parameterGroup("ASSIGN", "1 Bus On/Off"))) +
                             "</Groups><Type>VCA</Type><Name>VCA</Name></Scope>";
  const std::string snapshot = "<Tree><Channels>" + channel("Input", "Input Channels", inputGroups, false) +
                               channel("Bus", "Busses", busGroups, false, "BusIsolate") +
                               channel("VCA", "VCA Channels", vcaGroups, false) + "</Channels><Scopes>" + scopes +
                               "</Scopes><Effects></Effects><Name>Snapshot</Name></Tree>";
  // "Show" has no VCA, no scopes and an input with the fader alone. The bus sits in another
  // automation group here, "Audio Settings" instead of "Busses", and brings no groups of its own.
  const std::string show =
      "<Tree><Channels>" +
      channel("Input", "Input Channels", group("MISC", function("Fader", parameterGroup("FADER", "Level"))), true) +
      channel("Bus", "Audio Settings", "", true) +
      "</Channels><Scopes></Scopes><Effects></Effects><Name>Show</Name></Tree>";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Isolation><Trees>" + snapshot + show + "</Trees></Isolation>\n";
}

// ---------------------------------------------------------------- the recording owner

// Stands for the tree's channel collection: journals each request, report
// and copy. When `clears`, a request while "Global Isolation" is 0 clears
// every channel of both trees and switches isolation on, as the collection
// does.
struct RecordingChannels final : isolationclient::ChannelEvent {
  void requestIsolation() override {
    // The request is noted before the early return, so the tests count requests even when nothing
    // gets cleared.
    journal.push_back("request");
    if (!clears || global == nullptr || global->getValueAsLong() == 1) return;
    // Every channel of both trees is cleared before the global attribute changes, and the channels
    // are told in a second pass. None of them is therefore told that isolation is on while another
    // still holds its old isolation.
    for (Channel* each : *channels) {
      each->reset();
      each->enableAll();
    }
    global->setValue(std::int32_t{1});
    for (Channel* each : *channels)
      each->setGlobalIsolation(true);
  }
  void toggleIsolation() override {}
  void notIsolated(IsolationItem& source, bool) override { note("not", source); }
  void partlyIsolated(IsolationItem& source, bool) override { note("partly", source); }
  void fullyIsolated(IsolationItem& source, bool) override { note("fully", source); }
  void convertToSelective() override {}
  void copyIsolationToLinked(IsolationItem& source) override { note("copy", source); }
  void copyScopeToLinked(IsolationItem& source) override { note("scope", source); }
  void note(const std::string& what, IsolationItem& source) {
    // The entry holds the channel's name without its tree, so "1" of "Snapshot" and "1" of "Show"
    // would read alike; each tree has its own owner for that reason. The cast to a reference
    // throws if the source is not a Channel.
    journal.push_back(what + " " + dynamic_cast<Channel&>(source).name());
  }
  int count(const std::string& entry) const {
    int n = 0;
    // Entries are compared whole, so counting "copy 1" does not pick up "copy 1 Bus".
    for (const std::string& each : journal)
      n += each == entry ? 1 : 0;
    return n;
  }

  std::vector<std::string> journal;
  // Off by default: the owner then just journals, and a channel's own behaviour is seen without
  // the tree being cleared around it.
  bool clears = false;
  zelk::Attribute* global = nullptr;
  const std::vector<Channel*>* channels = nullptr;
};

std::int32_t value(const zelk::Attribute& attribute) { return attribute.getValueAsLong(); }
std::int32_t value(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}
void set(zelk::Attribute& attribute, std::int32_t to) { attribute.setValue(to); }

// Counts the changes its attributes tell.
struct ChangeCounter final : zelk::AttributeEventSink {
  // This counts notifications, not writes. Writing the value an attribute already has tells
  // nothing, which the pulse and re-sync tests rely on.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++changes; }
  int changes = 0;
};

// ---------------------------------------------------------------- the fixture

class ChannelTest : public testing::Test {
 protected:
  ChannelTest() {
    startOn(host, xml, folder, configuration(),
            {{"Snapshot", "Cue Global Controls", "Global Filter Load", "Long", {"0"}},
             {"System Information", "Date Time", "Seconds", "Long", {"0"}},
             {"Mirroring", "Status", "Enabled", "Long", {"0"}},
             {"Mirroring", "Status", "Connected", "Long", {"0"}}});
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    // The configuration names channel types only; the names "1", "1 Bus" and "V1" come from the
    // mixer, so it is filled before the isolation is restarted to build its trees.
    fillMixerAndDesk();
    root = restartIsolation(host);
    // A fatal assertion returns from its function and cannot be used in a constructor, hence
    // EXPECT here.
    EXPECT_NE(root, nullptr);
    fillAutomation();

    // "Snapshot" has to come first: parts(), make() and snapshotOwner() take it as index 0 and
    // "Show" as index 1.
    for (const char* tree : {"Snapshot", "Show"}) {
      isolation::Tree& isolated = root->trees().find(tree);
      // The tree's effects must be there before its channels, since parts() hands each channel a
      // reference to them.
      effects.push_back(std::make_unique<isolationclient::Effects>(isolated, *desk, automationTree(tree)));
      owners.push_back(std::make_unique<RecordingChannels>());
      owners.back()->global = &root->getAttributes().find("Global Isolation");
      // The owner gets the address of the list, not a copy, so it also sees the channels made
      // after this point, those of the other tree included.
      owners.back()->channels = &all;
      for (std::size_t i = 0; i < isolated.channels().getCount(); ++i)
        make(tree, isolated.channels().getAt(i).getName());
    }
  }
  ~ChannelTest() override {
    // The channels go first because they were built on references to the effects and to the
    // plug-ins' items. The plug-ins are released last, once nothing made here uses them.
    channels.clear();
    effects.clear();
    host.releaseAll();
  }

  void fillMixerAndDesk() {
    auto add = [&](const std::string& name, const std::string& type) -> mixer::Channel& {
      // The channel and its strip share one name, because parts() finds the strip by the channel's
      // name unless told otherwise.
      mixer::Channel& made = mixer->channels().add(name);
      made.getAttributes().add("Type", plat::widenBytes(type));
      made.getAttributes().add("Auto Mode", std::int32_t{0});
      virtualdesk::Strip& strip = desk->strips().add(name);
      strip.buttons().add("Iso").getAttributes().add("Value", std::int32_t{0});
      strip.leds().add("Iso").getAttributes().add("Value", std::int32_t{0});
      return made;
    };
    mixer::Channel& input = add("1", "Input");
    input.getAttributes().add("Width", std::int32_t{0});
    input.functions().add("Equalizer").parameters().add("LF Gain");
    input.functions().add("Fader").parameters().add("Level");
    desk->strips().find("1").buttons().add("EqualizerIsolationSelection").getAttributes().add("Value", std::int32_t{0});
    add("1 Bus", "Bus").functions().add("Labels").parameters().add("Short User");
    desk->strips().find("1 Bus").buttons().add("BusIsolate").getAttributes().add("Value", std::int32_t{0});
    mixer::Channel& vca = add("V1", "VCA");
    // These three switches sit on the channel itself, while the "Isolate ..." attributes below sit
    // on its functions. The tests treat them as pairs: the first chooses an aspect, the second
    // isolates it.
    for (const char* iso : {"VCA Label ISO", "VCA Fader ISO", "VCA Assign ISO"})
      vca.getAttributes().add(iso, std::int32_t{0});
    for (const auto& [name, key, parameter] :
         std::vector<std::array<std::string, 3>>{{"Labels", "Isolate Label", "User Label"},
                                                 {"Fader", "Isolate Fader", "Level"},
                                                 {"Assign", "Isolate Assign", "1 Bus On/Off"}}) {
      mixer::Function& made = vca.functions().add(name);
      made.getAttributes().add(key, std::int32_t{0});
      made.parameters().add(parameter);
    }
    desk->bays().add("Rovudivado 1").getAttributes().add("ConfirmedAction", std::wstring());
  }

  void fillAutomation() {
    auto& snapshotTree = automationRoot.treesImpl().create("Snapshot", automationRoot.context(), [](auto&) {});
    auto& showTree = automationRoot.treesImpl().create("Show", automationRoot.context(), [](auto&) {});
    for (automation::AutomationTreeImpl* tree : {&snapshotTree, &showTree}) {
      automation::AutomationItemImpl& input = item(*tree, "Input Channels", "1");
      child(child(input, "Fader"), "Level");
      // The equalizer's item exists in "Snapshot" alone, matching the configuration, where the
      // input in "Show" has no "EQ" group.
      if (tree == &snapshotTree) child(child(input, "Equalizer"), "LF Gain");
    }
    child(child(item(snapshotTree, "Busses", "1 Bus"), "Labels"), "Short User");
    automation::AutomationItemImpl& vca = item(snapshotTree, "VCA Channels", "V1");
    for (const char* name : {"Labels", "Fader", "Assign"})
      child(vca, name);
    // TheBusLabelSwitch watches this item: the label is isolated in "Snapshot", but the switch
    // that answers is here in "Show".
    child(item(showTree, "Audio Settings", "1 Bus"), "BusLabel");
  }
  automation::AutomationTree& automationTree(const std::string& name) { return automationRoot.trees().find(name); }

  isolationclient::ChannelParts parts(const std::string& tree, const std::string& name, const std::string& strip = "") {
    isolation::Tree& isolated = root->trees().find(tree);
    mixer::Channel& mixerChannel = mixer->channels().find(name);
    isolation::Channel& channel = isolated.channels().find(name);
    // The group name is read from the isolation channel, not the mixer, because it differs by
    // tree: "1 Bus" is found under "Busses" in "Snapshot" and under "Audio Settings" in "Show".
    const std::string group = isolationclient::textOf(channel, "AutomationGroupName");
    return {channel,
            mixerChannel,
            automationTree(tree).groups().find(group).items().find(name),
            desk->strips().find(strip.empty() ? name : strip),
            isolated.scopes().lookup(isolationclient::textOf(mixerChannel, "Type")),
            *effects[tree == "Snapshot" ? 0 : 1]};
  }
  void make(const std::string& tree, const std::string& name) {
    RecordingChannels& owner = *owners[tree == "Snapshot" ? 0 : 1];
    isolation::ScopeChannel& scope = root->trees().find(tree).scopeChannels().find(name);
    // Both trees' channels are given the same registry, so the two channels of one strip meet in
    // one Iso-key link instead of each getting its own.
    channels.push_back(std::make_unique<Channel>(
        parts(tree, name), scope,
        isolationclient::ChannelSurroundings{owner, registry, *status::findStatus(host), *desk, automationRoot}));
    // The raw pointer stays good while `channels` grows, because the vector moves the unique_ptr
    // and not the Channel it owns.
    all.push_back(channels.back().get());
  }

  Channel& snapshot(const std::string& name) { return find("Snapshot", name); }
  Channel& show(const std::string& name) { return find("Show", name); }
  Channel& find(const std::string& tree, const std::string& name) {
    isolation::Tree& isolated = root->trees().find(tree);
    for (Channel* each : all) {
      // The name alone is ambiguous, since "1" and "1 Bus" are in both trees. The address of the
      // isolation channel settles which one is meant.
      if (each->name() == name && &each->isolationChannel() == &isolated.channels().find(name)) return *each;
    }
    throw std::runtime_error("no channel " + name);
  }
  RecordingChannels& snapshotOwner() { return *owners[0]; }

  zelk::Attribute& isolationAttribute(Channel& channel, const std::string& name) {
    return channel.isolationChannel().getAttributes().find(name);
  }
  zelk::Attribute& key(const std::string& strip, const std::string& name = "Iso") {
    return desk->strips().find(strip).buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& led(const std::string& strip) {
    return desk->strips().find(strip).leds().find("Iso").getAttributes().find("Value");
  }
  // A whole key stroke. The Iso key acts on the write of 0, the release, so both writes are
  // needed; the same pulse serves for group keys and isolate attributes.
  void press(zelk::Attribute& pressed) {
    set(pressed, 1);
    set(pressed, 0);
  }
  // The automation "AutoMode" of the channel's item of the tree (and its child).
  zelk::Attribute& automationSwitch(const std::string& tree, const std::string& name, const std::string& child = "") {
    // As in parts(), the automation group is taken from the isolation channel, so the same name
    // leads to the right item in either tree. An empty `child` gives the channel's own switch.
    const std::string group =
        isolationclient::textOf(root->trees().find(tree).channels().find(name), "AutomationGroupName");
    automation::AutomationItem& made = automationTree(tree).groups().find(group).items().find(name);
    return (child.empty() ? made : made.items().find(child)).getAttributes().find("AutoMode");
  }
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    return status::findStatus(host)->categories().find(category).parameters().find(parameter).getAttributes().find(
        name);
  }
  zelk::Attribute& global() { return root->getAttributes().find("Global Isolation"); }
  zelk::Attribute& mixerAttribute(const std::string& channel, const std::string& name,
                                  const std::string& function = "") {
    mixer::Channel& found = mixer->channels().find(channel);
    // Both branches are cast to the common base because the conditional operator needs one type
    // for its two results.
    return (function.empty() ? static_cast<zelk::GenericItem&>(found)
                             : static_cast<zelk::GenericItem&>(found.functions().find(function)))
        .getAttributes()
        .find(name);
  }
  // The VCA's isolation parameter group of an aspect.
  zelk::Attribute& vcaAspect(const std::string& parameterGroup, const std::string& name) {
    // The tree is fixed to "Snapshot", the only one whose configuration has a VCA.
    return root->trees()
        .find("Snapshot")
        .channels()
        .find("V1")
        .groups()
        .find("VCA")
        .parameterGroups()
        .find(parameterGroup)
        .getAttributes()
        .find(name);
  }
  std::int32_t bit(Channel& channel, std::size_t kind) {
    return isolationclient::AutoModeBits(isolationAttribute(channel, "AutoMode")).test(kind) ? 1 : 0;
  }

  // Puts the input in the state, its groups isolated as the state has them
  // (On: by the key; selective: the EQ by its key), enabled unless in Off1.
  // Made in the global edit, which moves no isolation.
  // `mode`: the "IsolationMode" it is left with (written in the global edit).
  void prepare(Channel& input, const ChannelState& state, bool selective, std::int32_t mode = 0) {
    // The input may come from any earlier row, so it is first cleared of its state and bits.
    // Global isolation is then switched on, so that the steps below do not depend on what the last
    // row left.
    input.reset();
    input.setGlobalIsolation(true);
    input.setState(ChannelStateGlobalEdit::instance);
    if (selective) press(key("1", "EqualizerIsolationSelection"));
    EXPECT_EQ(input.hasSelectiveIsolation(), selective);
    // On needs the key bit as well as the state, or a release from On would have no isolation by
    // the key to take away. The bit is written straight to the attribute, without a key stroke.
    if (&state == &ChannelStateOn::instance) AutoModeBits(isolationAttribute(input, "AutoMode")).set(kIsoKey);
    // setEnabled passes on only a change, and enableAll makes the next call count as one. Off1
    // skips that call and so starts disabled, as the first rows of the state table expect.
    input.enableAll();
    if (&state != &ChannelStateOff1::instance) input.setEnabled(true);
    // The key press above happens in the global edit, where isolation can mark a channel as
    // edited. Clearing the mark gives each case the same start.
    input.setEdited(false);
    set(isolationAttribute(input, "IsolationMode"), mode);
    // The wanted state comes last, so every write above is handled by the global edit and not by
    // the state under test.
    input.setState(state);
  }

  zelktest::ScratchFolder folder{"isolationclient_channel"};
  zelktest::TestHost host;
  zelktest::XmlPlugin xml{L"Ta2"};
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  isolation::Isolation* root = nullptr;
  automation::AutomationImpl automationRoot;
  isolationclient::IsoButtonRegistry registry;
  // Indexed like `owners`: 0 for "Snapshot", 1 for "Show".
  std::vector<std::unique_ptr<isolationclient::Effects>> effects;
  std::vector<std::unique_ptr<RecordingChannels>> owners;
  std::vector<std::unique_ptr<Channel>> channels;
  // Does not own the channels: it lists those of both trees, the "Snapshot" ones first.
  std::vector<Channel*> all;
};

// The tables store these functions rather than the states, so an instance is first reached when a
// test calls the function.
const ChannelState& off1() { return ChannelStateOff1::instance; }
const ChannelState& off2() { return ChannelStateOff2::instance; }
const ChannelState& on() { return ChannelStateOn::instance; }
const ChannelState& globalEdit() { return ChannelStateGlobalEdit::instance; }

// ---------------------------------------------------------------- construction

TEST_F(ChannelTest, EveryChannelStartsInOff1AndTheShowChannelsFollowTheSnapshotOnes) {
  ASSERT_EQ(all.size(), 5u);
  for (Channel* each : all) {
    EXPECT_EQ(std::string(each->state().stateName()), "ChannelStateOff1") << each->name();
    EXPECT_EQ(value(led(each->name())), 0);
  }
  EXPECT_TRUE(snapshot("1").ownsIsoKey());
  EXPECT_FALSE(show("1").ownsIsoKey());
  EXPECT_TRUE(snapshot("V1").isVca());
  EXPECT_EQ(registry.size(), 3u) << "one link per strip, shared by both trees";
  EXPECT_TRUE(snapshotOwner().journal.empty());
}

TEST_F(ChannelTest, AMissingAttributeFailsTheConstructionNamingTheChannel) {
  desk->strips().add("bare").buttons().add("Iso").getAttributes().add("Value", std::int32_t{0});
  RecordingChannels owner;
  try {
    Channel made(parts("Snapshot", "1", "bare"), root->trees().find("Snapshot").scopeChannels().find("1"),
                 {owner, registry, *status::findStatus(host), *desk, automationRoot});
    ADD_FAILURE() << "built without the strip's Iso LED";
  } catch (const zelk::NotFoundException& missing) {
    EXPECT_NE(missing.getMessage().find(L"\"1\""), std::wstring::npos) << missing.getMessage();
    EXPECT_NE(missing.getMessage().find(L"Iso"), std::wstring::npos) << missing.getMessage();
  }
}

// ---------------------------------------------------------------- the state table

enum class Setup { kNone, kSelective, kEdited };

// One row is a start, an event and everything observable afterwards. The first row reads: from
// Off1 with nothing isolated and isolation on globally, a key release ends in On with the LED at
// 1, the channel enabled, the key bit set, no selective isolation and no edit mark.
struct Cell {
  const ChannelState& (*from)();
  // A pointer to a const member function lets one loop raise any event. Since it is called on the
  // state directly, no key, button or owner takes part.
  void (ChannelState::*event)(Channel&) const;
  const char* eventName;
  // kSelective isolates the EQ group by its key beforehand, kEdited sets the edit mark, and kNone
  // does neither.
  Setup setup;
  // Given to the channel after prepare() and before the event; it does not touch the "Global
  // Isolation" attribute.
  bool global;
  const ChannelState& (*to)();
  std::int32_t led;  // -1: untouched
  bool enabled;      // the channel's enabled flag after (it starts on, or off for Off1)
  std::int32_t isoKeyBit;
  bool selective;  // selective isolation after
  bool edited;
};

// The Part's table, state x event; the cells of the global edit that depend
// on "Global Isolation" twice. Off1 starts disabled, the others enabled.
const Cell kCells[] = {
    {off1, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kNone, true, on, 1, true, 1, false, false},
    {off1, &ChannelState::partlyIsolatedEntered, "partly", Setup::kNone, true, off2, 1, true, 0, false, false},
    {off1, &ChannelState::notIsolatedEntered, "not", Setup::kNone, true, off1, -1, false, 0, false, false},
    {off1, &ChannelState::fullyIsolatedEntered, "fully", Setup::kNone, true, on, 1, false, 0, false, false},
    {off1, &ChannelState::vcaCleared, "vcaCleared", Setup::kNone, true, off1, -1, false, 0, false, false},
    {off1, &ChannelState::isoKeyAlternate, "alternate", Setup::kNone, true, off1, -1, true, 0, false, false},
    {off1, &ChannelState::globalEditOn, "editOn", Setup::kNone, true, globalEdit, -1, true, 0, false, false},
    {off1, &ChannelState::globalEditOff, "editOff", Setup::kNone, true, off1, -1, false, 0, false, false},

    {on, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kNone, true, off1, 0, false, 0, false, false},
    {on, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kSelective, true, off2, 1, true, 0, true, false},
    {on, &ChannelState::partlyIsolatedEntered, "partly", Setup::kNone, true, on, -1, true, 1, false, false},
    {on, &ChannelState::notIsolatedEntered, "not", Setup::kNone, true, off1, 0, true, 1, false, false},
    {on, &ChannelState::fullyIsolatedEntered, "fully", Setup::kNone, true, on, -1, true, 1, false, false},
    {on, &ChannelState::vcaCleared, "vcaCleared", Setup::kNone, true, off1, 0, true, 0, false, false},
    {on, &ChannelState::isoKeyAlternate, "alternate", Setup::kNone, true, on, -1, true, 1, false, false},
    {on, &ChannelState::globalEditOn, "editOn", Setup::kNone, true, globalEdit, -1, true, 1, false, false},
    {on, &ChannelState::globalEditOff, "editOff", Setup::kNone, true, on, -1, true, 1, false, false},

    {off2, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kSelective, true, off1, 0, false, 0, true, false},
    {off2, &ChannelState::partlyIsolatedEntered, "partly", Setup::kSelective, true, off2, -1, true, 0, true, false},
    {off2, &ChannelState::notIsolatedEntered, "not", Setup::kSelective, true, off1, 0, true, 0, true, false},
    {off2, &ChannelState::fullyIsolatedEntered, "fully", Setup::kSelective, true, on, 1, true, 0, false, false},
    {off2, &ChannelState::vcaCleared, "vcaCleared", Setup::kSelective, true, off1, 0, true, 0, true, false},
    {off2, &ChannelState::isoKeyAlternate, "alternate", Setup::kSelective, true, off2, -1, true, 0, true, false},
    {off2, &ChannelState::globalEditOn, "editOn", Setup::kSelective, true, globalEdit, -1, true, 0, true, false},
    {off2, &ChannelState::globalEditOff, "editOff", Setup::kSelective, true, off2, -1, true, 0, true, false},

    {globalEdit, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kNone, true, globalEdit, 1, true, 1, false,
     true},
    {globalEdit, &ChannelState::isoKeyReleased, "isoKeyReleased", Setup::kSelective, true, globalEdit, 0, true, 0,
     false, false},
    {globalEdit, &ChannelState::partlyIsolatedEntered, "partly", Setup::kNone, true, globalEdit, 1, true, 0, false,
     true},
    {globalEdit, &ChannelState::partlyIsolatedEntered, "partly", Setup::kNone, false, globalEdit, 1, true, 0, false,
     false},
    {globalEdit, &ChannelState::notIsolatedEntered, "not", Setup::kEdited, true, globalEdit, 0, true, 0, false, false},
    {globalEdit, &ChannelState::notIsolatedEntered, "not", Setup::kEdited, false, globalEdit, 0, true, 0, false, true},
    {globalEdit, &ChannelState::fullyIsolatedEntered, "fully", Setup::kNone, true, globalEdit, 1, true, 0, false, true},
    {globalEdit, &ChannelState::fullyIsolatedEntered, "fully", Setup::kNone, false, globalEdit, 1, true, 0, false,
     false},
    {globalEdit, &ChannelState::vcaCleared, "vcaCleared", Setup::kNone, true, globalEdit, -1, true, 0, false, false},
    {globalEdit, &ChannelState::isoKeyAlternate, "alternate", Setup::kNone, true, globalEdit, -1, true, 0, false,
     false},
    {globalEdit, &ChannelState::globalEditOn, "editOn", Setup::kNone, true, globalEdit, -1, true, 0, false, false},
    {globalEdit, &ChannelState::globalEditOff, "editOff", Setup::kSelective, true, off2, -1, true, 0, true, false},
    {globalEdit, &ChannelState::globalEditOff, "editOff", Setup::kNone, true, off1, -1, false, 0, false, false},
    {globalEdit, &ChannelState::globalEditOff, "editOff", Setup::kEdited, true, off1, -1, true, 0, false, false},
    {globalEdit, &ChannelState::globalEditOff, "editOff", Setup::kEdited, false, off1, -1, true, 0, false, true},
};

TEST_F(ChannelTest, TheStateTable) {
  for (const Cell& cell : kCells) {
    SCOPED_TRACE(std::string(cell.from().stateName()) + " " + cell.eventName +
                 (cell.setup == Setup::kSelective ? " selective"
                  : cell.setup == Setup::kEdited  ? " edited"
                                                  : "") +
                 (cell.global ? "" : " global off"));
    Channel& input = snapshot("1");
    prepare(input, cell.from(), cell.setup == Setup::kSelective);
    // prepare() leaves global isolation on and the edit mark clear, so the row's own values must
    // be set after it.
    input.setGlobalIsolation(cell.global);
    input.setEdited(cell.setup == Setup::kEdited);
    set(led("1"), 7);

    (cell.from().*cell.event)(input);

    EXPECT_EQ(std::string(input.state().stateName()), cell.to().stateName());
    // The LED is set to 7 just before the event, a value no row expects. A row with -1 then proves
    // that nothing was written, which a start value of 0 or 1 could not tell from a write of the
    // same value.
    EXPECT_EQ(value(led("1")), cell.led == -1 ? 7 : cell.led);
    EXPECT_EQ(input.enabled(), cell.enabled);
    EXPECT_EQ(bit(input, kIsoKey), cell.isoKeyBit);
    EXPECT_EQ(input.hasSelectiveIsolation(), cell.selective);
    EXPECT_EQ(input.edited(), cell.edited);
  }
}

// linkedState and adoptLinkedState: the owner in each state, its follower in
// each state it can be in (an owner hands On for Off2, so a follower is
// never in Off2). A follower in Off1 offered On is isolated by the key; one
// in On offered Off1 is released.
TEST_F(ChannelTest, AFollowerTakesWhatItsOwnerHandsIt) {
  Channel& owner = snapshot("1");
  Channel& follower = show("1");
  // Four owner states against three follower states make twelve cases, each set up from scratch.
  for (const ChannelState* from : {&off1(), &off2(), &on(), &globalEdit()}) {
    for (const ChannelState* followed : {&off1(), &on(), &globalEdit()}) {
      SCOPED_TRACE(std::string(from->stateName()) + ", the follower in " + followed->stateName());
      follower.reset();
      follower.enableAll();
      // The follower can only be moved through its owner. Going to Off1 first makes the next call
      // a real change of state, so that it is handed on even if the owner was already in that
      // state.
      owner.setState(off1());
      owner.setState(*followed);
      // The states are single shared instances, so comparing addresses is enough. The check is
      // fatal because the case means nothing if the follower starts elsewhere.
      ASSERT_EQ(&follower.state(), followed);
      // With the owner going to Off2 and the follower in Off1, the expected state is On: the
      // follower ends enabled and with its key bit set.
      const ChannelState& expected = from == &off2() ? on() : *from;

      owner.setState(*from);

      EXPECT_EQ(std::string(follower.state().stateName()), expected.stateName());
      // The flag and the bit are checked only where the follower crosses between Off1 and On. A
      // follower already in On was put there by the setup, and the global edit moves no isolation.
      if (followed == &off1() && &expected == &on()) {
        EXPECT_TRUE(follower.enabled());
        EXPECT_EQ(bit(follower, kIsoKey), 1);
      }
      if (followed == &on() && &expected == &off1()) {
        EXPECT_FALSE(follower.enabled());
        EXPECT_EQ(bit(follower, kIsoKey), 0);
      }
    }
  }
  // A follower's own moves keep its state.
  owner.setState(off1());
  // Moving the follower directly has no effect: its owner is in Off1, and so it stays there.
  follower.setState(on());
  EXPECT_EQ(std::string(follower.state().stateName()), "ChannelStateOff1");
}

// ---------------------------------------------------------------- the mode cycle

struct ModeRow {
  const ChannelState& (*from)();
  bool selective;
  // The value written to "IsolationMode": 2 asks for On, 1 for Off2 and 0 for Off1.
  std::int32_t mode;
  const ChannelState& (*to)();
  int requests;  // each step asks once, and Off1's isolate once more
};

// Mode 1 with no group isolated asks nothing of Off1 or On, so those rows stay put with no
// request. The other counts add up step by step: Off2 to mode 2 goes to Off1 with one request,
// then to On with two, which makes 3. On with a selective group to mode 0 passes through Off2 and
// takes 2.
const ModeRow kModeRows[] = {
    {off1, false, 0, off1, 0},
    {off1, false, 1, off1, 0},
    {off1, false, 2, on, 2},
    {off2, true, 0, off1, 1},
    {off2, true, 1, off2, 0},
    {off2, true, 2, on, 3},
    {on, false, 0, off1, 1},
    {on, false, 1, on, 0},
    {on, false, 2, on, 0},
    {on, true, 0, off1, 2},
    {on, true, 1, off2, 1},
    {on, true, 2, on, 0},
    {globalEdit, false, 0, globalEdit, 0},
    {globalEdit, true, 2, globalEdit, 0},
};

TEST_F(ChannelTest, TheModeCycleReplaysTheKeyUntilTheStateMatches) {
  Channel& input = snapshot("1");
  // Every row runs twice, the second time with a context on the write. State and requests must
  // come out the same; the copy to linked channels is what differs.
  for (const bool silent : {false, true}) {
    for (const ModeRow& row : kModeRows) {
      SCOPED_TRACE(std::string(row.from().stateName()) + (row.selective ? " selective" : "") + " mode " +
                   std::to_string(row.mode) + (silent ? " context 100" : ""));
      zelk::Attribute& mode = isolationAttribute(input, "IsolationMode");
      // Away from the row's mode, so that its set is a change.
      prepare(input, row.from(), row.selective, row.mode == 0 ? 1 : 0);
      // prepare() may press a key and so leave entries behind; clearing here makes the counts
      // belong to the mode write alone.
      snapshotOwner().journal.clear();
      if (silent)
        mode.setValue(row.mode, zelk::Attribute::Value(isolationclient::kNoSpreadContext));
      else
        set(mode, row.mode);
      EXPECT_EQ(std::string(input.state().stateName()), row.to().stateName());
      EXPECT_EQ(snapshotOwner().count("request"), row.requests);
      // No copy is expected when the write asks for none to be spread, nor when the state already
      // matched and no step was taken.
      if (silent || row.requests == 0) {
        EXPECT_EQ(snapshotOwner().count("copy 1"), 0);
      } else {
        // The number of copies is left open, since a cycle of several steps may report more than
        // once.
        EXPECT_GT(snapshotOwner().count("copy 1"), 0);
      }
    }
  }
}

// A follower never reaches a mode by itself: the cycle gives up after four
// steps, traced once.
TEST_F(ChannelTest, TheModeCycleOfAFollowerStopsAfterFourSteps) {
  // The capture must exist before the first mode write, as the trace is put out while the cycle
  // runs.
  plat::DebugOutputCapture trace;
  // A follower ignores its own moves, so each replayed key release leaves it in Off1 and mode 2
  // stays out of reach. Without a limit the cycle would not end.
  Channel& follower = show("1");
  zelk::Attribute& mode = isolationAttribute(follower, "IsolationMode");
  set(mode, 2);
  // Each step asks once, and its isolate once more.
  EXPECT_EQ(owners[1]->count("request"), 2 * Channel::kMaxModeSteps);
  set(mode, 0);
  set(mode, 2);
  EXPECT_EQ(std::string(follower.state().stateName()), "ChannelStateOff1");
  const std::wstring text = trace.text();
  EXPECT_NE(text.find(L"not reached"), std::wstring::npos) << text;
  // The mode was written to 2 twice and given up twice. Finding the same position from the front
  // and from the back shows that the text is there a single time.
  EXPECT_EQ(text.find(L"not reached"), text.rfind(L"not reached")) << "traced once: " << text;
}

// ---------------------------------------------------------------- the Iso key

TEST_F(ChannelTest, TheIsoKeyOfAnInputCyclesOff1OnOff1AndThroughOff2WithAGroupIsolated) {
  Channel& input = snapshot("1");
  zelk::Attribute& iso = key("1");
  zelk::Attribute& mode = isolationAttribute(input, "IsolationMode");
  press(iso);
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOn");
  EXPECT_EQ(value(led("1")), 1);
  // The mode is written back from the state, in the same numbers that TheModeCycle writes: 2 for
  // On here, then 1 for Off2 and 0 for Off1 further down.
  EXPECT_EQ(value(mode), 2);
  // The input's own automation switch goes with the key's isolation, 1 while it is On and 0 after
  // the next release.
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 1);
  EXPECT_EQ(value(isolationAttribute(input, "IsolationState")), 2);
  press(iso);
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(led("1")), 0);
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 0);

  // A group's key while on turns the key's isolation into selective
  // isolation of the other groups: the next release ends in Off2, lit.
  press(iso);
  press(key("1", "EqualizerIsolationSelection"));
  ASSERT_TRUE(input.hasSelectiveIsolation());
  press(iso);
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff2");
  // Off2 keeps the LED lit because a group is still isolated, so the LED alone does not tell On
  // from Off2.
  EXPECT_EQ(value(led("1")), 1);
  EXPECT_EQ(value(mode), 1);
  press(iso);
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(mode), 0);
}

// The channel's isolate button ("ButtonName") acts as a key release on 1.
TEST_F(ChannelTest, TheIsolateButtonReleasesTheKeyOnOne) {
  Channel& bus = snapshot("1 Bus");
  zelk::Attribute& button = key("1 Bus", "BusIsolate");
  set(button, 1);
  // The request must be the very first entry. The owner may clear the whole tree in answer to it,
  // and anything the channel had done before would be lost.
  EXPECT_EQ(snapshotOwner().journal.front(), "request");
  EXPECT_EQ(std::string(bus.state().stateName()), "ChannelStateOn");
  EXPECT_EQ(value(led("1 Bus")), 1);
  set(button, 0);
  // Going back to 0 is not a second release. It is still needed, because the next 1 would
  // otherwise be no change and the button would stay silent.
  EXPECT_EQ(std::string(bus.state().stateName()), "ChannelStateOn") << "0 does nothing";
  set(button, 1);
  EXPECT_EQ(std::string(bus.state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(led("1 Bus")), 0);
}

TEST_F(ChannelTest, TheIsoKeysOtherValues) {
  Channel& input = snapshot("1");
  // The values below follow each other without a 0 in between, so no release takes place and each
  // effect belongs to the value just written.
  zelk::Attribute& iso = key("1");
  set(iso, 1);
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff1") << "the press does nothing";
  EXPECT_FALSE(input.enabled());
  set(iso, 2);
  EXPECT_TRUE(input.enabled()) << "Off1's alternate key enables";
  set(iso, -1);
  EXPECT_FALSE(input.enabled()) << "-1 disables a channel not isolated";
  set(iso, 2);
  press(key("1", "EqualizerIsolationSelection"));
  set(iso, -1);
  // The equalizer's key has isolated one group by now, and that alone makes the same -1 leave the
  // channel enabled.
  EXPECT_TRUE(input.enabled()) << "but not an isolated one";
  set(iso, 5);
  // 5 has no meaning to the key, so the channel keeps the Off2 it reached through the group's key.
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff2");
  // Off2 hands the follower On.
  EXPECT_EQ(std::string(show("1").state().stateName()), "ChannelStateOn");
}

// The first release with isolation globally off clears the tree first and
// switches isolation on; the channel ends in On with its mode 2.
TEST_F(ChannelTest, TheFirstReleaseWithIsolationGloballyOffClearsEverythingFirst) {
  // Both owners are set to clear, so a request made through either tree gets the same answer.
  snapshotOwner().clears = true;
  owners[1]->clears = true;
  // Earlier isolation of the bus, then isolation switched off globally.
  press(key("1 Bus"));
  // The bus must really be isolated first; otherwise finding it in Off1 later would prove nothing.
  ASSERT_EQ(std::string(snapshot("1 Bus").state().stateName()), "ChannelStateOn");
  set(global(), 0);
  // The recording owner does not pass changes of "Global Isolation" on, so the test tells every
  // channel itself.
  for (Channel* each : all)
    each->setGlobalIsolation(false);

  press(key("1"));
  EXPECT_EQ(value(global()), 1);
  // The bus was not touched by the key of "1". Its return to Off1 and its dark LED come from the
  // clearing that the request set off.
  EXPECT_EQ(std::string(snapshot("1 Bus").state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(led("1 Bus")), 0);
  Channel& input = snapshot("1");
  // The clearing resets this channel too, in the middle of its own key release. It ends in On only
  // because the request comes before the state and the isolation are set.
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOn");
  EXPECT_EQ(value(led("1")), 1);
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 1);
  EXPECT_EQ(value(isolationAttribute(input, "IsolationMode")), 2) << "not left at the reset's 0";
  // The follower in "Show" took On and is isolated by the key.
  EXPECT_EQ(std::string(show("1").state().stateName()), "ChannelStateOn");
  EXPECT_EQ(value(automationSwitch("Show", "1")), 1);
  press(key("1"));
  EXPECT_EQ(std::string(show("1").state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(automationSwitch("Show", "1")), 0);
}

// ---------------------------------------------------------------- a VCA's key

TEST_F(ChannelTest, AVcaKeySwitchesTheAspectsOnAndOff) {
  Channel& vca = snapshot("V1");
  // Both arrays run label, fader, assign, so index 1 is the fader in each and one index addresses
  // a matching pair.
  zelk::Attribute* iso[] = {&mixerAttribute("V1", "VCA Label ISO"), &mixerAttribute("V1", "VCA Fader ISO"),
                            &mixerAttribute("V1", "VCA Assign ISO")};
  zelk::Attribute* isolate[] = {&mixerAttribute("V1", "Isolate Label", "Labels"),
                                &mixerAttribute("V1", "Isolate Fader", "Fader"),
                                &mixerAttribute("V1", "Isolate Assign", "Assign")};
  // All three off: all switched on; the LED dark: lit, each aspect pulsed.
  press(key("V1"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(value(*iso[i]), 1) << i;
    EXPECT_EQ(value(*isolate[i]), 1) << i;
  }
  EXPECT_EQ(value(led("V1")), 1);
  // Each aspect isolated by its pulse: the VCA fully isolated, so On.
  EXPECT_TRUE(vca.isIsolated());
  EXPECT_EQ(std::string(vca.state().stateName()), "ChannelStateOn");

  // Lit with the isolate attributes 0: each aspect on is isolated, then the
  // VCA's isolation cleared.
  for (zelk::Attribute* each : isolate)
    set(*each, 0);
  set(*iso[1], 0);
  set(led("V1"), 1);
  press(key("V1"));
  EXPECT_EQ(value(led("V1")), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(value(*isolate[i]), 0) << i;
  EXPECT_EQ(value(isolationAttribute(vca, "IsolationState")), 0);
  EXPECT_EQ(std::string(vca.state().stateName()), "ChannelStateOff1");
  // The fader's switch was 0 before the key. A reset would have set all three switches to 1, so
  // the 0 shows that the key cleared the isolation without resetting the VCA.
  EXPECT_EQ(value(*iso[1]), 0) << "an aspect switched off stays off";

  // Dark with isolation globally off: the pulses clear the tree first, which
  // switches every aspect on; the key's choice is written back.
  snapshotOwner().clears = true;
  set(global(), 0);
  for (Channel* each : all)
    each->setGlobalIsolation(false);
  // The switches stand at 1, 0, 1. The first pulse finds isolation globally off, so the clearing
  // sets them to 1, 1, 1, and the key then writes its remembered 1, 0, 1 back. Label and assign
  // are pulsed; the fader is not.
  press(key("V1"));
  EXPECT_EQ(value(global()), 1);
  EXPECT_EQ(value(led("V1")), 1);
  EXPECT_EQ(value(*iso[0]), 1);
  EXPECT_EQ(value(*iso[1]), 0) << "written back";
  EXPECT_EQ(value(*iso[2]), 1);
  EXPECT_EQ(value(*isolate[1]), 0) << "the fader was not pulsed";
}

TEST_F(ChannelTest, AVcaIsoSwitchFollowsTheAspectsIsolation) {
  zelk::Attribute& faderIso = mixerAttribute("V1", "VCA Fader ISO");
  zelk::Attribute& isolateFader = mixerAttribute("V1", "Isolate Fader", "Fader");
  set(faderIso, 1);
  set(isolateFader, 1);
  set(vcaAspect("FADER", "AutoMode"), 1);
  set(vcaAspect("FADER", "IsolationState"), 2);
  // Off while the aspect is isolated: the aspect's isolation goes.
  set(faderIso, 0);
  // Switching the aspect off takes back all three marks of its isolation: the mixer's isolate
  // attribute, the group's "AutoMode" and its "IsolationState".
  EXPECT_EQ(value(isolateFader), 0);
  EXPECT_EQ(value(vcaAspect("FADER", "AutoMode")), 0);
  EXPECT_EQ(value(vcaAspect("FADER", "IsolationState")), 0);
  // On while the VCA is lit and the aspect not isolated: pulsed.
  set(led("V1"), 1);
  ChangeCounter pulses;
  // The counter is attached around this single write, so the setup is not counted, and it is
  // removed again before the next writes.
  isolateFader.addEventSink(&pulses);
  set(faderIso, 1);
  isolateFader.removeEventSink(&pulses);
  EXPECT_EQ(pulses.changes, 1) << "0 already, then 1";
  EXPECT_EQ(value(isolateFader), 1);
  // Dark: switching on does nothing.
  set(led("V1"), 0);
  set(isolateFader, 0);
  set(faderIso, 0);
  set(faderIso, 1);
  // The same step from 0 to 1 as above, with only the LED different, so the LED decides whether
  // the aspect is pulsed.
  EXPECT_EQ(value(isolateFader), 0);
}

// ---------------------------------------------------------------- refresh from "AutoMode"

TEST_F(ChannelTest, TheIsoKeyBitRefreshesAnInputWhileIsolationIsOnGlobally) {
  Channel& input = snapshot("1");
  // The same steps run with global isolation on and off. The expected values follow the flag: with
  // it on, the bit isolates and enables the channel and leads to On; with it off, the bit is
  // stored and nothing else moves.
  for (const bool globalOn : {true, false}) {
    SCOPED_TRACE(globalOn ? "global on" : "global off");
    input.reset();
    input.enableAll();
    input.setState(off1());
    input.setGlobalIsolation(globalOn);
    // The bit is written straight to the attribute, with no key involved, so the refresh that
    // watches "AutoMode" is tested by itself.
    AutoModeBits(isolationAttribute(input, "AutoMode")).set(kIsoKey);
    EXPECT_EQ(value(automationSwitch("Snapshot", "1")), globalOn ? 1 : 0);
    EXPECT_EQ(std::string(input.state().stateName()), globalOn ? "ChannelStateOn" : "ChannelStateOff1");
    EXPECT_EQ(input.enabled(), globalOn);
    EXPECT_EQ(input.isIsolated(), globalOn);
    AutoModeBits(isolationAttribute(input, "AutoMode")).clear(kIsoKey);
    // Clearing the bit gives 0 in both runs, whether or not the bit had any effect before.
    EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 0);
    EXPECT_FALSE(input.isIsolated());
  }
  // The mixer's "Auto Mode" 1 sets the bit, anything else clears them all.
  input.setGlobalIsolation(true);
  set(mixerAttribute("1", "Auto Mode"), 1);
  EXPECT_EQ(bit(input, kIsoKey), 1);
  // A second bit is set beside the key's, so the check for 0 below shows that every bit went, not
  // just the key's. 3 stands for any value other than 1.
  AutoModeBits(isolationAttribute(input, "AutoMode")).set(5);
  set(mixerAttribute("1", "Auto Mode"), 3);
  EXPECT_EQ(value(isolationAttribute(input, "AutoMode")), 0);
}

TEST_F(ChannelTest, TheRefreshOfAVca) {
  Channel& vca = snapshot("V1");
  zelk::Attribute& labelIso = mixerAttribute("V1", "VCA Label ISO");
  zelk::Attribute& isolateLabel = mixerAttribute("V1", "Isolate Label", "Labels");
  zelk::Attribute& isolateFader = mixerAttribute("V1", "Isolate Fader", "Fader");
  set(labelIso, 1);
  // Isolated (its "IsolationState") and isolation on globally: the aspects
  // on are pulsed, the VCA partly isolated, its state told it is isolated.
  set(isolationAttribute(vca, "IsolationState"), 2);
  set(vcaAspect("LABEL", "AutoMode"), 3);
  // Telling the channel about global isolation is what starts the refresh; the attributes written
  // above are merely its input.
  vca.setGlobalIsolation(true);
  EXPECT_EQ(value(isolateLabel), 1);
  // The fader's VCA-ISO switch is 0, so its isolate attribute is not pulsed even though the VCA as
  // a whole counts as isolated.
  EXPECT_EQ(value(isolateFader), 0);
  EXPECT_EQ(value(vcaAspect("LABEL", "AutoMode")), 0);
  EXPECT_GE(snapshotOwner().count("partly V1"), 1);
  EXPECT_EQ(std::string(vca.state().stateName()), "ChannelStateOn");

  // Not isolated: the automation switch 0, the groups released, the isolate
  // attributes and the aspects' "AutoMode" 0.
  vca.reset();
  set(vcaAspect("FADER", "AutoMode"), 1);
  set(automationSwitch("Snapshot", "V1"), 1);
  // The reset has taken the VCA's isolation away. The 1s written after it are leftovers that this
  // refresh has to clean up.
  vca.setGlobalIsolation(true);
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1")), 0);
  EXPECT_EQ(value(vcaAspect("FADER", "AutoMode")), 0);

  // Selectively isolated with isolation off globally: only the aspects'
  // "AutoMode" go, the isolate attributes stay.
  press(isolateFader);
  set(isolateFader, 1);
  // The pulse on the fader isolated one aspect of three, which makes the isolation selective. The
  // check is fatal because the rest of the test depends on it.
  ASSERT_TRUE(vca.hasSelectiveIsolation());
  set(vcaAspect("FADER", "AutoMode"), 1);
  vca.setGlobalIsolation(false);
  // This is the difference from the case before: the isolate attribute survives, so the selective
  // isolation is still there when isolation comes back on globally.
  EXPECT_EQ(value(isolateFader), 1);
  EXPECT_EQ(value(vcaAspect("FADER", "AutoMode")), 0);
  EXPECT_TRUE(vca.hasSelectiveIsolation());
}

// ---------------------------------------------------------------- the channel's commands

TEST_F(ChannelTest, TheChannelsCommands) {
  Channel& input = snapshot("1");
  zelk::Attribute& scope = root->trees().find("Snapshot").scopeChannels().find("1").getAttributes().find("Scope");
  // isolate(1) asks first, sets the key bit and isolates the groups.
  input.setEnabled(true);
  // isolate() does by itself what the key does through the states. The state is not checked here,
  // just the bit, the groups and the automation switch.
  input.isolate(kIsoKey);
  EXPECT_EQ(snapshotOwner().journal.front(), "request");
  EXPECT_EQ(bit(input, kIsoKey), 1);
  EXPECT_TRUE(input.isIsolated());
  EXPECT_EQ(value(isolationAttribute(input, "IsolationState")), 2);
  // applyScope: isolated keeps it out of the recall; the scope decides
  // otherwise.
  set(scope, 1);
  input.applyScope(true);
  // The four results in turn: isolated with Scope 1 gives 1, released with Scope 1 gives 0,
  // applyScope(false) gives 1 whatever the scope says, and applyIsolation brings it back to 0
  // because nothing is isolated.
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 1);
  input.release(kIsoKey);
  EXPECT_EQ(bit(input, kIsoKey), 0);
  EXPECT_FALSE(input.isIsolated());
  input.applyScope(true);
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 0);
  input.applyScope(false);
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 1);
  input.applyIsolation();
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 0);
  // applyScopeAutoMode: the groups take it while in the scope.
  set(scope, 0);
  input.applyScopeAutoMode(true);
  EXPECT_EQ(value(automationSwitch("Snapshot", "1")), 0);
  // setEnabled only passes a change on; enableAll lets the next one through.
  input.setEnabled(false);
  EXPECT_FALSE(input.enabled());
  input.enableAll();
  input.setEnabled(true);
  EXPECT_TRUE(input.enabled());
  // reset clears the mode, the state and every bit.
  press(key("1", "EqualizerIsolationSelection"));
  // The state is moved off its default first, so that finding Off1 afterwards is the work of
  // reset().
  input.setState(off2());
  input.reset();
  EXPECT_EQ(std::string(input.state().stateName()), "ChannelStateOff1");
  EXPECT_EQ(value(isolationAttribute(input, "AutoMode")), 0);
  EXPECT_FALSE(input.hasSelectiveIsolation());
  // A scope change and a width that becomes non-zero are copied on.
  snapshotOwner().journal.clear();
  set(scope, 1);
  set(mixerAttribute("1", "Width"), 2);
  // The whole journal is compared, order included. The scope change gives the first entry; the
  // width going from 0 to 2 gives the other two, the isolation before the scope.
  EXPECT_EQ(snapshotOwner().journal, (std::vector<std::string>{"scope 1", "copy 1", "scope 1"}));
  // convertToSelective: the key's isolation becomes selective.
  input.setEnabled(true);
  input.isolate(kIsoKey);
  // The key bit goes and the groups stay isolated, so the channel is as isolated as before but no
  // longer by its key.
  input.convertToSelective();
  EXPECT_EQ(bit(input, kIsoKey), 0);
  EXPECT_TRUE(input.hasSelectiveIsolation());
}

TEST_F(ChannelTest, AVcasCommands) {
  Channel& vca = snapshot("V1");
  zelk::Attribute& faderIso = mixerAttribute("V1", "VCA Fader ISO");
  zelk::Attribute& isolateFader = mixerAttribute("V1", "Isolate Fader", "Fader");
  // This scope belongs to the channel type "VCA" and not to V1 itself, so it would count for every
  // VCA in the tree.
  zelk::Attribute& faderScope = root->trees()
                                    .find("Snapshot")
                                    .scopes()
                                    .find("VCA")
                                    .groups()
                                    .find("VCA")
                                    .parameterGroups()
                                    .find("FADER")
                                    .getAttributes()
                                    .find("Scope");
  set(faderIso, 1);
  // Isolating a VCA reaches just the aspects whose switch is on. The fader's is 1, so its isolate
  // attribute becomes 1; the label's is 0 and stays untouched, and the VCA reports itself partly
  // isolated.
  vca.isolate(kIsoKey);
  EXPECT_EQ(value(isolateFader), 1);
  EXPECT_EQ(value(mixerAttribute("V1", "Isolate Label", "Labels")), 0);
  EXPECT_GE(snapshotOwner().count("partly V1"), 1);
  // A VCA is never disabled by setEnabled(false).
  vca.setEnabled(true);
  vca.setEnabled(false);
  EXPECT_TRUE(vca.enabled());
  // applyScope: each aspect's automation child left out when isolated or
  // out of the scope.
  set(vcaAspect("FADER", "AutoMode"), 1);
  // With all three aspects in the scope, isolation alone decides the first results: the fader gets
  // 1, the label and the channel itself 0.
  for (const char* aspect : {"LABEL", "FADER", "ASSIGN"})
    set(root->trees()
            .find("Snapshot")
            .scopes()
            .find("VCA")
            .groups()
            .find("VCA")
            .parameterGroups()
            .find(aspect)
            .getAttributes()
            .find("Scope"),
        1);
  vca.applyScope(true);
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1")), 0);
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1", "Fader")), 1);
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1", "Labels")), 0);
  set(vcaAspect("FADER", "AutoMode"), 0);
  set(faderScope, 0);
  vca.applyScope(true);
  // Now the fader is not isolated but its Scope is 0. The switch is 1 again, for the other of the
  // two reasons.
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1", "Fader")), 1) << "out of the scope";
  vca.applyScope(false);
  // With false the whole channel is left out through its own switch, where the calls above worked
  // aspect by aspect.
  EXPECT_EQ(value(automationSwitch("Snapshot", "V1")), 1);
  // reset: dark, the isolate attributes 0, every aspect switched on.
  set(led("V1"), 1);
  vca.reset();
  EXPECT_EQ(value(led("V1")), 0);
  EXPECT_EQ(value(isolateFader), 0);
  // A reset leaves every aspect chosen, so the next press of the dark key isolates all of them.
  EXPECT_EQ(value(mixerAttribute("V1", "VCA Label ISO")), 1);
  EXPECT_EQ(value(mixerAttribute("V1", "VCA Assign ISO")), 1);
}

// ---------------------------------------------------------------- the bus label

TEST_F(ChannelTest, TheBusLabelSwitch) {
  zelk::Attribute& load = status("Snapshot", "Cue Global Controls", "Global Filter Load");
  zelk::Attribute& label = root->trees()
                               .find("Snapshot")
                               .channels()
                               .find("1 Bus")
                               .groups()
                               .find("MISC")
                               .parameterGroups()
                               .find("LABEL")
                               .getAttributes()
                               .find("IsolationState");
  zelk::Attribute& busLabel = automationSwitch("Show", "1 Bus", "BusLabel");
  struct Row {
    // Which attribute changes last matters, because each has its own handler: the load switch
    // always writes the result, while a label change during a filter load may leave it alone.
    bool loadLast;  // the load switch changes last, else the label's state
    std::int32_t load, label;
    std::int32_t expected;  // 7: untouched
  };
  // The pattern: a label that is not isolated gives 0, an isolated one gives 1 while the load
  // switch is 0. With the load switch at 1, switching it on writes 0, but an isolated label
  // arriving then writes nothing.
  for (const Row& row : {Row{true, 1, 2, 0}, Row{true, 1, 0, 0}, Row{true, 0, 2, 1}, Row{true, 0, 0, 0},
                         Row{false, 0, 2, 1}, Row{false, 1, 2, 7}, Row{false, 0, 0, 0}, Row{false, 1, 0, 0}}) {
    SCOPED_TRACE(std::string(row.loadLast ? "load " : "label ") + std::to_string(row.load) + " " +
                 std::to_string(row.label));
    // The last attribute is first moved away from its target so that the final write is a real
    // change. For {false, 1, 2}: load 1, label 0, the switch set to 7, then label 2, and 7 must
    // remain.
    zelk::Attribute& last = row.loadLast ? load : label;
    set(row.loadLast ? label : load, row.loadLast ? row.label : row.load);
    set(last, row.loadLast ? 1 - row.load : (row.label == 0 ? 2 : 0));
    set(busLabel, 7);
    set(last, row.loadLast ? row.load : row.label);
    EXPECT_EQ(value(busLabel), row.expected);
  }
}

// ---------------------------------------------------------------- the re-sync

struct ResyncRow {
  std::int32_t enabled, connected;
  // Tells which action the desk is busy with. "Restart" and "Reinstall" hold the re-sync back; the
  // row with "Other" shows that a different text does not.
  const wchar_t* action;
  // The label's and the fader's aspect: isolated ("AutoMode"), VCA-ISO before and after.
  std::int32_t labelAutoMode, labelIso, faderAutoMode, faderIso;
  std::int32_t labelIsoAfter, faderIsoAfter;
  // The VCA's whole isolation was dropped: its LED and its "IsolationState" both end at 0 instead
  // of 1.
  bool cleared;
};

TEST_F(ChannelTest, AConnectedMirrorResynchronisesAnIsolatedVcaEachSecond) {
  Channel& vca = snapshot("V1");
  // This clock value drives the re-sync: each change of it starts one pass, so the test ticks it
  // by adding 1.
  zelk::Attribute& seconds = status("System Information", "Date Time", "Seconds");
  zelk::Attribute& labelIso = mixerAttribute("V1", "VCA Label ISO");
  zelk::Attribute& faderIso = mixerAttribute("V1", "VCA Fader ISO");
  zelk::Attribute& action = desk->bays().find("Rovudivado 1").getAttributes().find("ConfirmedAction");
  const ResyncRow rows[] = {
      // Not enabled, not connected, restarting, reinstalling: nothing.
      {0, 1, L"", 1, 0, 0, 0, 0, 0, false},
      {1, 0, L"", 1, 0, 0, 0, 0, 0, false},
      {1, 1, L"Restart", 1, 0, 0, 0, 0, 0, false},
      {1, 1, L"Reinstall", 1, 0, 0, 0, 0, 0, false},
      // The label isolated: its switch on; the fader's not isolated and off,
      // since the label's is on.
      {1, 1, L"", 1, 0, 0, 1, 1, 0, false},
      // The label not isolated, its switch on beside the isolated fader's: off.
      {1, 1, L"Other", 0, 1, 1, 1, 0, 1, false},
      // The label's switch the only one on and not isolated: the VCA cleared.
      {1, 1, L"", 0, 1, 0, 0, 1, 0, true},
  };
  for (const ResyncRow& row : rows) {
    SCOPED_TRACE(std::to_string(&row - rows));
    set(status("Mirroring", "Status", "Enabled"), row.enabled);
    set(status("Mirroring", "Status", "Connected"), row.connected);
    // The LED is dark while the switches are set up below, because switching an aspect on while
    // the VCA is lit would pulse it. It is lit again once the aspects are in place.
    action.setValue(std::wstring(row.action));
    set(led("V1"), 0);
    set(labelIso, row.labelIso);
    set(faderIso, row.faderIso);
    set(mixerAttribute("V1", "VCA Assign ISO"), 0);
    set(vcaAspect("LABEL", "AutoMode"), row.labelAutoMode);
    set(vcaAspect("FADER", "AutoMode"), row.faderAutoMode);
    set(vcaAspect("ASSIGN", "AutoMode"), 0);
    set(vcaAspect("LABEL", "IsolationState"), 2);
    set(led("V1"), 1);
    set(isolationAttribute(vca, "IsolationState"), 1);

    set(seconds, value(seconds) + 1);

    // The three acting rows: label isolated with its switch 0 and fader not isolated with 1 end at
    // 1 and 0; label not isolated with 1 beside an isolated fader ends at 0 and 1; label alone on
    // without isolation ends at 0 and 0 with the VCA cleared.
    EXPECT_EQ(value(labelIso), row.labelIsoAfter);
    EXPECT_EQ(value(faderIso), row.faderIsoAfter);
    EXPECT_EQ(value(led("V1")), row.cleared ? 0 : 1);
    EXPECT_EQ(value(isolationAttribute(vca, "IsolationState")), row.cleared ? 0 : 1);
    // In this row the label is switched off while the VCA stays isolated, so the aspect's leftover
    // "IsolationState" of 2 has to go with it.
    if (&row == &rows[5]) {
      EXPECT_EQ(value(vcaAspect("LABEL", "IsolationState")), 0);
    }
  }
  // A VCA not isolated is left alone; an idle re-sync changes nothing, so a
  // mirror hears nothing.
  set(isolationAttribute(vca, "IsolationState"), 1);
  set(labelIso, 1);
  set(vcaAspect("LABEL", "AutoMode"), 1);
  set(faderIso, 0);
  set(vcaAspect("FADER", "AutoMode"), 0);
  set(seconds, value(seconds) + 1);
  // The tick just above lets the values settle. The three ticks counted below then find nothing to
  // correct, and any write of a different value would show up as a change.
  ChangeCounter mirror;
  for (zelk::Attribute* each : {&labelIso, &faderIso, &mixerAttribute("V1", "VCA Assign ISO"),
                                &vcaAspect("LABEL", "IsolationState"), &led("V1")})
    each->addEventSink(&mirror);
  for (int i = 0; i < 3; ++i)
    set(seconds, value(seconds) + 1);
  for (zelk::Attribute* each : {&labelIso, &faderIso, &mixerAttribute("V1", "VCA Assign ISO"),
                                &vcaAspect("LABEL", "IsolationState"), &led("V1")})
    each->removeEventSink(&mirror);
  EXPECT_EQ(mirror.changes, 0);
}

}  // namespace isolationclient_channel_test
