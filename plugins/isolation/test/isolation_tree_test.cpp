// The plug-in object and the isolation model it builds at start over a small
// mixer and a small configuration of the test's own: the root and trees, the
// channels and effects of described types, groups with their merged
// parameter groups, the scope items, the search, and stop and start again.

#include <memory>
#include <string>
#include <vector>

#include "ZelkIsolationImpl.h"
#include "isolation_fixture.h"
#include "mixer/Mixer.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"
#include "zelk_test_env.h"

// Checks the model that the isolation plug-in builds from two inputs: the channels and effects in
// a mixer, and an XML configuration of trees. The fixture starts the mixer plug-in but leaves the
// isolation plug-in unstarted, so a test first adds the mixer items it wants to see and then calls
// start, which writes the configuration and returns the root of the finished model. References
// into that model must not be used after stop. The configuration texts are shared between tests
// and the expected lists follow their order, so a change to one text touches several tests.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace isolationtreetest {

using isolationtest::document;
using isolationtest::tree;

// A group "MISC" as the shipped masters have it, cut down: a parameter group
// started by one function and continued by another, and two functions of one
// name that start a parameter group each.
const char* const kMisc =
    "<Group><Functions>"
    "<Function><ParameterGroups><ParameterGroup><Parameters><Parameter><Name>On/Off</Name></Parameter>"
    "<Parameter><Name>Time</Name></Parameter></Parameters><Name>DELAY</Name>"
    "<FunctionAttribute>Isolate Delay</FunctionAttribute></ParameterGroup></ParameterGroups>"
    "<Name>Delay</Name><AutomationItemName>Pan</AutomationItemName></Function>"
    "<Function><ParameterGroups><ParameterGroup><Parameters><Parameter><Name>HPF On/Off</Name></Parameter>"
    "</Parameters><Name>EQ</Name><FunctionAttribute>Isolate HPF</FunctionAttribute></ParameterGroup>"
    "<ParameterGroup><Parameters><Parameter><Name>Phase</Name></Parameter><Parameter><Name>On/Off</Name>"
    "</Parameter></Parameters><Name>DELAY</Name></ParameterGroup></ParameterGroups><Name>Bus Out</Name></Function>"
    "<Function><ParameterGroups><ParameterGroup><Parameters><Parameter><Name>Level</Name>"
    "<AutomationItemName>Fader</AutomationItemName><ParameterAttribute>Isolate</ParameterAttribute>"
    "<LinkMixerAttribute>AutoMode</LinkMixerAttribute></Parameter></Parameters><Name>FADER</Name>"
    "</ParameterGroup></ParameterGroups><Name>Fader</Name></Function>"
    "<Function><ParameterGroups><ParameterGroup><Parameters><Parameter><Name>Mute</Name></Parameter>"
    "</Parameters><Name>MUTE</Name></ParameterGroup></ParameterGroups><Name>Fader</Name></Function>"
    "<Function><ParameterGroups><ParameterGroup><Parameters/><Name>DELAY</Name>"
    "<FunctionAttribute>Isolate Later</FunctionAttribute></ParameterGroup></ParameterGroups><Name>Late</Name>"
    "</Function>"
    "</Functions><Name>MISC</Name><Button><Name>PanIsolationSelection</Name></Button></Group>";

// A scope group whose two functions both list "PAN LCR".
const char* const kScopeMisc =
    "<Group><Functions>"
    "<Function><ParameterGroups><ParameterGroup><Parameters><Parameter><Name>Ignored</Name></Parameter>"
    "</Parameters><Name>PAN LCR</Name></ParameterGroup><ParameterGroup><Parameters/><Name>INSERT</Name>"
    "</ParameterGroup></ParameterGroups><Name>Pan</Name></Function>"
    "<Function><ParameterGroups><ParameterGroup><Parameters/><Name>PAN LCR</Name></ParameterGroup>"
    "</ParameterGroups><Name>Assign</Name></Function>"
    "</Functions><Name>MISC</Name><Button><Name>Unused</Name></Button></Group>";

// Describes two channel types (Input and VCA), two scopes of the one type Bus, and one effect
// type. Mixer items of other types, such as Matrix or Reverix, are put in by tests to see them
// left out of the channels and effects. The VCA channel has an empty group list and the second
// Input group has no functions, which covers both empty cases.
std::string snapshotTree() {
  return tree("Snapshot",
              "<Channels>"
              "<Channel><Groups>" +
                  std::string(kMisc) +
                  "<Group><Functions/><Name>ALWAYS ISOLATE</Name></Group>"
                  "</Groups><Type>Input</Type><AutomationGroup>Input Channels</AutomationGroup>"
                  "<RelatedEffectAttributes>EffectToDisplay|DEQToDisplay</RelatedEffectAttributes>"
                  "<Attributes><Attribute><Name>Mute Group Assign</Name></Attribute>"
                  "<Attribute><Name>VCA Assign</Name></Attribute></Attributes></Channel>"
                  "<Channel><Groups/><Type>VCA</Type><AutomationGroup>VCA Channels</AutomationGroup></Channel>"
                  "</Channels>"
                  "<Scopes><Scope><Groups>" +
                  std::string(kScopeMisc) +
                  "</Groups><Type>Bus</Type><Name>Master</Name></Scope>"
                  "<Scope><Groups/><Type>Bus</Type><Name>Bus</Name></Scope></Scopes>"
                  "<Effects><Effect><Type>Graphic EQ</Type><AutomationGroup>Graphic EQ</AutomationGroup>"
                  "<Button><Name>GEQIsolateSelection</Name></Button></Effect></Effects>");
}

// A tree with just the Input type, a link to the other tree, and empty scopes and effects. Beside
// snapshotTree it shows which collections follow a tree's own description and which are filled
// from the mixer regardless of it.
std::string showTree() {
  return tree("Show",
              "<Channels><Channel><Groups/><Type>Input</Type><Link>Snapshot</Link>"
              "<AutomationGroup>Input Channels</AutomationGroup></Channel></Channels><Scopes/><Effects/>");
}

// Keeps the collection's order and repeats a name that occurs twice, so one comparison with a
// literal list checks count, order and duplicates together.
std::vector<std::string> names(const zelk::GenericCollection& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.getCount(); ++i)
    out.push_back(items.getAt(i).getName());
  return out;
}

// Lists the attributes in index order, so the tests pin the order in which an item's attributes
// were added as well as their presence.
std::vector<std::string> attributeNames(const zelk::GenericItem& item) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < item.getAttributes().getCount(); ++i)
    out.push_back(item.getAttributes().getAt(i).getName());
  return out;
}

// Returns a copy of the text, so the result does not depend on the attribute keeping its value. A
// test that wants the address of the stored text has to call getValueAsString itself.
std::wstring text(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsString();
}

std::int32_t number(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}

// Counts notifications without looking at which attribute sent them, so one counter should be
// subscribed to one attribute at a time. The attribute is given a plain pointer to it, hence the
// tests call removeEventSink before the counter goes out of scope.
struct Counter final : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++changes; }
  int changes = 0;
};

class IsolationTreeTest : public testing::Test {
 protected:
  // Brings the mixer up first because findMixer looks it up in the host. The isolation plug-in is
  // fetched last and not started here: its model is built at start, and a test must have the
  // chance to fill the mixer before that.
  IsolationTreeTest() {
    host_.mainDirectory = folder_.mainDirectory();
    host_.add(xml_);
    EXPECT_TRUE(host_.start(zelktest::moduleAt(zelktest::declared("ZELK_MIXER_PLUGIN")).plugin()));
    mixer_ = mixer::findMixer(host_);
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    // The cast from the general plug-in interface gives the tests isolation(), through which they
    // look at the tree directly.
    plugin_ = dynamic_cast<isolation::ZelkIsolation*>(plugin);
  }
  ~IsolationTreeTest() override {
    // The isolation plug-in is let go before the host releases the others, since its model was
    // built over the mixer that the host holds.
    plugin_->release();
    host_.releaseAll();
  }

  // Stores the type exactly as given and allows a name to be added twice. Tests use both, with
  // "input" beside "Input" and two channels called "1".
  void channel(const std::string& name, const std::wstring& type) {
    mixer_->channels().add(name).getAttributes().add("Type", type);
  }
  void effect(const std::string& name, const std::wstring& type) {
    mixer_->effects().add(name).getAttributes().add("Type", type);
  }
  // Writes the configuration and starts the plug-in.
  isolation::Isolation& start(const std::string& trees) {
    // The file has to be written before the plug-in starts, because the trees are read from it
    // during start. A second call in one test therefore replaces the configuration for the next
    // start.
    folder_.write(document(trees));
    EXPECT_TRUE(plugin_->start(host_));
    isolation::Isolation* root = plugin_->isolation();
    // EXPECT_TRUE records a failure but lets the function go on, and a fatal ASSERT cannot be used
    // in a function that returns a value. The exception ends the test before a null root is
    // dereferenced.
    if (root == nullptr)
      throw std::runtime_error("no root");
    return *root;
  }

  isolationtest::ConfigurationFolder folder_;
  zelktest::TestHost host_;
  zelktest::XmlPlugin xml_{L"Ta2"};
  mixer::Mixer* mixer_ = nullptr;
  // Released by hand in the destructor, unlike mixer_, which is merely looked up in the host.
  isolation::ZelkIsolation* plugin_ = nullptr;
};

// Covers what holds without a model (name, dependencies, a null root) before start, then searches
// by path through the started plug-in.
TEST_F(IsolationTreeTest, PluginRecordDependenciesAndSearch) {
  EXPECT_EQ(plugin_->name(), L"Isolation");
  std::vector<std::wstring> dependencies;
  for (const PluginDependency& dependency : plugin_->dependencies().dependencies) {
    dependencies.push_back(dependency.name);
    // The message log only hears of a failed start.
    EXPECT_EQ(dependency.kind, dependency.name == L"MessageLog" ? PluginDependency::kWeak : PluginDependency::kStrong);
    EXPECT_TRUE(dependency.productFilter.empty());
  }
  EXPECT_EQ(dependencies, (std::vector<std::wstring>{L"MessageLog", L"Mixer", L"Xml"}));
  EXPECT_EQ(plugin_->isolation(), nullptr) << "no tree before start";

  start(snapshotTree() + showTree());
  // The star stands for every tree. With "Snapshot" and "Show" both configured the path matches
  // one Crossfade in each, hence two results.
  ConstSearchImpl crossfades("Isolation\\Trees\\*\\Attributes\\Crossfade");
  // The cast to const selects the search overload that takes a ConstSearchImpl; the search further
  // down goes through the non-const one and yields attributes that could be changed.
  static_cast<const zelk::Plugin&>(*plugin_).search(crossfades);
  EXPECT_EQ(crossfades.getResults().size(), 2u);
  SearchImpl global("Isolation\\Attributes\\Global Isolation");
  plugin_->search(global);
  // Fatal on purpose, as the next line indexes the first result. The value 1 found there is what
  // the switch holds right after start.
  ASSERT_EQ(global.getResults().size(), 1u);
  EXPECT_EQ(global.getResults()[0]->getValueAsLong(), 1);

  // The path's first element has to name this plug-in's root. "Mixer" does not, and the exception
  // carries that element rather than the whole path.
  ConstSearchImpl other("Mixer\\Channels");
  try {
    static_cast<const zelk::Plugin&>(*plugin_).search(other);
    ADD_FAILURE() << "no failure";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Mixer");
  }
}

TEST_F(IsolationTreeTest, RootAndTreesWithTheirSwitches) {
  // Two trees of one name are configured on purpose. Both are kept in configuration order, and a
  // lookup by name yields the first.
  isolation::Isolation& root = start(tree("Snapshot", "<Channels/><Scopes/><Effects/>") +
                                     tree("Snapshot",
                                          "<Channels/><Scopes/><Effects><Effect><Type>Reverix</Type>"
                                          "<AutomationGroup>R</AutomationGroup></Effect></Effects>"));
  EXPECT_EQ(root.getName(), "Isolation");
  EXPECT_EQ(attributeNames(root),
            (std::vector<std::string>{"Global Isolation", "INPUT FDR ASSN", "OUTPUT FDR ASSN", "TIE LINES"}));
  EXPECT_EQ(number(root, "INPUT FDR ASSN"), 0);
  EXPECT_EQ(names(root.trees()), (std::vector<std::string>{"Snapshot", "Snapshot"}));
  effect("1", L"Reverix");
  EXPECT_EQ(&root.trees().find("Snapshot"), &root.trees().getAt(0)) << "the first of one name";

  const isolation::Tree& snapshot = root.trees().getAt(0);
  EXPECT_EQ(attributeNames(snapshot),
            (std::vector<std::string>{"Use Scope", "Use AutoMode from Scope", "SwitchPosition", "Crossfade"}));
  // Five collections have the indexes 0 to 4, so index 5 below is the first that must throw. For
  // the root the first invalid index is already 1.
  EXPECT_EQ(snapshot.getCollectionCount(), 5u);
  std::vector<std::string> collections;
  for (std::size_t i = 0; i < 5; ++i)
    collections.push_back(snapshot.getCollection(i).getName());
  EXPECT_EQ(collections, (std::vector<std::string>{"Channels", "Effects", "Scopes", "ScopeChannels", "ScopeEffects"}));
  EXPECT_THROW(snapshot.getCollection(5), zelk::InvalidIndexException);
  EXPECT_THROW(root.getCollection(1), zelk::InvalidIndexException);
  EXPECT_EQ(root.getDynamicCollectionCount(), 0u);

  Counter counter;
  zelk::Attribute& global = root.getAttributes().find("Global Isolation");
  global.addEventSink(&counter);
  // The switch holds 1 after start, so writing 1 changes nothing and the count stays 0. Writing 0
  // afterwards is a real change and brings it to 1.
  global.setValue(std::int32_t{1});
  EXPECT_EQ(counter.changes, 0) << "the value it holds tells nobody";
  global.setValue(std::int32_t{0});
  EXPECT_EQ(counter.changes, 1);
  global.removeEventSink(&counter);
}

// Five channels go in: Input, Matrix, VCA, lower-case "input" and Input. "Snapshot" describes
// Input and VCA and keeps three of them; "Show" describes Input alone and keeps two. The match is
// case-sensitive and the mixer's order stays.
TEST_F(IsolationTreeTest, ChannelsOfDescribedTypesInMixerOrder) {
  channel("1", L"Input");
  channel("M1", L"Matrix");
  channel("V1", L"VCA");
  channel("2", L"input");
  channel("1", L"Input");
  isolation::Isolation& root = start(snapshotTree() + showTree());
  const isolation::Tree& snapshot = root.trees().find("Snapshot");
  EXPECT_EQ(names(snapshot.channels()), (std::vector<std::string>{"1", "V1", "1"}));
  // Both channels named "1" are in the model, but a lookup by name reaches the first one. The
  // second can be had by index.
  EXPECT_EQ(&snapshot.channels().find("1"), &snapshot.channels().getAt(0));
  EXPECT_EQ(names(root.trees().find("Show").channels()), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(names(snapshot.scopeChannels()), (std::vector<std::string>{"1", "V1", "1"}))
      << "no scope channel for Matrix or a lower-case type";

  const isolation::Channel& input = snapshot.channels().getAt(0);
  EXPECT_EQ(attributeNames(input),
            (std::vector<std::string>{"AutoMode", "Scope", "IsolationState", "IsolationMode", "Type", "Link",
                                      "AutomationGroupName", "ButtonName", "RelatedEffectAttributeNames"}));
  EXPECT_EQ(text(input, "Type"), L"Input");
  // The Input description of this tree has no Link element. The attribute exists all the same and
  // holds an empty text, so readers can test for emptiness without first looking whether it is
  // there.
  EXPECT_EQ(text(input, "Link"), L"");
  EXPECT_EQ(text(input, "AutomationGroupName"), L"Input Channels");
  // The configuration gives one text, "EffectToDisplay|DEQToDisplay", which is split at the bar
  // into two array entries.
  EXPECT_EQ(input.getAttributes().find("RelatedEffectAttributeNames").getValueAsStringArray(),
            (zelk::StringArray{L"EffectToDisplay", L"DEQToDisplay"}));
  EXPECT_EQ(names(input.channelAttributes()), (std::vector<std::string>{"Mute Group Assign", "VCA Assign"}));
  EXPECT_EQ(attributeNames(input.channelAttributes().getAt(1)), (std::vector<std::string>{"AutoMode"}));
  EXPECT_EQ(names(input.groups()), (std::vector<std::string>{"MISC", "ALWAYS ISOLATE"}));
  // A channel has two collections, its attributes and its groups, so index 2 is one past the end.
  EXPECT_THROW(input.getCollection(2), zelk::InvalidIndexException);
  EXPECT_EQ(text(root.trees().find("Show").channels().getAt(0), "Link"), L"Snapshot");

  const isolation::Group& always = input.groups().getAt(1);
  EXPECT_EQ(always.parameterGroups().getCount(), 0u) << "a group without functions";
  EXPECT_EQ(attributeNames(always), (std::vector<std::string>{"AutoMode", "Scope", "IsolationState", "ButtonName"}));
  EXPECT_EQ(text(always, "ButtonName"), L"");
  EXPECT_TRUE(snapshot.channels().getAt(1).groups().getCount() == 0);

  Counter counter;
  // The tree is looked at through const references, while subscribing and setting need a mutable
  // attribute, hence the cast. Writing 0 brings no notification, which shows that the state starts
  // at 0.
  zelk::Attribute& state = const_cast<isolation::Channel&>(input).getAttributes().find("IsolationState");
  state.addEventSink(&counter);
  state.setValue(std::int32_t{0});
  EXPECT_EQ(counter.changes, 0);
  state.removeEventSink(&counter);
}

// Follows "DELAY" through three functions. "Delay" starts it with On/Off and Time, "Bus Out" adds
// Phase and another On/Off, and "Late" adds no parameter but a new function attribute. The result
// is one group with four parameters, in which the repeated On/Off is not merged.
TEST_F(IsolationTreeTest, ParameterGroupsMergeAcrossFunctions) {
  channel("1", L"Input");
  isolation::Isolation& root = start(snapshotTree());
  const isolation::Group& misc = root.trees().getAt(0).channels().getAt(0).groups().find("MISC");
  EXPECT_EQ(text(misc, "ButtonName"), L"PanIsolationSelection");
  // The groups stand in the order of their first appearance. "DELAY" stays in front although later
  // functions add to it.
  EXPECT_EQ(names(misc.parameterGroups()), (std::vector<std::string>{"DELAY", "EQ", "FADER", "MUTE"}));

  const isolation::ParameterGroup& delay = misc.parameterGroups().find("DELAY");
  EXPECT_EQ(attributeNames(delay), (std::vector<std::string>{"AutoMode", "Scope", "IsolationState",
                                                             "ControllingFunctionName", "FunctionAttributeName"}));
  // The function that started the group remains its controlling function, whereas the function
  // attribute is overwritten by a later one that gives a value.
  EXPECT_EQ(text(delay, "ControllingFunctionName"), L"Delay");
  EXPECT_EQ(text(delay, "FunctionAttributeName"), L"Isolate Later") << "the last one given wins";
  EXPECT_EQ(names(delay.parameters()), (std::vector<std::string>{"On/Off", "Time", "Phase", "On/Off"}));
  EXPECT_EQ(&delay.parameters().find("On/Off"), &delay.parameters().getAt(0));
  const isolation::Parameter& phase = delay.parameters().getAt(2);
  EXPECT_EQ(attributeNames(phase),
            (std::vector<std::string>{"AutoMode", "Scope", "IsolationState", "FunctionName", "AutomationItemNameGroup",
                                      "AutomationItemNameParameter", "ParameterAttributeName", "ValidAttributeName",
                                      "AutomationAutoMode", "LinkMixerAttributeName"}));
  // A parameter remembers the function that listed it, here "Bus Out", even though "Delay"
  // controls the group.
  EXPECT_EQ(text(phase, "FunctionName"), L"Bus Out");
  // "Bus Out" gives no AutomationItemName, so its own name stands in. "Delay" gives "Pan", which
  // is what On/Off shows below. The parameter's part works alike: Phase falls back to its name,
  // while Level uses the given "Fader".
  EXPECT_EQ(text(phase, "AutomationItemNameGroup"), L"Bus Out");
  EXPECT_EQ(text(phase, "AutomationItemNameParameter"), L"Phase");
  EXPECT_EQ(text(delay.parameters().getAt(0), "AutomationItemNameGroup"), L"Pan");

  // Two separate functions are called "Fader", each starting one of these groups. Neither group
  // may be lost or joined to the other because of the equal function name.
  for (const char* name : {"FADER", "MUTE"}) {
    EXPECT_EQ(text(misc.parameterGroups().find(name), "ControllingFunctionName"), L"Fader") << name;
    EXPECT_EQ(text(misc.parameterGroups().find(name), "FunctionAttributeName"), L"") << name;
  }
  const isolation::Parameter& level = misc.parameterGroups().find("FADER").parameters().getAt(0);
  EXPECT_EQ(text(level, "AutomationItemNameParameter"), L"Fader");
  EXPECT_EQ(text(level, "ParameterAttributeName"), L"Isolate");
  EXPECT_EQ(text(level, "LinkMixerAttributeName"), L"AutoMode");
  EXPECT_EQ(text(level, "ValidAttributeName"), L"");
  EXPECT_EQ(number(level, "AutomationAutoMode"), 0);
}

// The parameters made from one definition, in every channel of its type,
// hold its texts in one block (the same text at one address) until one of
// them is set.
TEST_F(IsolationTreeTest, ParametersOfOneDefinitionShareItsTextsUntilOneIsSet) {
  channel("1", L"Input");
  channel("2", L"Input");
  isolation::Isolation& root = start(snapshotTree());
  // Index 2 in "DELAY" is Phase, contributed by "Bus Out". The return type is spelled out as a
  // reference because a lambda without it would return by value, and the comparison of addresses
  // needs the parameter in the model itself.
  const auto phaseOf = [&](std::size_t c) -> isolation::Parameter& {
    return root.trees()
        .getAt(0)
        .channels()
        .getAt(c)
        .groups()
        .find("MISC")
        .parameterGroups()
        .find("DELAY")
        .parameters()
        .getAt(2);
  };
  zelk::Attribute& first = phaseOf(0).getAttributes().find("FunctionName");
  zelk::Attribute& second = phaseOf(1).getAttributes().find("FunctionName");
  EXPECT_EQ(first.getValueAsString(), L"Bus Out");
  // Compares addresses and not characters: equal texts held twice would pass the other checks but
  // fail this one.
  EXPECT_EQ(&first.getValueAsString(), &second.getValueAsString());
  // Setting one parameter must detach it from the shared block. If the write went into the block,
  // the other channel's parameter would read "Changed" as well.
  first.setValue(std::wstring(L"Changed"));
  EXPECT_EQ(first.getValueAsString(), L"Changed");
  EXPECT_EQ(second.getValueAsString(), L"Bus Out");
  EXPECT_EQ(text(phaseOf(1), "AutomationItemNameParameter"), L"Phase");
}

// Separates the two ways an effect enters a tree. "Reverix" is not described, so it is missing
// from effects, yet it appears in scopeEffects of both trees.
TEST_F(IsolationTreeTest, EffectsAndScopeItems) {
  channel("1", L"Input");
  channel("2 Bus", L"Bus");
  effect("1", L"Reverix");
  effect("GEQ 1", L"Graphic EQ");
  effect("GEQ 2", L"Graphic EQ");
  isolation::Isolation& root = start(snapshotTree() + showTree());
  const isolation::Tree& snapshot = root.trees().find("Snapshot");
  EXPECT_EQ(names(snapshot.effects()), (std::vector<std::string>{"GEQ 1", "GEQ 2"}));
  const isolation::Effect& geq = snapshot.effects().getAt(0);
  EXPECT_EQ(attributeNames(geq),
            (std::vector<std::string>{"AutoMode", "IsolationState", "Type", "AutomationGroupName", "ButtonName"}));
  EXPECT_EQ(text(geq, "AutomationGroupName"), L"Graphic EQ");
  EXPECT_EQ(text(geq, "ButtonName"), L"GEQIsolateSelection");

  const isolation::Tree& show = root.trees().find("Show");
  EXPECT_EQ(show.effects().getCount(), 0u);
  EXPECT_EQ(show.scopes().getCount(), 0u);
  // Both trees give the same scope items although "Show" configures no scopes and no effects, so
  // these two collections do not depend on the tree's description.
  for (const isolation::Tree* each : {&snapshot, &show}) {
    EXPECT_EQ(names(each->scopeEffects()), (std::vector<std::string>{"1", "GEQ 1", "GEQ 2"}));
    EXPECT_EQ(attributeNames(each->scopeEffects().getAt(0)), (std::vector<std::string>{"Scope", "AutoMode"}));
    EXPECT_EQ(names(each->scopeChannels()), (std::vector<std::string>{"1", "2 Bus"}));
    EXPECT_EQ(attributeNames(each->scopeChannels().getAt(1)), (std::vector<std::string>{"Scope"}));
  }

  EXPECT_EQ(names(snapshot.scopes()), (std::vector<std::string>{"Master", "Bus"}));
  const isolation::Scope& master = snapshot.scopes().find("Master");
  // The two scopes share the type "Bus" and differ in name alone, so they must stay two items.
  EXPECT_NE(&master, &snapshot.scopes().find("Bus"));
  EXPECT_EQ(text(master, "Type"), L"Bus");
  const isolation::Group& misc = master.groups().getAt(0);
  // A group under a scope has fewer attributes than one under a channel: the configured button
  // "Unused" leaves no ButtonName, and there is no IsolationState.
  EXPECT_EQ(attributeNames(misc), (std::vector<std::string>{"AutoMode", "Scope"}));
  // Both functions list "PAN LCR", which appears once, at its first position. The parameter
  // "Ignored" in it is dropped, so the group has no parameters.
  EXPECT_EQ(names(misc.parameterGroups()), (std::vector<std::string>{"PAN LCR", "INSERT"}));
  const isolation::ParameterGroup& pan = misc.parameterGroups().getAt(0);
  EXPECT_EQ(attributeNames(pan), (std::vector<std::string>{"Scope", "AutoMode"}));
  EXPECT_EQ(pan.parameters().getCount(), 0u);
}

// The second start uses a different configuration, so a tree left over from the first would show
// up as an additional "Snapshot" in the list.
TEST_F(IsolationTreeTest, StopDropsTheTreeAndStartBuildsItAnew) {
  channel("1", L"Input");
  start(snapshotTree());
  plugin_->stop();
  EXPECT_EQ(plugin_->isolation(), nullptr);
  EXPECT_EQ(plugin_->getRoot(), nullptr);

  isolation::Isolation& again = start(showTree());
  EXPECT_EQ(names(again.trees()), (std::vector<std::string>{"Show"}));
}

// A failed start keeps no tree; the exception leaves start.
TEST_F(IsolationTreeTest, AStartThatFailsKeepsNoTree) {
  channel("1", L"Input");
  // The first start succeeds so that there is a tree to lose. The null root afterwards then shows
  // that a failed start also drops the earlier model.
  start(snapshotTree());

  // A channel without a "Type" attribute cannot be matched against the described types and makes
  // the start fail, rather than being passed over like a channel of an unknown type.
  mixer_->channels().add("no type");
  folder_.write(document(snapshotTree()));
  EXPECT_FALSE(plugin_->start(host_));
  EXPECT_EQ(plugin_->isolation(), nullptr);

  folder_.write(document(tree("Snapshot", "<Channels/><Scopes/>")));
  EXPECT_FALSE(plugin_->start(host_));
  EXPECT_EQ(plugin_->isolation(), nullptr);
}

TEST_F(IsolationTreeTest, ATypeThatIsNotAStringFailsTheStart) {
  // Added directly, because the fixture's channel helper can write nothing but text. The plug-in
  // is also started directly below, since the start helper expects success.
  mixer_->channels().add("1").getAttributes().add("Type", std::int32_t{3});
  folder_.write(document(snapshotTree()));
  EXPECT_FALSE(plugin_->start(host_));
  EXPECT_EQ(plugin_->isolation(), nullptr);
}

}  // namespace isolationtreetest
