// The isolation client of two small isolation trees the real "Isolation"
// builds from a configuration of the test's own: in "Snapshot" two inputs
// ("1" attached to "2") and eight buses, in "Show" the two inputs again,
// linked to "Snapshot". The whole client is made (IsolationClientImpl) over
// the real mixer, virtual desk, isolation and status trees, an automation
// tree of the automation plug-in's own classes, the recording selection
// service and the touch screens' double: its channel collections' global
// reactions, the selection mode, the linked copies, the strip assignments,
// the tie lines and the automation links.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AutomationTreeImpl.h"
#include "automation_items.h"
#include "isolation/Isolation.h"
#include "isolation_host.h"
#include "isolationclient/AutoModeBits.h"
#include "isolationclient/Channels.h"
#include "isolationclient/IsolationClient.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/recording_selection.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace isolationclient_channels_test {

using isolationclient::Channel;
using isolationclient::Channels;
using isolationclient_test::child;
using isolationclient_test::item;
using isolationclient_test::restartIsolation;
using isolationclient_test::startOn;

// ---------------------------------------------------------------- the configuration

std::string parameterGroup(const std::string& name, const std::string& parameter) {
  // Builds a parameter group with exactly one parameter: parameterGroup("EQ", "LF Gain") gives a
  // group "EQ" holding "LF Gain". These builders paste names in unescaped, so a name must not
  // contain characters that XML reserves.
  return "<ParameterGroup><Parameters><Parameter><Name>" + parameter + "</Name></Parameter></Parameters><Name>" + name +
         "</Name></ParameterGroup>";
}
std::string function(const std::string& name, const std::string& parameterGroups) {
  // The second argument is finished markup that goes in verbatim, so several parameter groups are
  // passed by concatenating their strings, as "ASSIGN" does below with its two sides.
  return "<Function><ParameterGroups>" + parameterGroups + "</ParameterGroups><Name>" + name + "</Name></Function>";
}
std::string group(const std::string& name, const std::string& functions) {
  return "<Group><Functions>" + functions + "</Functions><Name>" + name + "</Name></Group>";
}
std::string channel(const std::string& type, const std::string& automationGroup, const std::string& groups, bool linked,
                    const std::string& attributes = "") {
  // The Link element appears only for a linked channel and can name no other tree than "Snapshot".
  // The attributes argument is a complete Attributes element, or is left out by default.
  return "<Channel><Groups>" + groups + "</Groups><Type>" + type + "</Type>" + (linked ? "<Link>Snapshot</Link>" : "") +
         "<AutomationGroup>" + automationGroup + "</AutomationGroup>" + attributes + "</Channel>";
}

// Every channel's "MISC" holds its insert, a bus's its label too; an input's "EQ" its low gain. The
// inputs of "Snapshot" carry the attributes "Mute Group Assign" and "VCA
// Assign" (only the first is automated). The scope "Misc" holds the strip
// assignments.
std::string configuration() {
  // The names used here must match what fillMixerAndDesk() and fillAutomation() create: the
  // insert, for instance, is function "Insert" with parameter "On/Off" in the mixer and in the
  // automation trees as well. A name changed here has to change there too.
  const std::string insert = function("Insert", parameterGroup("INSERT", "On/Off"));
  const std::string misc = group("MISC", insert);
  const std::string busMisc = group("MISC", insert + function("Labels", parameterGroup("LABEL", "Short User")));
  const std::string eq = group("EQ", function("Equalizer", parameterGroup("EQ", "LF Gain")));
  const std::string attributes =
      "<Attributes><Attribute><Name>Mute Group Assign</Name></Attribute><Attribute><Name>VCA Assign</Name>"
      "</Attribute></Attributes>";
  // One scope per channel type, built from the same group strings as the channels of "Snapshot",
  // plus "Misc". The two parameter groups of its "ASSIGN" group are what misc() looks up by name.
  const std::string scopes = "<Scope><Groups>" + eq + misc +
                             "</Groups><Type>Input</Type><Name>Input</Name></Scope><Scope><Groups>" + busMisc +
                             "</Groups><Type>Bus</Type><Name>Bus</Name></Scope><Scope><Groups>" +
                             group("ASSIGN", function("Strips", parameterGroup("INPUT FDR ASSN", "Input") +
                                                                    parameterGroup("OUTPUT FDR ASSN", "Output"))) +
                             "</Groups><Type>Misc</Type><Name>Misc</Name></Scope>";
  // The input channels get both groups and the attributes, the buses just "MISC" with the label.
  const std::string snapshot = "<Tree><Channels>" + channel("Input", "Input Channels", eq + misc, false, attributes) +
                               channel("Bus", "Busses", busMisc, false) + "</Channels><Scopes>" + scopes +
                               "</Scopes><Effects></Effects><Name>Snapshot</Name></Tree>";
  // The inputs of "Show" have "MISC" but no "EQ", and there is no bus channel and no scope here.
  // That is why lookups of a bus in this tree's handlers give null and why fillAutomation() adds
  // "Equalizer" to the "Snapshot" inputs alone.
  const std::string show = "<Tree><Channels>" + channel("Input", "Input Channels", misc, true) +
                           "</Channels><Scopes></Scopes><Effects></Effects><Name>Show</Name></Tree>";
  // The order of the trees matters: handlers() takes "Snapshot" to be the first one, and the first
  // tree is the one expected to register the selection mode.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Isolation><Trees>" + snapshot + show + "</Trees></Isolation>\n";
}

// Used for the mixer channels, the strips, the automation items and the expected counts, so a new
// input here reaches all of them.
const std::vector<std::string> kInputs{"1", "2"};
// The stereo bus cases depend on this number: with eight buses the partner is four further on, so
// bus 2 pairs with bus 6.
constexpr int kBuses = 8;

// An automated attribute that journals the isolation states it is given.
class RecordingAutomatedAttribute final : public automation::AutomationAttribute {
 public:
  // Keeps a reference, so the mixer attribute given here has to outlive this object.
  explicit RecordingAutomatedAttribute(zelk::Attribute& attribute) : attribute_(attribute) {}
  // Stores the state even when it equals the previous one, so a test can count the calls as well
  // as check the last value.
  void setIsolationState(std::int32_t state) override { states.push_back(state); }
  void setCrossfade(std::int32_t) override {}
  void setSwitchPosition(std::int32_t) override {}
  void applyStringArray(const zelk::StringArray&) override {}
  void applyDoubleArray(const zelk::DoubleArray&) override {}
  void applyLongArray(const zelk::LongArray&) override {}
  void applyItemReference(const zelk::ItemReference&) override {}
  void applyString(const std::wstring&) override {}
  void applyDouble(double) override {}
  void applyLong(std::int32_t) override {}
  // Hands back the mixer attribute from the constructor, which ties this object to input 1's "Mute
  // Group Assign". A const method can return it as non-const because the member is a reference.
  zelk::Attribute* attribute() const override { return &attribute_; }
  void setState(std::int32_t) override {}
  std::int32_t state() const override { return 0; }
  void swapStored() override {}
  void storeCurrent() override {}
  bool isDynamicUpdate() const override { return false; }
  bool isRecallable() const override { return true; }
  bool isStored() const override { return true; }

  // In order of arrival, repeats included. Nothing clears it, so a test sees what has come in
  // since the fixture was built.
  std::vector<std::int32_t> states;

 private:
  zelk::Attribute& attribute_;
};

// The mode "Gang" with a fixed selection.
struct GangMode final : selection::SelectionMediator {
  // Returns the set a test has filled in by hand. As select() and deselect() refuse and clear()
  // does nothing, the client cannot change the gang while a case runs.
  const selection::SelectedChannels& selectedItems() const override { return ganged; }
  void clear(mixer::Channel*) override {}
  bool select(mixer::Channel&) override { return false; }
  bool deselect(mixer::Channel&) override { return false; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return false; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }
  // Non-owning pointers to mixer channels, filled by the linked copy test before it starts its
  // client.
  selection::SelectedChannels ganged;
};

// Short forms for the numeric attributes the tests use. String attributes are written with
// setValue() directly.
std::int32_t value(const zelk::Attribute& attribute) { return attribute.getValueAsLong(); }
void set(zelk::Attribute& attribute, std::int32_t to) { attribute.setValue(to); }

// ---------------------------------------------------------------- the fixture

class ChannelsTest : public testing::Test {
 public:
  // The function try block also covers the construction of the members, so a failure there is
  // reported with its text too. When its handler runs, the members are already destroyed, so the
  // handler must not touch them.
  ChannelsTest() try {
    // Each row gives category, parameter, attribute, type and initial value, the same path that
    // status() follows. A status attribute that a test reads or writes needs its row here.
    startOn(host, xml, folder, configuration(),
            {{"Snapshot", "Cue Global Controls", "Global Filter Load", "Long", {"0"}},
             {"Snapshot", "Cue Global Controls", "Global Filter Edit", "Long", {"0"}},
             {"Show", "Current Show", "IsLoading", "Long", {"0"}},
             {"Show", "Current Show", "TielinesButtonStateChanged", "Long", {"0"}},
             {"Show", "Copy Show", "Value", "String", {""}},
             {"System Information", "Core", "Expanded Stereo Busses Mode", "Long", {"0"}},
             {"System Information", "Date Time", "Seconds", "Long", {"0"}},
             {"Mirroring", "Status", "Enabled", "Long", {"0"}},
             {"Mirroring", "Status", "Connected", "Long", {"0"}}});
    // The order from here on matters. The isolation trees are built from the mixer's channels, so
    // mixer and desk are filled before the restart. The client looks its items up while it is
    // being made, so the automation trees and the touch screens come before start().
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    fillMixerAndDesk();
    // The first start ran before the mixer had these channels. The restart builds the trees over
    // them, and root has to be the pointer it returns.
    root = restartIsolation(host);
    EXPECT_NE(root, nullptr);
    set(global(), 0);
    // Has to precede start(): a channel without its automation item makes the client's constructor
    // throw, as a test below shows.
    fillAutomation();
    // Two bays, as on the desk; isolateAll() asks for the screen with index 1, which needs the
    // second.
    gui.addBay();
    gui.addBay();
    // The service is given a bare pointer to the fixture's own mode. Being listed does not make it
    // active; a test does that by writing its name to selection.active.
    selection.mediators.emplace(L"Gang", &gang);
    start();
  } catch (...) {
    // Turns the exception's text into a test failure before passing it on, since the rethrown
    // exception alone need not show that text.
    ADD_FAILURE() << plat::toUtf8(zelk::currentExceptionText());
    throw;
  }
  // The client refers to the host's trees, so it has to go before releaseAll(). Leaving it to the
  // member destructors would be too late, because they run after this body. A test that has
  // already reset the client is fine, as resetting a null pointer does nothing.
  ~ChannelsTest() override {
    client.reset();
    host.releaseAll();
  }

  void start() {
    // The new client is complete before the assignment would destroy an old one. Callers therefore
    // reset the client first; otherwise two clients would listen and register the same mode at
    // once. If the constructor throws, the assignment does not happen and the pointer stays null.
    client = std::make_unique<isolationclient::IsolationClientImpl>(isolationclient::ClientServices{
        *root, automationRoot, *mixer, *desk, selection, *status::findStatus(host), nullptr, &gui.graphicalUI()});
  }

  void fillMixerAndDesk() {
    // Makes a mixer channel and the desk strip of the same name, then returns the channel so that
    // the caller can add what belongs to its type: an equalizer for an input, a label for a bus.
    auto add = [&](const std::string& name, const std::string& type) -> mixer::Channel& {
      mixer::Channel& made = mixer->channels().add(name);
      made.getAttributes().add("Type", plat::widenBytes(type));
      made.getAttributes().add("Auto Mode", std::int32_t{0});
      // Zero width and empty references stand for an unattached channel; attachInputs() overwrites
      // them to make the pair.
      made.getAttributes().add("Width", std::int32_t{0});
      made.getAttributes().add("Last Attached Channel", zelk::ItemReference());
      made.getAttributes().add("Next Attached Channel", zelk::ItemReference());
      made.functions().add("Insert").parameters().add("On/Off");
      // The strip carries the channel's own name, so pressIso("3 Bus") works on the key that
      // belongs to mixer channel "3 Bus".
      virtualdesk::Strip& strip = desk->strips().add(name);
      strip.buttons().add("Iso").getAttributes().add("Value", std::int32_t{0});
      strip.leds().add("Iso").getAttributes().add("Value", std::int32_t{0});
      return made;
    };
    for (const std::string& name : kInputs)
      add(name, "Input").functions().add("Equalizer").parameters().add("LF Gain");
    // Buses count from 1 and end in " Bus". The suffix keeps bus "1 Bus" apart from input "1", and
    // channelSwitch() uses it to choose the group.
    for (int n = 1; n <= kBuses; ++n)
      add(std::to_string(n) + " Bus", "Bus").functions().add("Labels").parameters().add("Short User");
    // Two bays of different types, of which the second alone also has "ConfirmedAction".
    desk->bays().add("Dazedazo 1").getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
    desk->bays().add("Rovudivado 1").getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    desk->bays().find("Rovudivado 1").getAttributes().add("ConfirmedAction", std::wstring());
  }

  void fillAutomation() {
    // No setup callback is needed, so an empty one is passed; the groups and items are added
    // below.
    auto& snapshotTree = automationRoot.treesImpl().create("Snapshot", automationRoot.context(), [](auto&) {});
    auto& showTree = automationRoot.treesImpl().create("Show", automationRoot.context(), [](auto&) {});
    for (automation::AutomationTreeImpl* tree : {&snapshotTree, &showTree}) {
      // Gives the tree the attributes that the client writes and the tests read, such as
      // "SwitchPosition" and "Crossfade".
      tree->giveControls();
      for (const std::string& name : kInputs) {
        automation::AutomationItemImpl& input = item(*tree, "Input Channels", name);
        child(child(input, "Insert"), "On/Off");
        // Follows the configuration, where just the inputs of "Snapshot" have an "EQ" group.
        if (tree == &snapshotTree) child(child(input, "Equalizer"), "LF Gain");
      }
      // Both sides of the strip assignments sit under one item named "Item", in both trees.
      // stripLogic() walks the same path to read their switches.
      automation::AutomationItemImpl& logic = item(*tree, "StripLogic", "Item");
      child(logic, "INPUT FDR ASSN");
      child(logic, "OUTPUT FDR ASSN");
    }
    // A bus is spread over both trees: its channel item with insert and label is in "Snapshot",
    // while "Show" holds a "BusLabel" under "Audio Settings".
    for (int n = 1; n <= kBuses; ++n) {
      automation::AutomationItemImpl& bus = item(snapshotTree, "Busses", std::to_string(n) + " Bus");
      child(child(bus, "Insert"), "On/Off");
      child(child(bus, "Labels"), "Short User");
      child(item(showTree, "Audio Settings", std::to_string(n) + " Bus"), "BusLabel");
    }
    // These groups are switched as a whole, so they get controls and no items. automationGroup()
    // reads their "AutoMode".
    for (const char* group : {"Trigger Button", "Patch Settings", "Patch Settings Insert"})
      showTree.groupsImpl().group(group).giveControls();
    // Input 1's automated "Mute Group Assign".
    muteGroupAssign = &mixer->channels().find("1").getAttributes().add("Mute Group Assign", std::int32_t{0});
    // Refers to the mixer's attribute just added, not to a copy, so that the client can match the
    // two.
    auto automated = std::make_unique<RecordingAutomatedAttribute>(*muteGroupAssign);
    // The bare pointer is taken before the move below, which leaves the unique_ptr empty. From
    // then on the automation tree owns the object, and linked is valid as long as that tree keeps
    // it.
    linked = automated.get();
    snapshotTree.groups()
        .find("Input Channels")
        .items()
        .find("1")
        .automatedAttributes()
        .push_back(std::move(automated));
  }

  // ---------------------------------------------------------------- looking things up

  isolationclient::IsolationTreeHandlers& handlers(const std::string& tree) {
    // Picks by position, so any name other than "Snapshot" gives the second tree. What is returned
    // belongs to the client: a reference kept across client.reset() dangles.
    return *client->trees()[tree == "Snapshot" ? 0 : 1];
  }
  Channel& channelOf(const std::string& tree, const std::string& name) {
    // lookup() reports a missing channel with null, so the name is put into an exception here
    // instead of letting a test dereference null.
    Channel* found = handlers(tree).channels().lookup(name);
    if (found == nullptr) throw std::runtime_error("no channel " + name);
    return *found;
  }
  zelk::Attribute& isolation(const std::string& tree, const std::string& channel, const std::string& name) {
    return root->trees().find(tree).channels().find(channel).getAttributes().find(name);
  }
  zelk::Attribute& insertState(const std::string& channel) {
    // This is the state of the parameter group "INSERT" within a channel, one level finer than
    // isolation(), which reads the channel's own attributes.
    return root->trees()
        .find("Snapshot")
        .channels()
        .find(channel)
        .groups()
        .find("MISC")
        .parameterGroups()
        .find("INSERT")
        .getAttributes()
        .find("IsolationState");
  }
  zelk::Attribute& scope(const std::string& channel) {
    // The scope flags live in the tree's scopeChannels(), apart from the channels() that hold the
    // isolation. A flag of 1 means the channel is in the scope.
    return root->trees().find("Snapshot").scopeChannels().find(channel).getAttributes().find("Scope");
  }
  zelk::Attribute& misc(const std::string& parameterGroup, const std::string& name) {
    // Reaches the scope's own "Scope" and "AutoMode" for a strip assignment. The isolation request
    // for the same assignment is a root attribute with the same name, so the two are easy to mix
    // up.
    return root->trees()
        .find("Snapshot")
        .scopes()
        .find("Misc")
        .groups()
        .find("ASSIGN")
        .parameterGroups()
        .find(parameterGroup)
        .getAttributes()
        .find(name);
  }
  zelk::Attribute& rootAttribute(const std::string& name) { return root->getAttributes().find(name); }
  zelk::Attribute& global() { return rootAttribute("Global Isolation"); }
  zelk::Attribute& tree(const std::string& tree, const std::string& name) {
    return root->trees().find(tree).getAttributes().find(name);
  }
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    return status::findStatus(host)->categories().find(category).parameters().find(parameter).getAttributes().find(
        name);
  }
  zelk::Attribute& filterEdit() { return status("Snapshot", "Cue Global Controls", "Global Filter Edit"); }
  zelk::Attribute& filterLoad() { return status("Snapshot", "Cue Global Controls", "Global Filter Load"); }
  zelk::Attribute& loading() { return status("Show", "Current Show", "IsLoading"); }
  zelk::Attribute& buttonStateChanged() { return status("Show", "Current Show", "TielinesButtonStateChanged"); }
  zelk::Attribute& automationGroup(const std::string& tree, const std::string& group) {
    // The switch of a whole automation group, for example "Patch Settings" in "Show";
    // channelSwitch() reads that of a single channel.
    return automationRoot.trees().find(tree).groups().find(group).getAttributes().find("AutoMode");
  }
  zelk::Attribute& stripLogic(const std::string& tree, const std::string& side) {
    return automationRoot.trees()
        .find(tree)
        .groups()
        .find("StripLogic")
        .items()
        .find("Item")
        .items()
        .find(side)
        .getAttributes()
        .find("AutoMode");
  }
  zelk::Attribute& channelSwitch(const std::string& tree, const std::string& channel) {
    // The group follows from the name: "3 Bus" is looked up in "Busses", "1" in "Input Channels".
    const std::string group = channel.find("Bus") != std::string::npos ? "Busses" : "Input Channels";
    return automationRoot.trees().find(tree).groups().find(group).items().find(channel).getAttributes().find(
        "AutoMode");
  }
  zelk::Attribute& isolateAll() { return gui.screenAttribute(1, "Tielines", "IsolateAll Active"); }
  void pressIso(const std::string& strip) {
    // Press and release. One full stroke toggles the isolation: the first takes a channel's
    // "IsolationState" from 0 to 2, the next brings it back to 0.
    zelk::Attribute& key = desk->strips().find(strip).buttons().find("Iso").getAttributes().find("Value");
    set(key, 1);
    set(key, 0);
  }
  mixer::Channel& mixerChannel(const std::string& name) { return mixer->channels().find(name); }
  // Every channel's name.
  static std::vector<std::string> names() {
    std::vector<std::string> all = kInputs;
    for (int n = 1; n <= kBuses; ++n)
      all.push_back(std::to_string(n) + " Bus");
    return all;
  }
  // "1" attached to "2" (a stereo pair).
  void attachInputs() {
    // Sets the link in both directions, "1" pointing on to "2" and "2" back to "1". Callers do
    // this with no client running or restart it afterwards, so that the client starts on the
    // finished pair. Nothing in the fixture detaches again, so in a table the rows that attach
    // must come after those that need single channels.
    auto reference = [&](const std::string& name) {
      return static_cast<const zelk::GenericItem&>(mixerChannel(name)).getReference();
    };
    mixerChannel("1").getAttributes().find("Next Attached Channel").setValue(reference("2"));
    mixerChannel("2").getAttributes().find("Last Attached Channel").setValue(reference("1"));
    set(mixerChannel("1").getAttributes().find("Width"), 2);
  }
  std::int32_t eqParameterAutoMode(const std::string& channel) {
    // Reads the single parameter's "AutoMode", to see whether a copy goes down to the parameters
    // and does not stop at the channel's mode.
    return value(root->trees()
                     .find("Snapshot")
                     .channels()
                     .find(channel)
                     .groups()
                     .find("EQ")
                     .parameterGroups()
                     .find("EQ")
                     .parameters()
                     .find("LF Gain")
                     .getAttributes()
                     .find("AutoMode"));
  }

  zelktest::ScratchFolder folder{"isolationclient_channels"};
  zelktest::TestHost host;
  zelktest::XmlPlugin xml{L"Ta2"};
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  isolation::Isolation* root = nullptr;
  // Owned by the fixture and not by the host, so releaseAll() leaves it alone and a restarted
  // client finds the same trees again.
  automation::AutomationImpl automationRoot;
  zelktest::RecordingSelection selection;
  GangMode gang;
  zelktest::GraphicalUIDouble gui;
  zelk::Attribute* muteGroupAssign = nullptr;
  RecordingAutomatedAttribute* linked = nullptr;
  // Declared last and so destroyed first. This matters when the constructor's body throws: the
  // destructor above does not run then, and the member order alone takes the client down before
  // what it refers to.
  std::unique_ptr<isolationclient::IsolationClientImpl> client;
};

// ---------------------------------------------------------------- the client

TEST_F(ChannelsTest, EachTreeGetsItsHandlersAndOnlyTheFirstIsTheSelectionMode) {
  // An ASSERT because handlers() indexes this list without a check.
  ASSERT_EQ(client->trees().size(), 2u);
  EXPECT_EQ(handlers("Snapshot").treeName(), "Snapshot");
  // 2 inputs and 8 buses make 10 here, while "Show" has the 2 inputs alone.
  EXPECT_EQ(handlers("Snapshot").channels().size(), kInputs.size() + kBuses);
  EXPECT_EQ(handlers("Show").channels().size(), kInputs.size());
  EXPECT_FALSE(handlers("Snapshot").channels().sinkOnly());
  EXPECT_TRUE(handlers("Show").channels().sinkOnly());
  // Compares the whole journal, so a second registration by "Show" would fail here as well.
  EXPECT_EQ(selection.journal, (std::vector<std::string>{"register Isolation Selection"}));
  EXPECT_EQ(selection.mediator(L"Isolation Selection"), &handlers("Snapshot").channels());
  // Only input 1's "Mute Group Assign" has an automated attribute.
  EXPECT_EQ(handlers("Snapshot").channels().automationLinks(), 1u);
  EXPECT_EQ(handlers("Snapshot").tielines().isolateAll(), &isolateAll()) << "the control bay's page";
  // Both trees have a channel "1" but the desk has one Iso key for it. If "Show" handled the key
  // too, one press would be acted on twice.
  EXPECT_FALSE(channelOf("Show", "1").ownsIsoKey());

  // A stop withdraws the mode; a second start registers it again.
  client.reset();
  // Checks that the registration is withdrawn together with the client; the service outlives it
  // and would otherwise keep a pointer to a destroyed collection.
  EXPECT_EQ(selection.mediator(L"Isolation Selection"), nullptr);
  EXPECT_EQ(selection.journal.back(), "unregister Isolation Selection");
  set(rootAttribute("TIE LINES"), 1);
  // With a client running, this write would have turned "Global Isolation" to 1, as the tie line
  // reaction below shows. Staying at 0 proves that the listeners are gone.
  EXPECT_EQ(value(global()), 0) << "nobody listens after the stop";
  set(rootAttribute("TIE LINES"), 0);
  start();
  EXPECT_EQ(selection.mediator(L"Isolation Selection"), &handlers("Snapshot").channels());
}

TEST_F(ChannelsTest, AMissingItemFailsTheStartAndLeavesNoRegistrationBehind) {
  // The client goes first because it refers to the isolation tree that is about to be stopped.
  client.reset();
  // An isolation tree with a channel the automation tree lacks: the
  // isolation tree rebuilt over a mixer with one input more.
  mixer::Channel& extra = mixer->channels().add("3");
  // The new input gets its type so that the isolation tree takes it up as an input channel; no
  // automation item is made for it.
  extra.getAttributes().add("Type", std::wstring(L"Input"));
  zelk::Plugin* plugin = host.getPlugin(isolation::ZelkIsolation::pluginName);
  plugin->stop();
  ASSERT_TRUE(plugin->start(host));
  // The pointer from before the stop must not be used any more, and start() passes root on to the
  // client.
  root = isolation::findIsolation(host);
  // The constructor throws half way, so whatever it has registered by then must be undone as it
  // unwinds. The client pointer stays null, which the fixture's destructor accepts.
  EXPECT_THROW(start(), zelk::NotFoundException);
  EXPECT_EQ(selection.mediator(L"Isolation Selection"), nullptr);
}

// ---------------------------------------------------------------- the attribute reactions

// One row per reaction of a tree's collection, in the order they are tested.
struct Reaction {
  // Names the row in failure messages through SCOPED_TRACE.
  const char* name;
  // Runs on a freshly started client and may hold checks of its own for states in between. Both
  // functions take the fixture as ChannelsTest&, through which the derived test class could not
  // reach protected members, hence the fixture's public ones.
  std::function<void(ChannelsTest&)> act;
  std::function<void(ChannelsTest&)> expect;
};

TEST_F(ChannelsTest, TheCollectionsReactToTheirAttributes) {
  // The lambdas capture nothing and get the fixture as an argument, so the table does not depend
  // on the client, which is replaced for each row.
  const std::vector<Reaction> reactions{
      {"Global Isolation 1 reaches the strip assignments",
       [](ChannelsTest& t) {
         set(t.rootAttribute("OUTPUT FDR ASSN"), 1);
         // The request alone is not enough. It is kept in the root attribute and takes effect when
         // "Global Isolation" turns to 1 in the last step.
         EXPECT_EQ(value(t.stripLogic("Show", "OUTPUT FDR ASSN")), 0) << "isolation globally off";
         EXPECT_EQ(value(t.automationGroup("Show", "Trigger Button")), 0);
         set(t.global(), 1);
       },
       [](ChannelsTest& t) {
         EXPECT_EQ(value(t.stripLogic("Show", "OUTPUT FDR ASSN")), 1);
         EXPECT_EQ(value(t.automationGroup("Show", "Trigger Button")), 1);
         EXPECT_EQ(value(t.stripLogic("Show", "INPUT FDR ASSN")), 0);
       }},
      {"Use Scope 1: a channel out of the scope is left out of the recall",
       [](ChannelsTest& t) {
         set(t.global(), 1);
         set(t.scope("2"), 0);
         set(t.misc("INPUT FDR ASSN", "Scope"), 0);
         set(t.tree("Snapshot", "Use Scope"), 1);
       },
       [](ChannelsTest& t) {
         // A switch of 1 leaves the channel out of the recall. Nothing is isolated here: input 1
         // is in the scope and stays at 0, input 2 is out of it and goes to 1.
         EXPECT_EQ(value(t.channelSwitch("Snapshot", "1")), 0);
         EXPECT_EQ(value(t.channelSwitch("Snapshot", "2")), 1);
         EXPECT_EQ(value(t.stripLogic("Snapshot", "INPUT FDR ASSN")), 1) << "not isolated, but out of the scope";
         EXPECT_EQ(value(t.stripLogic("Snapshot", "OUTPUT FDR ASSN")), 0);
       }},
      {"Use Scope 0 goes back to the isolation",
       [](ChannelsTest& t) {
         set(t.global(), 1);
         set(t.scope("2"), 0);
         set(t.tree("Snapshot", "Use Scope"), 1);
         set(t.tree("Snapshot", "Use Scope"), 0);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.channelSwitch("Snapshot", "2")), 0); }},
      {"Use AutoMode from Scope 1 takes the scope's switches",
       [](ChannelsTest& t) {
         set(t.misc("OUTPUT FDR ASSN", "AutoMode"), 1);
         set(t.tree("Snapshot", "Use AutoMode from Scope"), 1);
       },
       [](ChannelsTest& t) {
         // The value comes from the scope's own "AutoMode"; the root's "OUTPUT FDR ASSN" stays 0
         // throughout this row.
         EXPECT_EQ(value(t.stripLogic("Snapshot", "OUTPUT FDR ASSN")), 1);
         EXPECT_EQ(value(t.stripLogic("Snapshot", "INPUT FDR ASSN")), 0);
       }},
      {"Global Filter Edit 1 activates the selection mode and the channels' global edit",
       [](ChannelsTest& t) { set(t.filterEdit(), 1); },
       [](ChannelsTest& t) {
         // The one write has two effects: the service activates the mode, and the channels, inputs
         // and buses alike, change to the global edit state.
         EXPECT_EQ(t.selection.active, L"Isolation Selection");
         EXPECT_EQ(std::string(t.channelOf("Snapshot", "1").state().stateName()), "ChannelStateGlobalEdit");
         EXPECT_EQ(std::string(t.channelOf("Snapshot", "3 Bus").state().stateName()), "ChannelStateGlobalEdit");
       }},
      {"Global Filter Edit 0 leaves them",
       [](ChannelsTest& t) {
         set(t.filterEdit(), 1);
         set(t.filterEdit(), 0);
       },
       [](ChannelsTest& t) {
         // Leaving has to undo both effects, the active mode and the channels' state.
         EXPECT_EQ(t.selection.journal.back(), "deactivate Isolation Selection");
         EXPECT_TRUE(t.selection.active.empty());
         EXPECT_EQ(std::string(t.channelOf("Snapshot", "1").state().stateName()), "ChannelStateOff1");
       }},
      {"IsLoading 1 with the global filter's load and no show copy resets every item",
       [](ChannelsTest& t) {
         // Isolation is globally off in this row, so the key also switches it on. The filter's
         // load is then written before "IsLoading", since the reaction to "IsLoading" looks at it
         // at that moment.
         t.pressIso("1");
         set(t.rootAttribute("INPUT FDR ASSN"), 1);
         set(t.filterLoad(), 1);
         set(t.loading(), 1);
       },
       [](ChannelsTest& t) {
         EXPECT_EQ(value(t.isolation("Snapshot", "1", "IsolationState")), 0);
         EXPECT_EQ(value(t.channelSwitch("Snapshot", "1")), 0);
         EXPECT_EQ(value(t.rootAttribute("INPUT FDR ASSN")), 0);
       }},
      {"IsLoading 1 without the global filter's load keeps the isolation",
       [](ChannelsTest& t) {
         // Differs from the row above in one write, the missing filter load, and the state stays
         // at 2.
         t.pressIso("1");
         set(t.loading(), 1);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.isolation("Snapshot", "1", "IsolationState")), 2); }},
      {"IsLoading 1 while a show is copied keeps the isolation",
       [](ChannelsTest& t) {
         t.pressIso("1");
         // A show's name in this value marks a running copy. It overrides the filter load, which
         // is set here just as in the resetting row.
         t.status("Show", "Copy Show", "Value").setValue(std::wstring(L"Other Show"));
         set(t.filterLoad(), 1);
         set(t.loading(), 1);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.isolation("Snapshot", "1", "IsolationState")), 2); }},
      {"SwitchPosition and Crossfade go to the automation tree of the name",
       [](ChannelsTest& t) {
         set(t.tree("Show", "SwitchPosition"), 2);
         set(t.tree("Snapshot", "Crossfade"), 1500);
       },
       [](ChannelsTest& t) {
         // Each attribute is written in one tree alone. The zeros in the other tree show that a
         // value is not spread to both.
         zelk::Attributes& show = t.automationRoot.trees().find("Show").getAttributes();
         zelk::Attributes& snapshot = t.automationRoot.trees().find("Snapshot").getAttributes();
         EXPECT_EQ(value(show.find("SwitchPosition")), 2);
         EXPECT_EQ(value(snapshot.find("SwitchPosition")), 0);
         EXPECT_EQ(value(snapshot.find("Crossfade")), 1500);
         EXPECT_EQ(value(show.find("Crossfade")), 0);
       }},
      {"TIE LINES 1 with isolation globally off clears the earlier isolation first",
       [](ChannelsTest& t) {
         set(t.global(), 1);
         // Makes the earlier isolation that the tie lines have to clear. It is done with isolation
         // on, which is then switched off again.
         t.pressIso("3 Bus");
         set(t.global(), 0);
         set(t.buttonStateChanged(), 1);
         set(t.rootAttribute("TIE LINES"), 1);
       },
       [](ChannelsTest& t) {
         // Turning the tie lines on switches isolation on, wipes what was isolated before and
         // still keeps its own request, so "Patch Settings" ends at 1. If the clearing came last,
         // it would take the new request with it.
         EXPECT_EQ(value(t.global()), 1);
         EXPECT_EQ(value(t.buttonStateChanged()), 0);
         EXPECT_EQ(value(t.isolation("Snapshot", "3 Bus", "IsolationState")), 0);
         EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings")), 1);
       }},
      {"TIE LINES 1 with isolation globally on resets nothing",
       [](ChannelsTest& t) {
         set(t.global(), 1);
         t.pressIso("3 Bus");
         set(t.rootAttribute("TIE LINES"), 1);
       },
       [](ChannelsTest& t) {
         // With isolation already on, the tie lines join what is there: bus 3 keeps its state of
         // 2.
         EXPECT_EQ(value(t.isolation("Snapshot", "3 Bus", "IsolationState")), 2);
         EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings")), 1);
       }},
      {"Global Filter Load 1 forces the inserts' patch switch to 0",
       [](ChannelsTest& t) {
         set(t.insertState("2 Bus"), 2);
         set(t.filterLoad(), 1);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings Insert")), 0); }},
      {"Global Filter Load 0 follows the inserts' isolation",
       [](ChannelsTest& t) {
         set(t.filterLoad(), 1);
         set(t.insertState("2 Bus"), 2);
         set(t.filterLoad(), 0);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings Insert")), 1); }},
      {"an insert's isolation switches the inserts' patching, on and off",
       [](ChannelsTest& t) {
         set(t.insertState("1"), 1);
         // One insert is enough to hold the shared switch at 1, and states 1 and 2 both count. It
         // drops to 0 when the last isolated insert is released.
         EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings Insert")), 1);
         set(t.insertState("2"), 2);
         set(t.insertState("1"), 0);
         EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings Insert")), 1) << "input 2's still is";
         set(t.insertState("2"), 0);
       },
       [](ChannelsTest& t) { EXPECT_EQ(value(t.automationGroup("Show", "Patch Settings Insert")), 0); }},
  };
  for (const Reaction& reaction : reactions) {
    SCOPED_TRACE(reaction.name);
    // Every row on a client of its own, nothing isolated, isolation
    // globally off, every channel in the scope.
    for (const auto& handled : client->trees()) {
      // "Show" has no buses, so lookup() gives null for their names and they are passed over.
      for (const std::string& name : names())
        if (Channel* each = handled->channels().lookup(name)) each->reset();
    }
    // Stopped before the attributes below are put back; with a client listening, these writes
    // would set off the very reactions under test.
    client.reset();
    set(global(), 0);
    // A row that writes another attribute to a value other than its default must add it to this
    // list, or later rows start from what it left behind.
    for (zelk::Attribute* back :
         {&filterLoad(), &filterEdit(), &loading(), &buttonStateChanged(), &rootAttribute("TIE LINES"),
          &rootAttribute("INPUT FDR ASSN"), &rootAttribute("OUTPUT FDR ASSN"), &tree("Snapshot", "Use Scope"),
          &tree("Snapshot", "Use AutoMode from Scope"), &misc("INPUT FDR ASSN", "AutoMode"),
          &misc("OUTPUT FDR ASSN", "AutoMode")})
      set(*back, 0);
    for (zelk::Attribute* in : {&misc("INPUT FDR ASSN", "Scope"), &misc("OUTPUT FDR ASSN", "Scope")})
      set(*in, 1);
    for (const std::string& name : names())
      set(scope(name), 1);
    status("Show", "Copy Show", "Value").setValue(std::wstring());
    // Cleared after the client is gone, because stopping it adds an "unregister" entry to the
    // journal.
    selection.journal.clear();
    selection.active.clear();
    start();
    reaction.act(*this);
    reaction.expect(*this);
  }
}

// ---------------------------------------------------------------- requestIsolation

TEST_F(ChannelsTest, AnIsoKeyWithIsolationGloballyOffClearsTheTreeFirst) {
  set(global(), 1);
  // Two earlier isolations of different kinds, a channel and a strip assignment, so that the
  // clearing is seen to cover both.
  pressIso("3 Bus");
  set(rootAttribute("INPUT FDR ASSN"), 1);
  // Without this precondition, the later check for 0 would pass on a bus that had not been
  // isolated at all.
  ASSERT_EQ(value(isolation("Snapshot", "3 Bus", "IsolationState")), 2);
  set(global(), 0);
  set(buttonStateChanged(), 1);

  // One press does three things in order: it clears the tree, switches isolation on and isolates
  // input 1. Clearing after the isolation would wipe the channel just pressed.
  pressIso("1");
  EXPECT_EQ(value(global()), 1);
  EXPECT_EQ(value(buttonStateChanged()), 0);
  EXPECT_EQ(value(isolation("Snapshot", "3 Bus", "IsolationState")), 0) << "the earlier isolation is gone";
  EXPECT_EQ(value(channelSwitch("Snapshot", "3 Bus")), 0);
  EXPECT_EQ(value(rootAttribute("INPUT FDR ASSN")), 0);
  EXPECT_EQ(value(isolation("Snapshot", "1", "IsolationState")), 2);
  EXPECT_EQ(value(channelSwitch("Snapshot", "1")), 1);
  EXPECT_EQ(value(channelSwitch("Show", "1")), 1) << "the Show tree heard the global switch too";

  // With isolation on, another key clears nothing.
  pressIso("3 Bus");
  // Now that isolation is on, a press adds to what is there, so both channels are at 2 afterwards.
  EXPECT_EQ(value(isolation("Snapshot", "1", "IsolationState")), 2);
  EXPECT_EQ(value(isolation("Snapshot", "3 Bus", "IsolationState")), 2);
}

// ---------------------------------------------------------------- the selection mode

TEST_F(ChannelsTest, TheSelectionModeIsolatesWhatItSelects) {
  set(global(), 1);
  // The same collection that holds the channels is the selection mode, so the test can call the
  // service's interface on it directly.
  Channels& mode = handlers("Snapshot").channels();
  set(filterEdit(), 1);
  ASSERT_EQ(selection.active, L"Isolation Selection");

  EXPECT_TRUE(mode.select(mixerChannel("1")));
  EXPECT_TRUE(mode.select(mixerChannel("4 Bus")));
  EXPECT_EQ(value(channelSwitch("Snapshot", "1")), 1);
  EXPECT_EQ(value(channelSwitch("Snapshot", "4 Bus")), 1);
  // The selection comes from the isolation itself: what select() isolated is listed, and
  // deselect() takes it out again.
  EXPECT_EQ(mode.selectedItems(), (selection::SelectedChannels{&mixerChannel("1"), &mixerChannel("4 Bus")}));
  EXPECT_EQ(value(isolation("Snapshot", "1", "IsolationState")), 2);

  EXPECT_TRUE(mode.deselect(mixerChannel("1")));
  EXPECT_EQ(value(channelSwitch("Snapshot", "1")), 0);
  EXPECT_EQ(mode.selectedItems(), (selection::SelectedChannels{&mixerChannel("4 Bus")}));

  // In the mixer, but added after the isolation tree was built. Both calls have to answer false
  // for it and not fail.
  mixer::Channel& foreign = mixer->channels().add("not isolated");
  EXPECT_FALSE(mode.select(foreign)) << "a channel the tree does not have";
  EXPECT_FALSE(mode.deselect(foreign));

  mode.select(mixerChannel("2"));
  // The argument does not limit the clearing: input 1 is not selected at this point, and input 2
  // and bus 4 are released all the same.
  mode.clear(&mixerChannel("1"));
  EXPECT_TRUE(mode.selectedItems().empty());
  EXPECT_EQ(value(channelSwitch("Snapshot", "2")), 0);
  EXPECT_EQ(value(channelSwitch("Snapshot", "4 Bus")), 0);

  for (std::int32_t key : {1, 2, 0, -1})
    EXPECT_TRUE(mode.acceptsKeyState(key)) << key;
  EXPECT_TRUE(mode.allowRange(mixerChannel("1"), mixerChannel("2")));

  // The "Show" tree follows as the mode's sink.
  selection::SelectionEventSink& follower = handlers("Show").channels();
  follower.selected(mixerChannel("2"));
  EXPECT_EQ(value(channelSwitch("Show", "2")), 1);
  follower.deselected(mixerChannel("2"));
  EXPECT_EQ(value(channelSwitch("Show", "2")), 0);
}

// ---------------------------------------------------------------- linked channels

TEST_F(ChannelsTest, IsolationIsCopiedToGangedAndAttachedChannels) {
  // The channel in pressed gets the key stroke. Those in follow must take over its isolation, and
  // those in stay must keep mode 0.
  struct Case {
    const char* name;
    bool gangActive;
    bool attached;
    std::vector<std::string> ganged;
    std::string pressed;
    std::vector<std::string> follow;
    std::vector<std::string> stay;
  };
  // In the first row bus 2 is pressed in a gang of 1, 2 and 5, so 1 and 5 follow while bus 3 and
  // both inputs stay. In the last row the partner and the gang are followed together. The attached
  // rows stand last because the attachment remains.
  const std::vector<Case> cases{
      {"gang", true, false, {"1 Bus", "2 Bus", "5 Bus"}, "2 Bus", {"1 Bus", "5 Bus"}, {"3 Bus", "1", "2"}},
      {"gang not the active mode", false, false, {"1 Bus", "2 Bus"}, "2 Bus", {}, {"1 Bus"}},
      {"pressed channel not in the gang", true, false, {"1 Bus", "2 Bus"}, "3 Bus", {}, {"1 Bus", "2 Bus"}},
      {"attached pair", false, true, {}, "2", {"1"}, {"1 Bus"}},
      {"attached pair and gang", true, true, {"2", "7 Bus"}, "2", {"1", "7 Bus"}, {"1 Bus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gang, active mode and attachment are changed without a client, and the new one finds them
    // ready.
    client.reset();
    set(global(), 1);
    gang.ganged.clear();
    for (const std::string& name : c.ganged)
      gang.ganged.insert(&mixerChannel(name));
    // The gang's set is filled in either case; it counts only while "Gang" is the active mode,
    // which the second row checks.
    selection.active = c.gangActive ? L"Gang" : L"";
    if (c.attached) attachInputs();
    start();
    pressIso(c.pressed);
    ASSERT_EQ(value(isolation("Snapshot", c.pressed, "IsolationMode")), 2);
    for (const std::string& name : c.follow) {
      // Checks the copied mode and the automation switch it leads to, since a copy that stopped at
      // the attribute would not affect a recall.
      EXPECT_EQ(value(isolation("Snapshot", name, "IsolationMode")), 2) << name;
      EXPECT_EQ(value(channelSwitch("Snapshot", name)), 1) << name;
    }
    for (const std::string& name : c.stay)
      EXPECT_EQ(value(isolation("Snapshot", name, "IsolationMode")), 0) << name;
    // Released again: the linked channels follow back.
    pressIso(c.pressed);
    // The second stroke also leaves the pressed and following channels released for the next row,
    // as nothing else resets them here.
    for (const std::string& name : c.follow)
      EXPECT_EQ(value(isolation("Snapshot", name, "IsolationMode")), 0) << name;
  }
}

TEST_F(ChannelsTest, ACopyTakesEveryParameterOfTheSource) {
  set(global(), 1);
  // The fixture's client is already running, so it is replaced to start on the attached pair.
  attachInputs();
  client.reset();
  start();
  // Input 1's EQ isolated selectively: its partner's parameters follow.
  ASSERT_EQ(eqParameterAutoMode("2"), 0);
  // Called on the channel itself, not through the Iso key, which would give mode 2 and not the
  // selective one.
  channelOf("Snapshot", "1").isolate(isolationclient::kSelective);
  const std::int32_t isolated = eqParameterAutoMode("1");
  // The exact value is left open, but it must not be 0: two untouched parameters would be equal as
  // well, and the comparison below would prove nothing.
  ASSERT_NE(isolated, 0);
  EXPECT_EQ(eqParameterAutoMode("2"), isolated);
  // A reset has to be copied like an isolation, or the partner would stay isolated on its own.
  channelOf("Snapshot", "1").reset();
  ASSERT_EQ(eqParameterAutoMode("1"), 0);
  EXPECT_EQ(eqParameterAutoMode("2"), 0);
}

TEST_F(ChannelsTest, AnAttachmentChainThatLoopsIsFollowedAsFarAsTheMixerHasChannelsAndTracedOnce) {
  set(global(), 1);
  attachInputs();
  auto reference = [&](const std::string& name) {
    return static_cast<const zelk::GenericItem&>(mixerChannel(name)).getReference();
  };
  // Closes the ring: from "1" the next channel is "2", and from "2" it is "1" again. A walk that
  // waits for an empty reference would not end, so it needs the mixer's channel count as its
  // bound.
  mixerChannel("2").getAttributes().find("Next Attached Channel").setValue(reference("1"));
  mixerChannel("1").getAttributes().find("Last Attached Channel").setValue(reference("2"));
  client.reset();
  start();
  // Begins after the start, so only traces written from here on are counted.
  plat::DebugOutputCapture trace;
  // Counts the occurrences in the text captured so far, moving one character past each match to
  // find the next.
  const auto traces = [&] {
    const std::wstring text = trace.text();
    std::size_t n = 0;
    for (std::size_t at = text.find(L"attachment chain of channel"); at != std::wstring::npos;
         at = text.find(L"attachment chain of channel", at + 1))
      ++n;
    return n;
  };
  pressIso("1");
  EXPECT_EQ(value(isolation("Snapshot", "2", "IsolationMode")), 2) << "its partner still follows";
  // The number is recorded and not fixed at one, because each of the two trees may write its own
  // trace.
  const std::size_t first = traces();
  EXPECT_GE(first, 1u) << plat::toUtf8(trace.text());
  // Two more strokes walk the ring again, and the count must stay where it was.
  pressIso("1");
  pressIso("1");
  EXPECT_EQ(traces(), first) << "once per tree: " << plat::toUtf8(trace.text());
}

TEST_F(ChannelsTest, AScopeIsCopiedToTheStereoBusOrTheAttachedChannels) {
  // The scope of one channel is taken away, and follow lists who must lose theirs with it, inputs
  // first and then buses by number.
  struct Case {
    const char* name;
    std::int32_t expanded;
    bool attached;
    std::string changed;
    std::vector<std::string> follow;
  };
  // In the expanded mode the partner lies half the bus count further on: 2 + 4 = 6 and 4 + 4 = 8.
  // Bus 6 would need bus 10, which does not exist, so the pairing goes one way. Inputs follow
  // their attachment in both modes.
  const std::vector<Case> cases{
      {"2 Bus pairs with 6 Bus of eight", 1, false, "2 Bus", {"6 Bus"}},
      {"4 Bus pairs with 8 Bus", 1, false, "4 Bus", {"8 Bus"}},
      {"6 Bus pairs with nobody", 1, false, "6 Bus", {}},
      {"no pairing outside the expanded mode", 0, false, "2 Bus", {}},
      {"an attached input", 0, true, "1", {"2"}},
      {"the expanded mode pairs no input", 1, true, "2", {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No client may listen while the scopes go back to 1, or it would copy these writes as well.
    client.reset();
    set(status("System Information", "Core", "Expanded Stereo Busses Mode"), c.expanded);
    for (const std::string& name : kInputs)
      set(scope(name), 1);
    for (int n = 1; n <= kBuses; ++n)
      set(scope(std::to_string(n) + " Bus"), 1);
    if (c.attached) attachInputs();
    start();
    set(scope(c.changed), 0);
    // Collects from the whole mixer and not just from the expected names, so a channel that
    // follows without reason fails the case too. The order of collection has to match that of
    // follow.
    std::vector<std::string> followed;
    for (const std::string& name : kInputs)
      if (name != c.changed && value(scope(name)) == 0) followed.push_back(name);
    for (int n = 1; n <= kBuses; ++n) {
      const std::string name = std::to_string(n) + " Bus";
      if (name != c.changed && value(scope(name)) == 0) followed.push_back(name);
    }
    EXPECT_EQ(followed, c.follow);
  }
}

// ---------------------------------------------------------------- strip assignments, tie lines, links

TEST_F(ChannelsTest, TheStripAssignmentsFollowTheirIsolationAndTheScope) {
  // Belongs to the running client, so the reference holds for this test, which does not restart
  // it.
  isolationclient::StripAssign& strips = handlers("Snapshot").stripAssign();
  set(rootAttribute("INPUT FDR ASSN"), 1);
  // Being isolated takes both the request and "Global Isolation"; switching the latter on below is
  // enough, without a second write of the request.
  EXPECT_FALSE(strips.isIsolated()) << "isolation globally off";
  EXPECT_EQ(value(stripLogic("Show", "INPUT FDR ASSN")), 0);
  set(global(), 1);
  EXPECT_TRUE(strips.isIsolated());
  // The request is a root attribute, so the handlers of both trees hear it and switch their own
  // automation tree.
  for (const char* tree : {"Show", "Snapshot"})
    EXPECT_EQ(value(stripLogic(tree, "INPUT FDR ASSN")), 1) << tree;
  EXPECT_EQ(value(automationGroup("Show", "Trigger Button")), 0) << "the trigger follows the output side";
  EXPECT_FALSE(strips.hasSelectiveIsolation());

  strips.reset();
  // The reset goes through the root attribute, which is what brings the switch in "Show" back
  // although it was called on the handler of "Snapshot".
  EXPECT_EQ(value(rootAttribute("INPUT FDR ASSN")), 0);
  EXPECT_EQ(value(stripLogic("Show", "INPUT FDR ASSN")), 0);
  EXPECT_FALSE(strips.isIsolated());

  set(misc("OUTPUT FDR ASSN", "Scope"), 0);
  // Applies the scope directly, without writing "Use Scope". With the output side out of the
  // scope, its switch in "Snapshot" becomes 1 although nothing is isolated.
  strips.applyScope(true);
  EXPECT_EQ(value(stripLogic("Snapshot", "OUTPUT FDR ASSN")), 1) << "out of the scope";
  EXPECT_EQ(value(stripLogic("Show", "OUTPUT FDR ASSN")), 0) << "the show's switch is not the scope's";
}

TEST_F(ChannelsTest, TheTieLinesFollowThePageAndParkItWhileIsolationIsOff) {
  set(global(), 1);
  set(isolateAll(), 1);  // as the page writes it
  // The page's button drives the root attribute, and that drives the patch group in "Show".
  EXPECT_EQ(value(rootAttribute("TIE LINES")), 1);
  EXPECT_EQ(value(automationGroup("Show", "Patch Settings")), 1);
  EXPECT_TRUE(handlers("Show").tielines().isIsolated());

  set(global(), 0);
  // The request is remembered in this flag while the page shows 0 and the patch group is released.
  // Without it, switching isolation on again could not tell that the tie lines had been isolated.
  EXPECT_EQ(value(buttonStateChanged()), 1) << "parked";
  EXPECT_EQ(value(isolateAll()), 0);
  EXPECT_EQ(value(automationGroup("Show", "Patch Settings")), 0);
  set(global(), 1);
  // Restoring uses the flag up, so it is back at 0 together with the page at 1.
  EXPECT_EQ(value(buttonStateChanged()), 0);
  EXPECT_EQ(value(isolateAll()), 1) << "restored";
  EXPECT_EQ(value(automationGroup("Show", "Patch Settings")), 1);

  set(rootAttribute("TIE LINES"), 0);
  // The link works in both directions: a write to the root attribute reaches the page as well.
  EXPECT_EQ(value(isolateAll()), 0);
  EXPECT_EQ(value(automationGroup("Show", "Patch Settings")), 0);

  // A reset while isolation is off marks the page's state as changed.
  set(global(), 0);
  set(buttonStateChanged(), 0);
  // The flag was put back to 0 just before, so the 1 expected next can come from this reset alone.
  handlers("Snapshot").tielines().reset();
  EXPECT_EQ(value(buttonStateChanged()), 1);
  set(global(), 1);
  set(buttonStateChanged(), 0);
  handlers("Snapshot").tielines().reset();
  EXPECT_EQ(value(buttonStateChanged()), 0) << "isolation on: no change";
}

TEST_F(ChannelsTest, AChannelAttributesAutoModeIsItsAutomatedAttributesIsolationState) {
  // The attribute belongs to the isolation tree and not to the client, so the reference can still
  // be written after the client is gone.
  zelk::Attribute& mode = root->trees()
                              .find("Snapshot")
                              .channels()
                              .find("1")
                              .channelAttributes()
                              .find("Mute Group Assign")
                              .getAttributes()
                              .find("AutoMode");
  set(mode, 1);
  set(mode, 0);
  set(mode, 2);
  // The writes 1, 0 and 2 arrive as 1, 0 and 0: mode 1 alone counts as isolated, and mode 2 is
  // passed on as state 0.
  EXPECT_EQ(linked->states, (std::vector<std::int32_t>{1, 0, 0}));
  // "VCA Assign" is not automated: nothing to link, nothing to fail.
  set(root->trees()
          .find("Snapshot")
          .channels()
          .find("1")
          .channelAttributes()
          .find("VCA Assign")
          .getAttributes()
          .find("AutoMode"),
      1);
  client.reset();
  set(mode, 1);
  // The write after the stop must not add a fourth entry. The recording object lives on in the
  // automation tree, so a link left behind would show here.
  EXPECT_EQ(linked->states.size(), 3u) << "unlinked at the stop";
}

}  // namespace isolationclient_channels_test
