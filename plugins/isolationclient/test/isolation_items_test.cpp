// The isolation below the channels and beside them (groups, parameter groups,
// parameters, related effects, effects) on small isolation trees that the
// real "Isolation" builds from a configuration of the test's own over a
// mixer and a virtual desk the test fills, writing to an automation tree of
// the automation plug-in's own classes. A recording owner stands for the
// channel: it journals what reaches it.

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
#include "isolationclient/ChannelItems.h"
#include "isolationclient/Effects.h"
#include "isolationclient/IsolationEvents.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace {

using isolationclient::AutoModeBits;
using isolationclient::ChannelParts;
using isolationclient::Effect;
using isolationclient::Effects;
using isolationclient::Groups;
using isolationclient::IsolationItem;
using isolationclient::kIsoKey;
using isolationclient::kSelective;
using isolationclient_test::child;
using isolationclient_test::item;
using isolationclient_test::startOn;

// ---------------------------------------------------------------- the configuration

std::string parameter(const std::string& name, const std::string& more = "") {
  // The text in more is pasted in unescaped after the name, so a caller passes complete child
  // elements of Parameter. With nothing given, the parameter carries its name alone.
  return "<Parameter><Name>" + name + "</Name>" + more + "</Parameter>";
}
std::string parameterGroup(const std::string& name, const std::string& parameters, const std::string& key = "") {
  // With no key the FunctionAttribute element is left out altogether, not written empty. COMP, LIM
  // and the VCA's FADER pass one, and it names the attribute of the mixer function that later
  // toggles the group.
  return "<ParameterGroup><Parameters>" + parameters + "</Parameters><Name>" + name + "</Name>" +
         (key.empty() ? "" : "<FunctionAttribute>" + key + "</FunctionAttribute>") + "</ParameterGroup>";
}
// Without an item name the function's own name serves as its automation item: "Equalizer" is found
// under "Equalizer", while "Compressor/Limiter" is given "Dynamics". The automation tree built in
// the fixture has to use the same names.
std::string function(const std::string& name, const std::string& groups, const std::string& item = "") {
  return "<Function><ParameterGroups>" + groups + "</ParameterGroups><Name>" + name + "</Name>" +
         (item.empty() ? "" : "<AutomationItemName>" + item + "</AutomationItemName>") + "</Function>";
}
std::string group(const std::string& name, const std::string& functions, const std::string& button = "") {
  return "<Group><Functions>" + functions + "</Functions><Name>" + name + "</Name>" +
         (button.empty() ? "" : "<Button><Name>" + button + "</Name></Button>") + "</Group>";
}

// An input: "EQ" and "Dynamics" with their keys and a scope group each;
// "Input" (a parameter with a valid attribute) and "MISC" (a parameter with
// a key and a linked mixer attribute) without; its related effect
// "EffectToDisplay". A VCA whose fader group its "Isolate Fader" keys. The
// graphic EQs with their isolate key.
std::string configuration() {
  // Two parameters in one parameter group, so the tests can isolate half of it. One of them alone
  // makes the EQ report nothing upward, both make it fully isolated.
  const std::string eq = function("Equalizer", parameterGroup("EQ", parameter("On/Off") + parameter("LF Gain")));
  // Two parameter groups under one function, each with its own function attribute, so "Dynamics"
  // can become partly isolated: COMP isolated and LIM not gives the group an "IsolationState" of
  // 1.
  const std::string dynamics = function("Compressor/Limiter",
                                        parameterGroup("COMP", parameter("Compressor On/Off"), "Isolate Compressor") +
                                            parameterGroup("LIM", parameter("Limiter On/Off"), "Isolate Limiter"),
                                        "Dynamics");
  // The order counts: the tests take groups by index, so 0 is "EQ", 1 "Dynamics", 2 "Input" and 3
  // "MISC". The related effect comes on top as a fifth child of the channel.
  const std::string input =
      group("EQ", eq, "EqualizerIsolationSelection") + group("Dynamics", dynamics, "DynamicsIsolationSelection") +
      group("Input", function("Input", parameterGroup("FORMAT", parameter("Format",
                                                                          "<ValidAttributeName>Valid"
                                                                          "</ValidAttributeName>")) +
                                           parameterGroup("GAIN", parameter("Gain")))) +
      group("MISC", function("Fader", parameterGroup("FADER", parameter("Level",
                                                                        "<ParameterAttribute>Isolate"
                                                                        "</ParameterAttribute><LinkMixer"
                                                                        "Attribute>AutoMode</LinkMixer"
                                                                        "Attribute>"))));
  const std::string vca = group(
      "VCA", function("Fader", parameterGroup("FADER", parameter("Level", "<AutomationItemName></AutomationItemName>"),
                                              "Isolate Fader")));
  const std::string channels = "<Channel><Groups>" + input +
                               "</Groups><Type>Input</Type><AutomationGroup>Input Channels</AutomationGroup>"
                               "<RelatedEffectAttributes>EffectToDisplay</RelatedEffectAttributes></Channel>"
                               "<Channel><Groups>" +
                               vca +
                               "</Groups><Type>VCA</Type><AutomationGroup>VCA Channels</AutomationGroup></Channel>";
  // Scope groups carry the same names as the channel's groups and hold no parameters. "Input" and
  // "MISC" are left out on purpose of the table below: a group that finds no scope group of its
  // name takes no scope command.
  const std::string scopes =
      "<Scope><Groups>" + group("EQ", function("Equalizer", parameterGroup("EQ", ""))) +
      group("Dynamics", function("Compressor/Limiter", parameterGroup("COMP", "") + parameterGroup("LIM", ""))) +
      "</Groups><Type>Input</Type><Name>Input</Name></Scope>"
      "<Scope><Groups>" +
      group("VCA", function("Fader", parameterGroup("FADER", ""))) +
      "</Groups><Type>VCA</Type><Name>VCA</Name></Scope>";
  // An effect entry is matched by type, not by name, so this single entry gives the tree both "GEQ
  // 1" and "GEQ 2", which the fixture adds to the mixer with that "Type".
  const std::string effects =
      "<Effect><Type>Graphic EQ</Type><AutomationGroup>Graphic EQ</AutomationGroup>"
      "<Button><Name>GEQIsolateSelection</Name></Button></Effect>";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Isolation><Trees><Tree><Channels>" + channels +
         "</Channels><Scopes>" + scopes + "</Scopes><Effects>" + effects +
         "</Effects><Name>Snapshot</Name></Tree></Trees></Isolation>\n";
}

// ---------------------------------------------------------------- the recording owner

// Stands for the channel: journals each report ("fully", "partly", "not",
// with "!" when it may not spread) and each request.
struct RecordingOwner final : isolationclient::IsolationEvent {
  void requestIsolation() override { journal.push_back("request"); }
  void toggleIsolation() override { journal.push_back("toggle"); }
  void notIsolated(IsolationItem& source, bool notify) override { note("not", source, notify); }
  void partlyIsolated(IsolationItem& source, bool notify) override { note("partly", source, notify); }
  void fullyIsolated(IsolationItem& source, bool notify) override { note("fully", source, notify); }
  // The journal entry is made before the hook runs, so "convert" stands ahead of whatever reports
  // the hook's own commands set off. The hook is optional, and calling an empty std::function
  // would throw, hence the check.
  void convertToSelective() override {
    journal.push_back("convert");
    if (onConvert) onConvert();
  }
  // Reports fill both lists, but requests, toggles and conversions go into the journal alone, so
  // the two are not index for index. After a request and one "fully", the journal has two entries
  // and sources has one; compare the backs, not equal positions.
  void note(const std::string& what, IsolationItem& source, bool notify) {
    journal.push_back(what + (notify ? "" : "!"));
    sources.push_back(&source);
  }
  // An empty journal reads as "", which is how the tables express that a step reported nothing
  // upward. Only the latest entry is seen, so a step that makes several reports is judged by its
  // final one.
  std::string last() const { return journal.empty() ? "" : journal.back(); }
  // onConvert stays set, so a test can install its reaction once and clear the journal between
  // steps.
  void clear() {
    journal.clear();
    sources.clear();
  }

  std::vector<std::string> journal;
  std::vector<IsolationItem*> sources;
  std::function<void()> onConvert;
};

// The same as a parameter's owner, with the valid forms.
struct RecordingValidOwner final : isolationclient::ValidIsolationEvent {
  // The plain reports and the valid ones write different words, "fully" against "fully valid", so
  // a comparison also shows which of the two forms was called.
  void requestIsolation() override { journal.push_back("request"); }
  void toggleIsolation() override { journal.push_back("toggle"); }
  void notIsolated(IsolationItem&, bool) override { journal.push_back("not"); }
  void partlyIsolated(IsolationItem&, bool) override { journal.push_back("partly"); }
  void fullyIsolated(IsolationItem&, bool) override { journal.push_back("fully"); }
  void convertToSelective() override { journal.push_back("convert"); }
  void fullyIsolatedValid(IsolationItem&, bool valid, bool notify) override {
    journal.push_back(std::string("fully ") + (valid ? "valid" : "invalid") + (notify ? "" : "!"));
  }
  void notIsolatedValid(IsolationItem&, bool valid, bool notify) override {
    journal.push_back(std::string("not ") + (valid ? "valid" : "invalid") + (notify ? "" : "!"));
  }
  void validityRestored(IsolationItem&) override { journal.push_back("restored"); }
  void becameInvalid(IsolationItem&) override { journal.push_back("invalid"); }
  std::vector<std::string> journal;
};

// Reads a 32-bit value through the attribute itself. The form below looks the attribute up by name
// first, for the many checks that start from an item.
std::int32_t value(const zelk::Attribute& attribute) { return attribute.getValueAsLong(); }
std::int32_t value(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}
void set(zelk::GenericItem& item, const std::string& name, std::int32_t to) {
  item.getAttributes().find(name).setValue(to);
}

// ---------------------------------------------------------------- the fixture

class IsolationItemsTest : public testing::Test {
 protected:
  // The order is fixed. The host starts "Isolation" over an empty mixer, then the mixer and desk
  // are filled, then "Isolation" is restarted so that its channels and effects exist. The
  // automation tree follows, and Effects comes last because it is built on the tree, the desk and
  // the restarted isolation.
  IsolationItemsTest() {
    startOn(host, xml, folder, configuration());
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    addInput("1");
    addInput("2");
    // The VCA gets no "EffectToDisplay", no strip buttons and one function. Its single parameter
    // has no mixer attributes, so "Isolate Fader" on the function is the one key it offers.
    mixer::Channel& vca = mixer->channels().add("V1");
    vca.getAttributes().add("Type", std::wstring(L"VCA"));
    mixer::Function& fader = vca.functions().add("Fader");
    fader.getAttributes().add("Isolate Fader", std::int32_t{0});
    fader.parameters().add("Level");
    desk->strips().add("V1");
    // Both effects get a mixer entry and a desk button, since Effects is built from the isolation
    // tree and the desk together. Two are needed to show a channel moving from one to the other.
    for (const char* name : {"GEQ 1", "GEQ 2"}) {
      mixer->effects().add(name).getAttributes().add("Type", std::wstring(L"Graphic EQ"));
      desk->effects().add(name).buttons().add("GEQIsolateSelection").getAttributes().add("Value", std::int32_t{0});
    }
    // Built again over the mixer the test filled.
    zelk::Plugin* plugin = host.getPlugin(isolation::ZelkIsolation::pluginName);
    plugin->stop();
    // A fatal assertion cannot be used in a constructor because it returns, so a failed start is
    // recorded here and the construction goes on. The root is looked up after the restart, not
    // before, so that it is the one built over the filled mixer.
    EXPECT_TRUE(plugin->start(host));
    root = isolation::findIsolation(host);

    automation::AutomationTreeImpl& tree =
        automationRoot.treesImpl().create("Snapshot", automationRoot.context(), [](const std::wstring&) {});
    for (const char* name : {"1", "2"}) {
      automation::AutomationItemImpl& channel = item(tree, "Input Channels", name);
      for (const auto& [functionItem, children] : std::vector<std::pair<std::string, std::vector<std::string>>>{
               {"Equalizer", {"On/Off", "LF Gain"}},
               {"Dynamics", {"Compressor On/Off", "Limiter On/Off"}},
               {"Input", {"Format", "Gain"}},
               {"Fader", {"Level"}}}) {
        // The items below a channel are named after the automation item, not the mixer function:
        // the compressor's and limiter's switches both lie under "Dynamics". A name that differs
        // here from the configuration would leave a parameter without its recall switch.
        automation::AutomationItemImpl& made = child(channel, functionItem);
        for (const std::string& each : children)
          child(made, each);
      }
    }
    // V1's "Fader" item gets no items below it. The VCA's parameter uses the recall switch of the
    // function's item itself, which is why the tests read it with no parameter name.
    child(item(tree, "VCA Channels", "V1"), "Fader");
    item(tree, "Graphic EQ", "GEQ 1");
    item(tree, "Graphic EQ", "GEQ 2");
    automationTree = &tree;
    effects = std::make_unique<Effects>(snapshot(), *desk, tree);
  }
  // Effects is dropped first because it works on objects the host's plug-ins own. The body of a
  // destructor runs before any member is destroyed, so without the explicit reset it would still
  // be alive while releaseAll runs. Groups built in a test are locals and are gone by then.
  ~IsolationItemsTest() override {
    effects.reset();
    host.releaseAll();
  }

  // Each key and switch starts at 0, "Valid" starts at 1 and the channel shows no effect. A new
  // Groups over such a channel therefore has nothing isolated, and its related effect is the one
  // child that counts as invalid.
  void addInput(const std::string& name) {
    mixer::Channel& channel = mixer->channels().add(name);
    channel.getAttributes().add("Type", std::wstring(L"Input"));
    channel.getAttributes().add("EffectToDisplay", std::wstring());
    mixer::Function& eq = channel.functions().add("Equalizer");
    eq.parameters().add("On/Off");
    eq.parameters().add("LF Gain");
    mixer::Function& dynamics = channel.functions().add("Compressor/Limiter");
    dynamics.getAttributes().add("Isolate Compressor", std::int32_t{0});
    dynamics.getAttributes().add("Isolate Limiter", std::int32_t{0});
    dynamics.parameters().add("Compressor On/Off");
    dynamics.parameters().add("Limiter On/Off");
    mixer::Function& input = channel.functions().add("Input");
    input.parameters().add("Format").getAttributes().add("Valid", std::int32_t{1});
    input.parameters().add("Gain");
    mixer::Parameter& level = channel.functions().add("Fader").parameters().add("Level");
    level.getAttributes().add("Isolate", std::int32_t{0});
    level.getAttributes().add("AutoMode", std::int32_t{0});
    virtualdesk::Strip& strip = desk->strips().add(name);
    for (const char* button : {"EqualizerIsolationSelection", "DynamicsIsolationSelection"})
      strip.buttons().add(button).getAttributes().add("Value", std::int32_t{0});
  }

  isolation::Tree& snapshot() { return root->trees().find("Snapshot"); }
  isolation::Channel& channel(const std::string& name) { return snapshot().channels().find(name); }
  // Gathers the views of one channel by name. The channel's "Type" selects the scope and its
  // "AutomationGroupName" the automation group, so "1" leads to "Input" and "Input Channels".
  // Effects must already exist because it is dereferenced here; call this only after the fixture
  // is built.
  ChannelParts parts(const std::string& name) {
    mixer::Channel& mixerChannel = mixer->channels().find(name);
    const std::string type = plat::narrowLow8(mixerChannel.getAttributes().find("Type").getValueAsString());
    isolation::Channel& isolated = channel(name);
    const std::string group = plat::narrowLow8(isolated.getAttributes().find("AutomationGroupName").getValueAsString());
    return ChannelParts{isolated,
                        mixerChannel,
                        automationTree->groups().find(group).items().find(name),
                        desk->strips().find(name),
                        snapshot().scopes().lookup(type),
                        *effects};
  }
  // The automation "AutoMode" of the channel's item at the path below it.
  std::int32_t automationSwitch(const std::string& channelName, const std::string& function,
                                const std::string& parameterItem = "") {
    // The first character decides the group: "V1" is looked up in "VCA Channels", "1" and "2" in
    // "Input Channels". A channel added for another test has to keep to this naming.
    const std::string group = channelName[0] == 'V' ? "VCA Channels" : "Input Channels";
    automation::AutomationItem& item =
        automationTree->groups().find(group).items().find(channelName).items().find(function);
    // Without a parameter name the switch of the function's item is read, which is the one the
    // VCA's fader writes.
    return value(parameterItem.empty() ? item : item.items().find(parameterItem), "AutoMode");
  }
  isolation::Group& isolationGroup(const std::string& channelName, const std::string& name) {
    return channel(channelName).groups().find(name);
  }
  isolation::ParameterGroup& isolationParameterGroup(const std::string& channelName, const std::string& group,
                                                     const std::string& name) {
    return isolationGroup(channelName, group).parameterGroups().find(name);
  }
  isolation::Parameter& isolationParameter(const std::string& channelName, const std::string& group,
                                           const std::string& pg, const std::string& name) {
    return isolationParameterGroup(channelName, group, pg).parameters().find(name);
  }
  zelk::Attribute& button(const std::string& strip, const std::string& name) {
    return desk->strips().find(strip).buttons().find(name).getAttributes().find("Value");
  }
  // A press followed by a release. The strip's group keys act on the 0, so a full press toggles
  // once. The effect keys act on the 1 and are driven directly in their tests.
  void press(zelk::Attribute& key) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }

  // Members are destroyed from the last to the first: effects goes before the automation tree it
  // writes to, and the scratch folder goes after the host that was started on it. Keep the order
  // when adding members.
  zelktest::ScratchFolder folder{"isolationclient"};
  zelktest::TestHost host;
  zelktest::XmlPlugin xml{L"Ta2"};
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  isolation::Isolation* root = nullptr;
  automation::AutomationImpl automationRoot;
  automation::AutomationTree* automationTree = nullptr;
  std::unique_ptr<Effects> effects;
};

// ---------------------------------------------------------------- AutoModeBits

struct WriteCounter final : zelk::AttributeEventSink {
  // Notes the value after each change notice, so the length of the list is the number of writes
  // that reached the attribute and its content the value each one left.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsLong());
  }
  std::vector<std::int32_t> values;
};

// The kinds of isolation are bits of one attribute: kSelective is bit 0 and kIsoKey bit 1. Setting
// 1 gives 2, setting 5 adds 32 for 34, and the move clears 2 and sets 1 for 33. The move has to
// arrive as one write: a pass through 32 in between would make a listener see the item released
// for a moment.
TEST_F(IsolationItemsTest, AutoModeBitsWriteTheWholeSetOnceAChange) {
  zelk::Attribute& autoMode = isolationGroup("1", "EQ").getAttributes().find("AutoMode");
  WriteCounter counter;
  autoMode.addEventSink(&counter);
  AutoModeBits bits(autoMode);
  bits.set(kIsoKey);
  bits.set(5);
  bits.move(kIsoKey, kSelective);
  EXPECT_TRUE(bits.test(kSelective));
  EXPECT_FALSE(bits.test(kIsoKey));
  bits.set(31);
  // Bit 31 is the sign bit, so the stored value is negative as a 32-bit integer; the expected
  // numbers are cast from unsigned to match. A second object on the same attribute sees the bit
  // too, so the attribute holds the state and not just the first object.
  EXPECT_EQ(AutoModeBits(autoMode).value(), std::int32_t(0x80000021u)) << "read again from the attribute";
  bits.clear(5);
  bits.clearAll();
  EXPECT_EQ(counter.values,
            (std::vector<std::int32_t>{2, 34, 33, std::int32_t(0x80000021u), std::int32_t(0x80000001u), 0}));
  // A bit of 32 or more: an assertion in a debug build, else an exception a
  // handler's guard stops.
#ifdef NDEBUG
  EXPECT_FALSE(zelk::runGuarded(L"test", L"bit 32", [&] { bits.set(32); }));
  EXPECT_EQ(counter.values.size(), 6u) << "nothing written";
#else
  // The statement runs in a child process that is expected to die there, so the attribute and the
  // six recorded values of this process are untouched.
  EXPECT_DEATH(bits.set(32), "invalid bitset<N> position");
#endif
  // The counter lives on the stack while the attribute belongs to the fixture's isolation tree.
  // Left registered, it would be called after its lifetime by the next write.
  autoMode.removeEventSink(&counter);
}

// ---------------------------------------------------------------- Parameter

TEST_F(IsolationItemsTest, ParameterEvaluationWritesTheRecallSwitchAndReports) {
  // The parameter is evaluated alone, without Groups above it, so the reports land in the
  // recording owner directly instead of being merged by the levels between.
  ChannelParts channelParts = parts("1");
  isolation::Parameter& level = isolationParameter("1", "MISC", "FADER", "Level");
  zelk::Attribute& link =
      mixer->channels().find("1").functions().find("Fader").parameters().find("Level").getAttributes().find("AutoMode");
  RecordingValidOwner owner;
  isolationclient::Parameter parameter(level, channelParts, owner);
  // The switch goes on when the parameter is enabled, global isolation is on and bit 0 or bit 1 is
  // set. Bits 1, 2 and 3 therefore give 1, while 4 gives 0 because bit 2 is none of these kinds. A
  // parameter's "IsolationState" is 2 or 0, with no partial state between.
  struct Row {
    bool enabled, global;
    std::int32_t bits;
    std::int32_t switched;  // automation "AutoMode", "AutomationAutoMode", the link, and 2x as "IsolationState"
    const char* report;
  };
  // Each row from the state the row before left.
  const Row rows[] = {
      {true, true, 1, 1, "fully valid"}, {true, true, 2, 1, "fully valid"}, {true, true, 3, 1, "fully valid"},
      {false, true, 3, 0, "not valid"},  {true, false, 3, 0, "not valid"},  {true, true, 0, 0, "not valid"},
      {true, true, 4, 0, "not valid"},   {true, true, 1, 1, "fully valid"},
  };
  // The three inputs are applied one after the other and each may report, so the last report is
  // the one compared. In the fourth row the bits stay 3 and disabling alone turns the switch to 0:
  // the isolation is kept in the attribute and merely has no effect.
  for (const Row& row : rows) {
    owner.journal.clear();
    parameter.setEnabled(row.enabled);
    parameter.setGlobalIsolation(row.global);
    set(level, "AutoMode", row.bits);
    SCOPED_TRACE(testing::Message() << "enabled " << row.enabled << " global " << row.global << " bits " << row.bits);
    EXPECT_EQ(automationSwitch("1", "Fader", "Level"), row.switched);
    EXPECT_EQ(value(level, "AutomationAutoMode"), row.switched);
    EXPECT_EQ(value(link), row.switched);
    EXPECT_EQ(value(level, "IsolationState"), 2 * row.switched);
    EXPECT_EQ(owner.journal.back(), row.report);
  }
  // The no-spread context: evaluated, reported as not to spread.
  owner.journal.clear();
  // The last row left the bits at 1, so this write really ends the isolation. The context travels
  // as the second argument of setValue and reaches the owner as notify false, which the journal
  // marks with "!". Comparing the whole journal also shows that a single report was made.
  level.getAttributes()
      .find("AutoMode")
      .setValue(std::int32_t{0}, zelk::Attribute::Value(isolationclient::kNoSpreadContext));
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"not valid!"}));
  EXPECT_EQ(automationSwitch("1", "Fader", "Level"), 0);
  // Its mixer key asks for isolation and a toggle; 0 does nothing.
  owner.journal.clear();
  // This key sits on the mixer parameter and acts on the 1. The request comes before the toggle,
  // so the owner hears of it before any isolation changes.
  zelk::Attribute& key =
      mixer->channels().find("1").functions().find("Fader").parameters().find("Level").getAttributes().find("Isolate");
  key.setValue(std::int32_t{1});
  key.setValue(std::int32_t{0});
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"request", "toggle"}));
}

TEST_F(IsolationItemsTest, ParameterValidityAndScopeCommands) {
  ChannelParts channelParts = parts("1");
  isolation::Parameter& format = isolationParameter("1", "Input", "FORMAT", "Format");
  zelk::Attribute& valid =
      mixer->channels().find("1").functions().find("Input").parameters().find("Format").getAttributes().find("Valid");
  // Made invalid before the parameter is built, since the point is that the constructor reads the
  // attribute and does not wait for its first change.
  valid.setValue(std::int32_t{0});
  RecordingValidOwner owner;
  isolationclient::Parameter parameter(format, channelParts, owner);
  EXPECT_FALSE(parameter.valid()) << "read at construction";
  set(format, "AutoMode", 1);
  valid.setValue(std::int32_t{1});
  valid.setValue(std::int32_t{2});
  // An invalid parameter is still evaluated, and its report says so: "fully invalid". Changes of
  // "Valid" are reported separately from the isolation, and 2 counts as invalid just as 0 does, so
  // the attribute is not a plain zero test.
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"fully invalid", "restored", "invalid"}));

  // The scope commands write the three targets without evaluating.
  owner.journal.clear();
  set(format, "AutoMode", 0);
  // The pass with false first shows the two commands apart: applyScope puts the switch to 1, then
  // applyScopeAutoMode(false) takes it back to 0. Neither looks at the parameter's bits, which are
  // 0 all along.
  for (bool on : {false, true}) {
    parameter.applyScope(on);
    EXPECT_EQ(automationSwitch("1", "Input", "Format"), 1) << "applyScope writes 1 whatever on is";
    parameter.applyScopeAutoMode(on);
    EXPECT_EQ(automationSwitch("1", "Input", "Format"), on ? 1 : 0);
    EXPECT_EQ(value(format, "AutomationAutoMode"), on ? 1 : 0);
  }
  // The scope command left the switch at 1 with no bit set. Evaluating again overwrites that from
  // the bits, so it falls to 0. The journal's two entries are the write of 0 above and this call;
  // the scope commands between them reported nothing.
  parameter.applyIsolation();
  EXPECT_EQ(automationSwitch("1", "Input", "Format"), 0) << "evaluated: not isolated";
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"not invalid", "not invalid"}));
}

// ---------------------------------------------------------------- the aggregation, one table per receiver

// A report of child `child` (an index), the receiver's report up after it ("" none).
struct Report {
  const char* what;  // "fully", "partly", "not", "fully invalid", "not invalid", "invalid", "restored"
  std::size_t child;
  const char* up;
};

// The valid forms exist only on receivers derived from ValidIsolationEvent, so that branch is
// compiled for those alone. A word that matches no branch sends nothing at all, so a row must
// spell its report exactly.
template <class Receiver>
void send(Receiver& receiver, IsolationItem& child, const std::string& what) {
  if (what == "fully")
    receiver.fullyIsolated(child, true);
  else if (what == "partly")
    receiver.partlyIsolated(child, true);
  else if (what == "not")
    receiver.notIsolated(child, true);
  else if constexpr (std::is_base_of_v<isolationclient::ValidIsolationEvent, Receiver>) {
    if (what == "fully valid")
      receiver.fullyIsolatedValid(child, true, true);
    else if (what == "fully invalid")
      receiver.fullyIsolatedValid(child, false, true);
    else if (what == "not valid")
      receiver.notIsolatedValid(child, true, true);
    else if (what == "not invalid")
      receiver.notIsolatedValid(child, false, true);
    else if (what == "invalid")
      receiver.becameInvalid(child);
    else if (what == "restored")
      receiver.validityRestored(child);
  }
}

// The journal is cleared before each row but the receiver is not, so a row's result depends on all
// rows before it. Inserting or reordering rows changes what the later ones expect. The children
// may be owning or plain pointers; at() throws on an index out of range.
template <class Receiver, class Children>
void runTable(Receiver& receiver, const Children& children, RecordingOwner& owner, const std::vector<Report>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    owner.clear();
    send(receiver, *children.at(rows[i].child), rows[i].what);
    EXPECT_EQ(owner.last(), rows[i].up) << "row " << i << ": " << rows[i].what << " of child " << rows[i].child;
  }
}

TEST_F(IsolationItemsTest, ParametersAggregation) {
  // "EQ" has two parameters: on/off and LF gain.
  RecordingOwner owner;
  isolationclient::Parameters parameters(isolationParameterGroup("1", "EQ", "EQ").parameters(), parts("1"), owner);
  runTable(parameters, parameters.children(), owner,
           {{"fully", 0, ""},  // the plain reports do nothing
            {"fully valid", 0, ""},
            {"fully valid", 1, "fully"},  // F = {0, 1}
            {"not valid", 0, ""},         // F = {1}
            {"not valid", 1, "not"},      // F = {}
            {"fully invalid", 0, ""},     // I = {0}
            {"fully valid", 1, "fully"},  // F + I is every child
            {"invalid", 1, ""},           // out of F
            {"restored", 0, ""},          // out of I
            {"not invalid", 0, "not"},    // both empty
            {"not", 0, ""}});
  owner.clear();
  // Requests and conversions pass straight up. A toggle stops here: it is called last and leaves
  // no entry in the journal.
  parameters.requestIsolation();
  parameters.convertToSelective();
  parameters.toggleIsolation();
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"request", "convert"}));
}

TEST_F(IsolationItemsTest, ParameterGroupsAggregation) {
  // "Dynamics" has two parameter groups: COMP and LIM.
  RecordingOwner owner;
  // With two children, one fully isolated gives "partly" and both give "fully"; losing one falls
  // back to "partly" and losing the second to "not". A "not" while nothing is isolated changes
  // nothing and is not passed on.
  isolationclient::ParameterGroups groups(isolationGroup("1", "Dynamics").parameterGroups(), nullptr, parts("1"), false,
                                          owner);
  runTable(groups, groups.children(), owner,
           {{"not", 0, ""},  // F empty: nothing
            {"fully", 0, "partly"},
            {"partly", 1, ""},
            {"fully", 1, "fully"},
            {"not", 0, "partly"},
            {"not", 1, "not"}});
}

TEST_F(IsolationItemsTest, GroupsAggregation) {
  // Four groups and the related effect (invalid while it names no effect).
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  // Fatal because the table's indices depend on it: children 0 to 3 are the groups and 4 is the
  // related effect, added after them.
  ASSERT_EQ(groups.groups().size(), 4u);
  std::vector<IsolationItem*> children;
  for (const auto& group : groups.groups())
    children.push_back(group.get());
  children.push_back(groups.relatedEffects().front().get());
  runTable(groups, children, owner,
           {{"not", 0, ""},  // F and P empty
            {"fully", 0, "partly"},
            {"fully", 1, "partly"},
            {"partly", 2, "partly"},
            {"fully", 3, "partly"},  // 2 is only partly
            {"fully", 2, "fully"},   // F = {0..3}, I = {effect}
            {"not", 1, "partly"},    // F held not every child: out of P too
            {"not valid", 0, "partly"},
            {"not invalid", 4, ""},  // an invalid child counts in I, nothing more
            {"not valid", 2, "partly"},
            {"not", 3, "not"},
            {"fully", 0, "partly"},
            {"invalid", 1, "partly"},  // into I, F not empty
            {"restored", 1, ""},
            {"fully invalid", 1, "partly"},
            {"fully", 2, "partly"},
            {"fully", 3, "fully"}});
}

TEST_F(IsolationItemsTest, GroupAndParameterGroupReports) {
  RecordingOwner owner;
  isolation::Group& dynamics = isolationGroup("1", "Dynamics");
  isolationclient::Group group(dynamics, parts("1"), false, owner);
  IsolationItem& source = group;
  // State 2, 1 or 0 stands for fully, partly or not isolated, and the group's own bit 0 is set
  // just for 2. A second "fully" in a row, or a "not" at state 0, is not passed up, but a repeated
  // "partly" is.
  struct Row {
    const char* report;
    std::int32_t state, bits;
    const char* up;
  };
  // Each from the state the row before left.
  for (const Row& row : std::vector<Row>{{"not", 0, 0, ""},
                                         {"fully", 2, 1, "fully"},
                                         {"fully", 2, 1, ""},
                                         {"partly", 1, 0, "partly"},
                                         {"partly", 1, 0, "partly"},
                                         {"fully", 2, 1, "fully"},
                                         {"not", 0, 0, "not"},
                                         {"not", 0, 0, ""}}) {
    owner.clear();
    send(group, source, row.report);
    EXPECT_EQ(value(dynamics, "IsolationState"), row.state) << row.report;
    EXPECT_EQ(value(dynamics, "AutoMode"), row.bits) << row.report;
    EXPECT_EQ(owner.last(), row.up) << row.report;
  }

  isolation::ParameterGroup& comp = isolationParameterGroup("1", "Dynamics", "COMP");
  // A parameter group has no partial state: "partly" leaves it at 2 and nothing goes up. Unlike
  // the group it is not checked for bits here, so that column is a filler in these rows.
  isolationclient::ParameterGroup parameterGroup(comp, nullptr, parts("1"), false, owner);
  for (const Row& row : std::vector<Row>{{"fully", 2, 0, "fully"}, {"partly", 2, 0, ""}, {"not", 0, 0, "not"}}) {
    owner.clear();
    send(parameterGroup, source, row.report);
    EXPECT_EQ(value(comp, "IsolationState"), row.state) << row.report;
    EXPECT_EQ(owner.last(), row.up) << row.report;
  }
  owner.clear();
  group.requestIsolation();
  group.convertToSelective();
  parameterGroup.requestIsolation();
  parameterGroup.convertToSelective();
  EXPECT_EQ(owner.journal, (std::vector<std::string>{"request", "convert", "request", "convert"}));
}

// ---------------------------------------------------------------- the commands

TEST_F(IsolationItemsTest, CommandsDownTheChannel) {
  RecordingOwner owner;
  // The commands go in at the top and are checked on one path down, EQ to EQ to "LF Gain", and at
  // the recall switch at its end. The related effect shows no effect and counts as invalid, so
  // isolating the four groups is enough for the channel to report "fully".
  Groups groups(parts("1"), owner);
  isolation::Group& eq = isolationGroup("1", "EQ");
  isolation::ParameterGroup& eqParameters = isolationParameterGroup("1", "EQ", "EQ");
  isolation::Parameter& gain = isolationParameter("1", "EQ", "EQ", "LF Gain");
  // The bits at each level of the EQ and its recall switch after the command.
  struct Row {
    std::function<void()> command;
    const char* name;
    std::int32_t groupBits, parameterGroupBits, parameterBits, recallSwitch;
    bool isolated, selective;
    const char* up;
  };
  // A group that becomes fully isolated sets its own bit 0 (and clears it
  // when it stops being so).
  const std::vector<Row> rows = {
      {[&] { groups.isolate(kIsoKey); }, "isolate 1", 3, 2, 2, 1, true, false, "fully"},
      {[&] { groups.moveIsolation(kIsoKey, kSelective); }, "move 1 -> 0", 1, 1, 1, 1, true, true, ""},
      {[&] { groups.setEnabled(false); }, "disabled", 0, 1, 1, 0, false, true, "not"},
      {[&] { groups.enableAll(); }, "enable all (no evaluation)", 0, 1, 1, 0, false, true, ""},
      {[&] { groups.setGlobalIsolation(false); }, "global off", 0, 1, 1, 0, false, true, ""},
      {[&] { groups.setGlobalIsolation(true); }, "global on", 1, 1, 1, 1, true, true, "fully"},
      {[&] { groups.isolate(kIsoKey); }, "isolate 1 as well", 3, 3, 3, 1, true, true, ""},
      {[&] { groups.release(kSelective); }, "release 0", 2, 2, 2, 1, true, false, ""},
      {[&] { groups.moveIsolation(kSelective, kIsoKey); }, "move of a clear bit", 2, 2, 2, 1, true, false, ""},
      {[&] { groups.reset(); }, "reset", 0, 0, 0, 0, false, false, "not"},
      {[&] { groups.applyIsolation(); }, "apply isolation", 0, 0, 0, 0, false, false, ""},
  };

  // The rows build on one another. isolate 1 writes bit 1 at each level, giving 2, and the group
  // adds its own bit 0 for 3. Disabling ends the isolation's effect, so the group drops bit 0 and
  // goes from 1 to 0, while the levels below keep their 1. "global on" evaluates those again and
  // restores the isolation with no new isolate.
  for (const Row& row : rows) {
    owner.clear();
    row.command();
    SCOPED_TRACE(row.name);
    EXPECT_EQ(value(eq, "AutoMode"), row.groupBits);
    EXPECT_EQ(value(eqParameters, "AutoMode"), row.parameterGroupBits);
    EXPECT_EQ(value(gain, "AutoMode"), row.parameterBits);
    EXPECT_EQ(automationSwitch("1", "Equalizer", "LF Gain"), row.recallSwitch);
    // isIsolated follows the reports and selective isolation the stored bits, so they can differ.
    // After "disabled" the channel is not isolated, yet the selective bit still lies in the
    // parameters, ready to take effect again.
    EXPECT_EQ(groups.isIsolated(), row.isolated);
    EXPECT_EQ(groups.hasSelectiveIsolation(), row.selective);
    EXPECT_EQ(owner.last(), row.up);
  }
  EXPECT_EQ(value(eq, "IsolationState"), 0);
  EXPECT_EQ(value(eqParameters, "IsolationState"), 0);
  EXPECT_EQ(value(gain, "IsolationState"), 0);

  // isIsolated and hasSelectiveIsolation of each class on one selectively isolated parameter.
  set(gain, "AutoMode", 1);
  // On a group, isIsolated looks down for any isolated parameter, so one of the EQ's two is
  // enough. Groups goes by what was reported to it, and half a parameter group reports nothing,
  // hence the different answers for the same state.
  const isolationclient::Group& group = *groups.groups().front();
  EXPECT_TRUE(group.isIsolated());
  EXPECT_TRUE(group.hasSelectiveIsolation());
  EXPECT_TRUE(group.parameterGroups().isIsolated());
  EXPECT_TRUE(group.parameterGroups().children().front()->isIsolated());
  EXPECT_TRUE(group.parameterGroups().children().front()->parameters().isIsolated());
  EXPECT_FALSE(groups.groups()[1]->isIsolated());
  EXPECT_FALSE(groups.groups()[1]->hasSelectiveIsolation());
  EXPECT_FALSE(groups.isIsolated()) << "one parameter of two: nothing reported up";
  set(gain, "AutoMode", 2);
  EXPECT_FALSE(group.isIsolated()) << "kind 1 is not the parameter's isolation";
  EXPECT_FALSE(group.hasSelectiveIsolation());
}

TEST_F(IsolationItemsTest, GroupsWithoutChildrenReportThemselves) {
  // The VCA's channel with its group taken away: a channel of no groups.
  RecordingOwner owner;
  ChannelParts vca = parts("V1");
  isolation::Channel& empty = channel("V1");
  (void)empty;
  // V1 has the one group "VCA", and its configuration names no related effect. That group is the
  // channel's single child, so isolating it takes the channel directly to "fully" with no "partly"
  // before.
  Groups groups(vca, owner);
  ASSERT_EQ(groups.groups().size(), 1u);
  groups.isolate(kIsoKey);
  EXPECT_EQ(owner.last(), "fully");
  EXPECT_EQ(automationSwitch("V1", "Fader"), 1) << "the item of the function, no parameter item";
}

TEST_F(IsolationItemsTest, ScopeCommands) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  // The scope is found by the channel's type, not its name, so all inputs of a tree share it. Its
  // "Scope" and "AutoMode" values are set per row below.
  isolation::Scope& scope = *snapshot().scopes().lookup("Input");
  isolation::Group& eqScope = scope.groups().find("EQ");
  isolation::ParameterGroup& eqScopeParameters = eqScope.parameterGroups().find("EQ");
  isolation::Parameter& gain = isolationParameter("1", "EQ", "EQ", "LF Gain");
  auto recall = [&] { return automationSwitch("1", "Equalizer", "LF Gain"); };
  // Puts the recall switch back to 0 directly, past the isolation classes. A scope command that
  // decides not to write leaves the switch as it was, so without this a 1 from the row before
  // would be taken for this row's result.
  auto clear = [&] {
    automationTree->groups()
        .find("Input Channels")
        .items()
        .find("1")
        .items()
        .find("Equalizer")
        .items()
        .find("LF Gain")
        .getAttributes()
        .find("AutoMode")
        .setValue(std::int32_t{0});
  };
  struct Row {
    std::int32_t groupScope, pgScope, isolatedBits;
    bool on;
    std::int32_t recall;
  };
  // applyScope: the group sends on when its scope is out or it is isolated;
  // the parameter group sends when on or its scope is out.
  for (const Row& row : std::vector<Row>{{1, 1, 0, true, 0},
                                         {0, 1, 0, true, 0},
                                         {1, 0, 0, true, 0},
                                         {0, 0, 0, true, 1},
                                         {1, 1, 1, true, 1},
                                         {0, 1, 0, false, 0}}) {
    set(gain, "AutoMode", row.isolatedBits);
    set(isolationGroup("1", "EQ"), "AutoMode", row.isolatedBits);
    // This has to follow the writes of the bits. Setting the parameter's bits to 1 evaluates it
    // and already turns the switch on; cleared afterwards, a 1 can come from the scope command
    // alone. The fifth row differs from the first just in those bits, and gives 1 instead of 0.
    clear();
    set(eqScope, "Scope", row.groupScope);
    set(eqScopeParameters, "Scope", row.pgScope);
    groups.applyScope(row.on);
    EXPECT_EQ(recall(), row.recall) << "scopes " << row.groupScope << "/" << row.pgScope << " bits " << row.isolatedBits
                                    << " on " << row.on;
  }
  set(gain, "AutoMode", 0);
  set(isolationGroup("1", "EQ"), "AutoMode", 0);
  // applyScopeAutoMode: the group passes its scope's "AutoMode", the parameter group adds its own.
  for (const Row& row :
       std::vector<Row>{{0, 0, 0, true, 0}, {1, 0, 0, true, 1}, {0, 1, 0, true, 1}, {1, 1, 0, false, 0}}) {
    clear();
    set(eqScope, "AutoMode", row.groupScope);
    set(eqScopeParameters, "AutoMode", row.pgScope);
    // The two "AutoMode" values are joined by or: 0 and 0 give 0, while 1 and 0 or 0 and 1 both
    // give 1. The fourth row has both at 1 and still gives 0 because the command itself is off.
    groups.applyScopeAutoMode(row.on);
    EXPECT_EQ(recall(), row.recall) << "automodes " << row.groupScope << "/" << row.pgScope << " on " << row.on;
  }
  // A group without a scope group (the input's "Input") and its parameter
  // groups take no scope command.
  set(isolationParameter("1", "Input", "GAIN", "Gain"), "AutoMode", 0);
  groups.applyScope(true);
  EXPECT_EQ(automationSwitch("1", "Input", "Gain"), 0);
}

// ---------------------------------------------------------------- the keys

TEST_F(IsolationItemsTest, GroupAndParameterGroupKeys) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  // A strip key acts on its release, so the two halves of the press are written separately to see
  // which one does the work. The owner gets "request" before anything is isolated, then the group
  // toggles its selective bit.
  zelk::Attribute& eqKey = button("1", "EqualizerIsolationSelection");
  eqKey.setValue(std::int32_t{1});
  EXPECT_TRUE(owner.journal.empty()) << "the press does nothing";
  eqKey.setValue(std::int32_t{0});
  EXPECT_EQ(owner.journal.front(), "request");
  EXPECT_EQ(owner.last(), "partly") << "one group of four";
  EXPECT_EQ(value(isolationGroup("1", "EQ"), "IsolationState"), 2);
  EXPECT_EQ(value(isolationParameterGroup("1", "EQ", "EQ"), "IsolationState"), 2);
  EXPECT_EQ(automationSwitch("1", "Equalizer", "On/Off"), 1);
  EXPECT_EQ(automationSwitch("1", "Equalizer", "LF Gain"), 1);
  EXPECT_TRUE(groups.hasSelectiveIsolation());
  press(eqKey);
  EXPECT_EQ(owner.last(), "not");
  EXPECT_EQ(value(isolationGroup("1", "EQ"), "IsolationState"), 0);
  EXPECT_EQ(automationSwitch("1", "Equalizer", "LF Gain"), 0);

  // The compressor's function attribute keys its parameter group: the
  // group becomes partly isolated.
  owner.clear();
  zelk::Attribute& compressor =
      mixer->channels().find("1").functions().find("Compressor/Limiter").getAttributes().find("Isolate Compressor");
  // A function attribute acts on the 1, unlike the strip key. COMP becomes fully isolated with LIM
  // untouched, so "Dynamics" goes to state 1 and just the compressor's switch turns on.
  compressor.setValue(std::int32_t{1});
  EXPECT_EQ(owner.journal.front(), "request");
  EXPECT_EQ(value(isolationParameterGroup("1", "Dynamics", "COMP"), "IsolationState"), 2);
  EXPECT_EQ(value(isolationGroup("1", "Dynamics"), "IsolationState"), 1);
  EXPECT_EQ(automationSwitch("1", "Dynamics", "Compressor On/Off"), 1);
  EXPECT_EQ(automationSwitch("1", "Dynamics", "Limiter On/Off"), 0);
  // On an input the 0 is the key's return and changes nothing, so the next 1 is a toggle and
  // releases. A VCA treats the same 0 as a release.
  compressor.setValue(std::int32_t{0});
  EXPECT_EQ(automationSwitch("1", "Dynamics", "Compressor On/Off"), 1) << "not a VCA: 0 does nothing";
  compressor.setValue(std::int32_t{1});
  EXPECT_EQ(automationSwitch("1", "Dynamics", "Compressor On/Off"), 0) << "toggled off";
  EXPECT_EQ(value(isolationGroup("1", "Dynamics"), "IsolationState"), 0);
}

TEST_F(IsolationItemsTest, VcaIsolateAttributePulseReleases) {
  RecordingOwner owner;
  Groups groups(parts("V1"), owner);
  zelk::Attribute& pulse = mixer->channels().find("V1").functions().find("Fader").getAttributes().find("Isolate Fader");
  // For a VCA the attribute is followed in both directions: 1 isolates and 0 releases, with no
  // second press needed. The parameter group keeps the key's isolation as bit 0, so it reads 1 in
  // between and 0 after.
  pulse.setValue(std::int32_t{1});
  EXPECT_EQ(automationSwitch("V1", "Fader"), 1);
  EXPECT_EQ(value(isolationParameterGroup("V1", "VCA", "FADER"), "AutoMode"), 1);
  pulse.setValue(std::int32_t{0});
  EXPECT_EQ(automationSwitch("V1", "Fader"), 0);
  EXPECT_EQ(value(isolationParameterGroup("V1", "VCA", "FADER"), "AutoMode"), 0);
  EXPECT_EQ(owner.last(), "not");
}

// ---------------------------------------------------------------- the edge cases

TEST_F(IsolationItemsTest, ChannelIsFullyIsolatedWhenEveryGroupIs) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  // The related effect names no effect: it counts as isolated.
  groups.isolate(kSelective);
  EXPECT_EQ(owner.last(), "fully");
  // The channel receives the Groups object as the source, not the group or effect whose report
  // completed the set.
  EXPECT_EQ(owner.sources.back(), &groups);
  // One group partly isolated.
  owner.clear();
  set(isolationParameterGroup("1", "Dynamics", "LIM"), "AutoMode", 0);
  set(isolationParameter("1", "Dynamics", "LIM", "Limiter On/Off"), "AutoMode", 0);
  // Each level holds its own copy of the bit, so it was cleared on LIM and on its parameter. COMP
  // is still isolated, which leaves the group at 1 and takes the channel from "fully" to "partly".
  EXPECT_EQ(value(isolationGroup("1", "Dynamics"), "IsolationState"), 1);
  EXPECT_EQ(owner.last(), "partly");
}

TEST_F(IsolationItemsTest, InvalidParameterCountsAsIsolated) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  zelk::Attribute& valid =
      mixer->channels().find("1").functions().find("Input").parameters().find("Format").getAttributes().find("Valid");
  // Written after Groups is built, so the parameter learns of it as a change. "Format" is the one
  // parameter of its group, so once isolated it accounts for all of it even while invalid, and the
  // parameter group goes to state 2. "GAIN" is not isolated, so the channel stays at "partly".
  valid.setValue(std::int32_t{0});
  isolation::ParameterGroup& format = isolationParameterGroup("1", "Input", "FORMAT");
  set(isolationParameter("1", "Input", "FORMAT", "Format"), "AutoMode", 1);
  EXPECT_EQ(value(format, "IsolationState"), 2) << "isolated although invalid";
  EXPECT_EQ(owner.last(), "partly");
}

TEST_F(IsolationItemsTest, IsoKeyIsolatedGroupToggledTurnsSelectiveFirst) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  // The channel's reaction: its groups' Iso-key isolation becomes selective.
  owner.onConvert = [&] { groups.moveIsolation(kIsoKey, kSelective); };
  // This puts bit 1 on each level, and the group's own bit 0 on top. The EQ's key works on bit 0,
  // so it could not release the group while bit 1 is still there.
  groups.isolate(kIsoKey);
  ASSERT_EQ(value(isolationGroup("1", "EQ"), "IsolationState"), 2);
  owner.clear();
  // The group asks for the conversion first, and the owner's hook moves bit 1 to bit 0 on the
  // whole channel before the key's toggle goes on. The toggle then finds a selective group and
  // releases the EQ alone: its bits end at 0, those of "Dynamics" at 1. If the hook ran later, the
  // EQ would keep its isolation.
  press(button("1", "EqualizerIsolationSelection"));
  EXPECT_EQ(owner.journal.at(0), "request");
  EXPECT_EQ(owner.journal.at(1), "convert");
  EXPECT_EQ(value(isolationGroup("1", "EQ"), "AutoMode"), 0) << "released";
  EXPECT_EQ(automationSwitch("1", "Equalizer", "LF Gain"), 0);
  EXPECT_EQ(value(isolationGroup("1", "Dynamics"), "AutoMode"), 1) << "the others selectively isolated";
  EXPECT_EQ(automationSwitch("1", "Dynamics", "Limiter On/Off"), 1);
  EXPECT_EQ(owner.last(), "partly");
}

// ---------------------------------------------------------------- effects

TEST_F(IsolationItemsTest, EffectEvaluationAndScopeSwitches) {
  // An effect has no children: its bits, state and recall switch are on one level, so no reports
  // from below are involved. It is not related to a channel here and takes the commands itself.
  Effect& geq = *effects->lookup("GEQ 1");
  isolation::Effect& isolated = snapshot().effects().find("GEQ 1");
  isolation::ScopeEffect& scope = snapshot().scopeEffects().find("GEQ 1");
  auto recall = [&] { return value(automationTree->groups().find("Graphic EQ").items().find("GEQ 1"), "AutoMode"); };
  geq.isolate(kSelective);
  EXPECT_EQ(recall(), 1);
  EXPECT_EQ(value(isolated, "IsolationState"), 2);
  EXPECT_TRUE(geq.isIsolated());
  EXPECT_TRUE(geq.hasSelectiveIsolation());
  // Global isolation governs the recall switch, not the stored bits. The switch drops to 0 while
  // isIsolated still answers from "AutoMode".
  geq.setGlobalIsolation(false);
  EXPECT_EQ(recall(), 0);
  EXPECT_TRUE(geq.isIsolated()) << "its AutoMode";
  struct Row {
    bool global, on;
    std::int32_t scopeValue, scopeAutoMode, applyScope, applyScopeAutoMode, applyIsolation;
  };
  // The selective bit set above stays for all rows. With global isolation off, applyIsolation
  // gives 0 each time; in the last row it is on, and the same bit gives 1 for applyIsolation and
  // also for applyScope, although "Scope" is 1.
  for (const Row& row : std::vector<Row>{{false, true, 1, 0, 0, 0, 0},
                                         {false, false, 1, 1, 1, 0, 0},
                                         {false, true, 0, 1, 1, 1, 0},
                                         {true, true, 1, 0, 1, 0, 1}}) {
    geq.setGlobalIsolation(row.global);
    set(scope, "Scope", row.scopeValue);
    set(scope, "AutoMode", row.scopeAutoMode);
    geq.applyScope(row.on);
    EXPECT_EQ(recall(), row.applyScope);
    // Gives 1 only where on is true and the scope's "AutoMode" is 1, as in the third row. The last
    // row has the effect isolated and still ends at 0, so this command does not look at isolation,
    // and applyIsolation has to run after it to bring the switch back.
    geq.applyScopeAutoMode(row.on);
    EXPECT_EQ(recall(), row.applyScopeAutoMode);
    geq.applyIsolation();
    EXPECT_EQ(recall(), row.applyIsolation);
  }
  geq.reset();
  EXPECT_EQ(value(isolated, "AutoMode"), 0);
  EXPECT_EQ(value(isolated, "IsolationState"), 0);
  EXPECT_EQ(recall(), 0);
  // Its key toggles it.
  zelk::Attribute& key =
      desk->effects().find("GEQ 1").buttons().find("GEQIsolateSelection").getAttributes().find("Value");
  // The effect's key toggles on the 1. The 0 that follows does nothing: were it a toggle as well,
  // the second 1 would isolate the effect again and the last check would read 1.
  key.setValue(std::int32_t{1});
  EXPECT_EQ(value(isolated, "AutoMode"), 1);
  key.setValue(std::int32_t{0});
  key.setValue(std::int32_t{1});
  EXPECT_EQ(value(isolated, "AutoMode"), 0);
}

TEST_F(IsolationItemsTest, RelatedEffectsFollowTheirChannelInOrder) {
  RecordingOwner first, second;
  Groups one(parts("1"), first);
  Groups two(parts("2"), second);
  Effect& geq = *effects->lookup("GEQ 1");
  // Channel 2 is bound before channel 1, against their order in the mixer, so that the order of
  // binding can be told from the order of the names.
  mixer->channels().find("2").getAttributes().find("EffectToDisplay").setValue(std::wstring(L"GEQ 1"));
  mixer->channels().find("1").getAttributes().find("EffectToDisplay").setValue(std::wstring(L"GEQ 1"));
  ASSERT_EQ(geq.related().size(), 2u);
  EXPECT_EQ(&geq.related().front()->owner(), &two) << "in the order they came";

  // The key asks the first channel for isolation, whichever channel is shown.
  first.clear();
  second.clear();
  zelk::Attribute& key =
      desk->effects().find("GEQ 1").buttons().find("GEQIsolateSelection").getAttributes().find("Value");
  // The request goes to the first related channel alone, but the resulting isolation is reported
  // to the others as well: channel 1 gets "partly" without having been asked.
  key.setValue(std::int32_t{1});
  EXPECT_EQ(second.journal.front(), "request");
  EXPECT_EQ(std::count(first.journal.begin(), first.journal.end(), "request"), 0);
  EXPECT_EQ(first.last(), "partly") << "one child of five";
  // The key still holds 1 from the press before. Writing the same value again is delivered all the
  // same and counts as another press, so the effect is released.
  key.setValue(std::int32_t{1});
  EXPECT_EQ(value(snapshot().effects().find("GEQ 1"), "AutoMode"), 0);
  EXPECT_EQ(first.last(), "not");
  // Bound again while the effect is isolated, the channel hears of it once:
  // the effect reports as the channel's related effect, so the release
  // that follows leaves nothing counted.
  zelk::Attribute& shown = mixer->channels().find("1").getAttributes().find("EffectToDisplay");
  shown.setValue(std::wstring(L"GEQ 2"));
  // Channel 1 now shows "GEQ 2", so this press isolates "GEQ 1" for channel 2 alone. The journal
  // is cleared afterwards and the rebinding then has to bring the news to channel 1 by itself.
  key.setValue(std::int32_t{1});
  first.clear();
  shown.setValue(std::wstring(L"GEQ 1"));
  ASSERT_EQ(value(snapshot().effects().find("GEQ 1"), "IsolationState"), 2);
  EXPECT_EQ(first.last(), "partly");
  key.setValue(std::int32_t{1});
  EXPECT_EQ(first.last(), "not");
  EXPECT_FALSE(one.isIsolated());

  // The channel's commands reach the effect; the tree-wide ones leave it to the channel.
  one.isolate(kIsoKey);
  EXPECT_EQ(value(snapshot().effects().find("GEQ 1"), "AutoMode"), 2);
  // A related effect is skipped by the commands on Effects, since its channel passes them on
  // itself; taking both would apply them twice. The bits therefore stay 2, where a move would have
  // made them 1, and the recall switch stays 1 through the scope commands.
  effects->moveIsolation(kIsoKey, kSelective);
  effects->applyScopeAutoMode(true);
  set(snapshot().scopeEffects().find("GEQ 1"), "Scope", 0);
  effects->applyScope(true);
  effects->applyIsolation();
  EXPECT_EQ(value(snapshot().effects().find("GEQ 1"), "AutoMode"), 2) << "not moved";
  EXPECT_EQ(value(automationTree->groups().find("Graphic EQ").items().find("GEQ 1"), "AutoMode"), 1);
  // The unrelated one takes them.
  effects->lookup("GEQ 2")->isolate(kIsoKey);
  effects->moveIsolation(kIsoKey, kSelective);
  EXPECT_EQ(value(snapshot().effects().find("GEQ 2"), "AutoMode"), 1);
  set(snapshot().scopeEffects().find("GEQ 2"), "AutoMode", 0);
  // "GEQ 2" lost its channel when "GEQ 1" was shown again, so it takes the command: with its
  // scope's "AutoMode" at 0 the switch goes to 0 although the effect is isolated. applyIsolation
  // then sets it from the bits, back to 1.
  effects->applyScopeAutoMode(true);
  EXPECT_EQ(value(automationTree->groups().find("Graphic EQ").items().find("GEQ 2"), "AutoMode"), 0);
  effects->applyIsolation();
  EXPECT_EQ(value(automationTree->groups().find("Graphic EQ").items().find("GEQ 2"), "AutoMode"), 1);
  EXPECT_TRUE(effects->isIsolated());
  EXPECT_TRUE(effects->hasSelectiveIsolation());
  effects->reset();
  EXPECT_FALSE(effects->isIsolated());
}

TEST_F(IsolationItemsTest, RelatedEffectRebinding) {
  RecordingOwner owner;
  Groups groups(parts("1"), owner);
  zelk::Attribute& shown = mixer->channels().find("1").getAttributes().find("EffectToDisplay");
  const isolationclient::RelatedEffect& related = *groups.relatedEffects().front();
  EXPECT_EQ(related.effect(), nullptr);
  // The related effect stores the kinds itself, so isolating a channel that shows no effect is not
  // lost. They are handed to the effect on binding: bit 1 arrives in "GEQ 1" as an "AutoMode" of
  // 2.
  groups.isolate(kIsoKey);
  EXPECT_TRUE(related.isIsolated()) << "carried while it points at no effect";
  shown.setValue(std::wstring(L"GEQ 1"));
  ASSERT_EQ(related.effect(), effects->lookup("GEQ 1"));
  EXPECT_EQ(value(snapshot().effects().find("GEQ 1"), "AutoMode"), 2) << "the carried kinds passed on";
  EXPECT_EQ(owner.last(), "fully");

  owner.clear();
  // A change of effect releases the old one and isolates the new one with the same kinds, so the
  // isolation follows the channel and is not left behind on an effect no channel shows. The old
  // effect also drops the channel from its related list.
  shown.setValue(std::wstring(L"GEQ 2"));
  EXPECT_EQ(value(snapshot().effects().find("GEQ 1"), "AutoMode"), 0) << "the effect left is released";
  EXPECT_TRUE(effects->lookup("GEQ 1")->related().empty());
  EXPECT_EQ(value(snapshot().effects().find("GEQ 2"), "AutoMode"), 2);
  ASSERT_EQ(effects->lookup("GEQ 2")->related().size(), 1u);

  // A name no effect of the tree has: invalid, the effect left released, traced once.
  plat::DebugOutputCapture trace;
  // The same unknown name is written twice because a repeated write is delivered again; the second
  // one must not add another line to the trace.
  shown.setValue(std::wstring(L"FX 9"));
  shown.setValue(std::wstring(L"FX 9"));
  EXPECT_EQ(related.effect(), nullptr);
  EXPECT_EQ(value(snapshot().effects().find("GEQ 2"), "AutoMode"), 0);
  EXPECT_TRUE(effects->lookup("GEQ 2")->related().empty());
  const std::wstring text = trace.text();
  EXPECT_NE(text.find(L"\"EffectToDisplay\" names no effect"), std::wstring::npos) << text;
  // The first and the last occurrence are at the same position, and the check before has shown
  // that there is one, so the text was traced exactly once.
  EXPECT_EQ(text.find(L"names no effect"), text.rfind(L"names no effect")) << "once";
  // The four groups are still isolated and the related effect is invalid again, so together they
  // account for all five children, as they did before any effect was shown.
  EXPECT_EQ(owner.last(), "fully") << "invalid counts as isolated";
}

}  // namespace
