// "Isolation" started by the host on the shipped configuration for every
// model, after the plug-ins it needs and the tree factory that fills the
// mixer: each tree's channels, effects, scope channels and scope effects
// against the mixer, and what the shipped file gives the channels' groups
// (checks of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace isolation_models {

// What is expected to differ between models; everything else in the first check is the same for
// each of them.
struct Model {
  const wchar_t* name;
  bool dynamicEqs;            // the model has dynamic equalisers
  bool busDynamics;           // the buses have the function "Dynamics"
  int auxSends;               // "AUX<k> SEND" groups of an input
  std::size_t auxParameters;  // parameters of each
};

// Each model the checks run on needs a row. Ke1 is the exception among them: 24 sends of 7
// parameters, where the other rows have 32 sends of 14.
const Model kModels[] = {
    {L"Ke1", false, false, 24, 7},   {L"Ke1k", true, false, 32, 14},  {L"Ta2", false, false, 32, 14},
    {L"Ru2r", false, false, 32, 14}, {L"De2d", true, false, 32, 14},  {L"Ke3k", true, false, 32, 14},
    {L"Zo4", false, false, 32, 14},  {L"Ze4v", false, false, 32, 14}, {L"Ke5k", true, true, 32, 14},
    {L"Di6", false, false, 32, 14},  {L"Ta6r", false, false, 32, 14}, {L"Ke7k", true, true, 32, 14},
};

// Returns a reference into the constant table, so callers may keep it. An unknown model throws, so
// a new one cannot pass unchecked until it gets a row.
const Model& rowOf(const std::wstring& model) {
  for (const Model& row : kModels)
    if (model == row.name) return row;
  throw std::runtime_error("no row of the model " + plat::toUtf8(model));
}

// Names come in index order, so comparing two of these lists checks order and count along with the
// names.
std::vector<std::string> names(const zelk::GenericCollection& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.getCount(); ++i)
    out.push_back(items.getAt(i).getName());
  return out;
}

// Reads an attribute as a wide string whatever its type, which lets the checks compare against
// plain literals.
std::wstring text(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsString();
}

// The names of the mixer's channels (or effects) whose "Type" is among the types.
template <class Items>
std::vector<std::string> ofTypes(const Items& items, const std::set<std::wstring>& types) {
  // The result follows the order of the items, not of the set. This is the order the trees are
  // expected to keep.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.getCount(); ++i)
    if (types.contains(text(items.getAt(i), "Type")))
      out.push_back(items.getAt(i).getName());
  return out;
}

// Holds one started model for the checks below. The pointers are borrowed from the host, which
// must outlive this object. Either lookup can give null, so the checks assert the pointers they
// use before going on.
class IsolationOnAModel {
 public:
  explicit IsolationOnAModel(const zelktest::StartedModel& model)
      : host_(&model.host()),
        model_(rowOf(model.model())),
        mixer_(mixer::findMixer(host_->plugins())),
        isolation_(isolation::findIsolation(host_->plugins())) {}

  void theTreesFollowTheMixer();
  // What the shipped file gives, on one model.
  void groupsParameterGroupsAndScopes();

 private:
  // Finds the first channel by index whose "Type" matches. It throws when there is none, because a
  // fatal test assertion cannot be used in a function that returns a value.
  const isolation::Channel& firstOf(const isolation::Tree& tree, const std::wstring& type) {
    for (std::size_t i = 0; i < tree.channels().getCount(); ++i)
      if (text(tree.channels().getAt(i), "Type") == type)
        return tree.channels().getAt(i);
    throw std::runtime_error("no channel of that type");
  }

  // Must stay declared ahead of mixer_ and isolation_: members are initialised in declaration
  // order, and both are looked up through it.
  zelkhost::InProcessHost* host_;
  const Model& model_;
  mixer::Mixer* mixer_;
  isolation::Isolation* isolation_;
};

void IsolationOnAModel::theTreesFollowTheMixer() {
  const Model& model = model_;
  ASSERT_NE(mixer_, nullptr);
  ASSERT_NE(isolation_, nullptr);
  const std::vector<std::wstring> started = host_->loadedPlugins();
  // Gives the position in the list of loaded plug-ins. A name not in it gets the end position,
  // which Isolation cannot exceed, so a missing predecessor fails the comparisons below.
  const auto at = [&](const wchar_t* name) {
    return std::find(started.begin(), started.end(), name) - started.begin();
  };
  EXPECT_GT(at(L"Isolation"), at(L"Xml"));
  EXPECT_GT(at(L"Isolation"), at(L"Mixer"));
  EXPECT_GT(at(L"Isolation"), at(L"TreeFactory")) << "the mixer is filled before";

  ASSERT_EQ(names(isolation_->trees()), (std::vector<std::string>{"Snapshot", "Show"}));
  const isolation::Tree& snapshot = isolation_->trees().find("Snapshot");
  const isolation::Tree& show = isolation_->trees().find("Show");
  const mixer::Channels& channels = mixer_->channels();
  const mixer::Effects& effects = mixer_->effects();
  // Guards the list comparisons that follow: with an unfilled mixer, two empty lists would match
  // and prove nothing.
  ASSERT_GT(channels.getCount(), 100u);

  // Snapshot takes the VCA channels in and Show does not. Both lists must keep the mixer's order.
  EXPECT_EQ(names(snapshot.channels()), ofTypes(channels, {L"Input", L"Bus", L"VCA", L"Master"}));
  EXPECT_EQ(names(show.channels()), ofTypes(channels, {L"Input", L"Bus", L"Master"}));
  const std::vector<std::string> dynamicEqs = ofTypes(effects, {L"DynamicEQ"});
  // Checks the mixer against the table before the table is used to choose the expected effect
  // types.
  EXPECT_EQ(!dynamicEqs.empty(), model.dynamicEqs);
  std::set<std::wstring> effectTypes = {L"Graphic EQ", L"Reverix"};
  if (model.dynamicEqs)
    effectTypes.insert(L"DynamicEQ");
  EXPECT_EQ(names(snapshot.effects()), ofTypes(effects, effectTypes));
  EXPECT_FALSE(ofTypes(effects, {L"Reverix"}).empty());
  EXPECT_EQ(show.effects().getCount(), 0u);
  // The scope lists do not depend on the tree's own lists: Show has no effects and no VCA channels
  // of its own, yet its scope channels include the VCAs and its scope effects are all the mixer's
  // effects.
  for (const isolation::Tree* tree : {&snapshot, &show}) {
    EXPECT_EQ(names(tree->scopeChannels()), ofTypes(channels, {L"Input", L"Bus", L"VCA", L"Master"}));
    std::vector<std::string> all;
    for (std::size_t i = 0; i < effects.getCount(); ++i)
      all.push_back(effects.getAt(i).getName());
    EXPECT_EQ(names(tree->scopeEffects()), all);
  }

  // The sends are spread over two groups but numbered through, so they are collected in group
  // order and compared as one list. For Ke1 that is "AUX1 SEND" to "AUX24 SEND".
  std::vector<std::string> auxNames;
  // If the smallest and the largest count both equal the table's number, every send has exactly
  // that many parameters. Without sends, shortest would stay 1000 and fail.
  std::size_t shortest = 1000, longest = 0;
  const isolation::Channel& input = firstOf(snapshot, L"Input");
  for (const char* group : {"Bus 1-16", "Bus 17-32"}) {
    const isolation::ParameterGroups& sends = input.groups().find(group).parameterGroups();
    for (std::size_t i = 0; i < sends.getCount(); ++i) {
      auxNames.push_back(sends.getAt(i).getName());
      shortest = std::min(shortest, sends.getAt(i).parameters().getCount());
      longest = std::max(longest, sends.getAt(i).parameters().getCount());
    }
  }
  std::vector<std::string> expected;
  for (int k = 1; k <= model.auxSends; ++k)
    expected.push_back("AUX" + std::to_string(k) + " SEND");
  EXPECT_EQ(auxNames, expected);
  EXPECT_EQ(shortest, model.auxParameters);
  EXPECT_EQ(longest, model.auxParameters);

  const isolation::ParameterGroups& busDynamics = firstOf(snapshot, L"Bus").groups().find("Dynamics").parameterGroups();
  // GATE is there only on models whose buses have dynamics, COMP on every model. The Bus scope is
  // checked for the same difference, since its groups are defined separately from the channel's.
  EXPECT_EQ(busDynamics.contains("GATE"), model.busDynamics);
  EXPECT_TRUE(busDynamics.contains("COMP"));
  EXPECT_EQ(snapshot.scopes().find("Bus").groups().find("Dynamics").parameterGroups().contains("GATE"),
            model.busDynamics);
}

void IsolationOnAModel::groupsParameterGroupsAndScopes() {
  ASSERT_NE(isolation_, nullptr);
  const isolation::Tree& snapshot = isolation_->trees().find("Snapshot");

  // This parameter group is fed by more than one function. "Delay" comes first and becomes the
  // controlling one; "Phase" is added by "Bus Out", stands last and keeps that function's name and
  // automation item name.
  const isolation::ParameterGroup& delay =
      firstOf(snapshot, L"Master").groups().find("MISC").parameterGroups().find("DELAY");
  EXPECT_EQ(names(delay.parameters()), (std::vector<std::string>{"On/Off", "Time", "Phase"}));
  EXPECT_EQ(text(delay, "ControllingFunctionName"), L"Delay");
  EXPECT_EQ(text(delay, "FunctionAttributeName"), L"Isolate Delay");
  EXPECT_EQ(text(delay.parameters().find("Phase"), "FunctionName"), L"Bus Out");
  EXPECT_EQ(text(delay.parameters().find("Phase"), "AutomationItemNameGroup"), L"Bus Out");

  for (const wchar_t* type : {L"Bus", L"Input"}) {
    const isolation::ParameterGroups& misc = firstOf(snapshot, type).groups().find("MISC").parameterGroups();
    const isolation::ParameterGroup& pan = misc.find("PAN LCR");
    EXPECT_EQ(text(pan, "FunctionAttributeName"), L"Isolate Pan LCR");
    // Parameter name and automation item name differ here: "Mix LR On/Off" is stored under "Mix
    // LR".
    EXPECT_EQ(text(pan.parameters().find("Mix LR On/Off"), "AutomationItemNameParameter"), L"Mix LR");
    EXPECT_EQ(text(pan.parameters().find("Mix C On/Off"), "AutomationItemNameParameter"), L"Mix C");
    EXPECT_EQ(text(pan.parameters().find("Mix C On/Off"), "FunctionName"), L"Assign");
    EXPECT_EQ(text(misc.find("FADER"), "ControllingFunctionName"), L"Fader");
    EXPECT_EQ(text(misc.find("MUTE"), "ControllingFunctionName"), L"Fader");
    EXPECT_EQ(text(misc.find("FADER").parameters().find("Level"), "LinkMixerAttributeName"), L"AutoMode");
  }

  const isolation::Parameter& ratio = firstOf(snapshot, L"Input")
                                          .groups()
                                          .find("Dynamics")
                                          .parameterGroups()
                                          .find("COMP")
                                          .parameters()
                                          .find("Compressor Ratio");
  EXPECT_EQ(text(ratio, "FunctionName"), L"Compressor/Limiter");
  EXPECT_EQ(text(ratio, "AutomationItemNameGroup"), L"Dynamics");
  const isolation::ParameterGroups& vca = firstOf(snapshot, L"VCA").groups().find("VCA").parameterGroups();
  // The inner loops cover each parameter of the three groups: their item names are empty, not
  // replaced by the parameter's name as they would be if the element were absent.
  EXPECT_EQ(names(vca), (std::vector<std::string>{"LABEL", "FADER", "ASSIGN"}));
  for (std::size_t i = 0; i < vca.getCount(); ++i)
    for (std::size_t j = 0; j < vca.getAt(i).parameters().getCount(); ++j)
      EXPECT_EQ(text(vca.getAt(i).parameters().getAt(j), "AutomationItemNameParameter"), L"");
  EXPECT_EQ(
      text(firstOf(snapshot, L"Input").groups().find("Input").parameterGroups().find("GAIN").parameters().find("Gain"),
           "AutomationItemNameParameter"),
      L"Gain");
  EXPECT_EQ(firstOf(snapshot, L"Input").getAttributes().find("RelatedEffectAttributeNames").getValueAsStringArray(),
            (zelk::StringArray{L"EffectToDisplay", L"DEQToDisplay"}));
  EXPECT_EQ(names(firstOf(snapshot, L"Bus").channelAttributes()),
            (std::vector<std::string>{"Mute Group Assign", "VCA Assign"}));
  EXPECT_EQ(firstOf(snapshot, L"Master").channelAttributes().getCount(), 0u);

  EXPECT_EQ(names(snapshot.scopes()), (std::vector<std::string>{"Input", "Bus", "Master", "VCA", "Misc"}));
  const isolation::Scope& misc = snapshot.scopes().find("Misc");
  EXPECT_EQ(names(misc.groups()), (std::vector<std::string>{"FX", "ASSIGN"}));
  EXPECT_EQ(names(misc.groups().find("FX").parameterGroups()),
            (std::vector<std::string>{"FX1", "FX2", "FX3", "FX4", "FX5", "FX6", "FX7", "FX8"}));
  EXPECT_EQ(names(misc.groups().find("ASSIGN").parameterGroups()),
            (std::vector<std::string>{"INPUT FDR ASSN", "INPUT FDR PAGE", "OUTPUT FDR ASSN", "OUTPUT FDR PAGE",
                                      "TCX ROW ASSN", "TCX ROW PAGE", "FDR ENC ASSN", "FDR ENC PAGE"}));
  // A scope's name and type are separate: the scope "Master" has the type "Bus".
  EXPECT_EQ(text(snapshot.scopes().find("Master"), "Type"), L"Bus");

  const isolation::Tree& show = isolation_->trees().find("Show");
  // Show has no scopes of its own; each of its channels names Snapshot as its link instead.
  EXPECT_EQ(show.scopes().getCount(), 0u);
  for (std::size_t i = 0; i < show.channels().getCount(); ++i)
    EXPECT_EQ(text(show.channels().getAt(i), "Link"), L"Snapshot");

  // Reaches one attribute through the host by its full path, in which collection names and item
  // names alternate after the plug-in's name. This also covers the search through every level of
  // the model. The value is the function's item name, "Equalizer", not the group's name "EQ".
  const zelk::Attribute* group = host_->getAttribute(
      "Isolation\\Trees\\Snapshot\\Channels\\1\\Groups\\EQ\\ParameterGroups\\EQ\\Parameters\\LF Gain\\Attributes\\"
      "AutomationItemNameGroup");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getValueAsString(), L"Equalizer");
}

// The second check lists Ke7k alone, because its literals describe the file as that model sees it;
// the first takes what differs from kModels and names no model.
const zelktest::ModelChecks<IsolationOnAModel> kIsolationChecks{
    "Isolation",
    {
        {"TheTreesFollowTheMixer", &IsolationOnAModel::theTreesFollowTheMixer},
        {"ShippedIsolation.GroupsParameterGroupsAndScopes",
         &IsolationOnAModel::groupsParameterGroupsAndScopes,
         {L"Ke7k"}},
    }};

}  // namespace isolation_models
