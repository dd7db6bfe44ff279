// The copy/paste client on the shipped system of every model (checks of the
// program models_test, zelktest/model_checks.h): the plug-in started after
// its neighbours, its client in "Empty" and the control bay's copy/paste
// machine in "CopyPaste Off". Then, with the started plug-in stopped for the
// check and started again after it, a client made as the plug-in's start
// makes it, in a recording state, over the real neighbours: nothing traced,
// an element per input and bus and for "Mix L" only, one per reverb, graphic
// EQ and dynamic EQ, each input's groups as the shipped file gives them;
// input 3's "Copy Equalizer" marks its equaliser and reaches the state; a
// second client after the first is gone takes the select keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "copypasteclient/CopyPasteClientImpl.h"
#include "copypasteclient/ZelkCopyPasteClient.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "recording_state.h"
#include "selection/Selection.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugins.h"
#include "zelktest/model_checks.h"

namespace copypasteclient_models {

std::string typeOf(const zelk::GenericItem& item) {
  const zelk::Attribute* type = item.getAttributes().lookup("Type");
  return type != nullptr && type->getType() == zelk::kTypeString ? plat::narrowLow8(type->getValueAsString())
                                                                 : std::string();
}

class CopyPasteClientOnAModel {
 public:
  explicit CopyPasteClientOnAModel(const zelktest::StartedModel& model)
      : model_(model), host_(&model.host().plugins()) {}

  void startsAfterItsNeighboursInEmptyWithTheMachineOff();
  void startsOverTheShippedTreeWithNothingTraced();
  void aCopySwitchMarksAnInputsEqualizerAndReachesTheState();

 private:
  // The "Group" nodes of the shipped file's "Input" functions, as the model sees them.
  std::size_t inputGroups();

  zelktest::StartedModel model_;
  zelk::Plugins* host_;
};

// The started plug-in stopped while a check makes clients of its own, and
// started again after.
class ShippedClientStopped {
 public:
  explicit ShippedClientStopped(zelk::Plugins& host)
      : host_(host), plugin_(host.getPlugin(copypasteclient::ZelkCopyPasteClient::pluginName)) {
    if (plugin_ != nullptr) plugin_->stop();
  }
  ~ShippedClientStopped() {
    if (plugin_ != nullptr) EXPECT_TRUE(plugin_->start(host_));
  }
  ShippedClientStopped(const ShippedClientStopped&) = delete;
  ShippedClientStopped& operator=(const ShippedClientStopped&) = delete;

 private:
  zelk::Plugins& host_;
  zelk::Plugin* plugin_;
};

void CopyPasteClientOnAModel::startsAfterItsNeighboursInEmptyWithTheMachineOff() {
  model_.expectStartedAfter(copypasteclient::ZelkCopyPasteClient::pluginName,
                            {L"Status", L"CopyPaste", L"Selection", L"Clipboard", L"ClipboardLibraryManagement",
                             L"ChannelGrouping", L"Xml", L"Mixer", L"VirtualDesk", L"Events"});
  zelk::Attribute* state =
      host_->getAttribute("Status\\Categories\\Desk\\Parameters\\CopyPaste\\Attributes\\CopyPasteClientState");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->getValueAsString(), L"Empty");
  zelk::Attribute* machine = host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\CopyPasteStateMachine");
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->getValueAsString(), L"CopyPaste Off");
}

std::size_t CopyPasteClientOnAModel::inputGroups() {
  std::unique_ptr<xml::Document> document = xml::findXml(*host_)->createDocument();
  document->load(copypasteclient::copyConfigurationPath(host_->getValue(L"MainDirectory")));
  std::unique_ptr<xml::Nodes> channels = document->findNodes(std::wstring(L"CopyPaste/Channels/Channel"));
  for (std::int32_t c = 0; c < channels->getCount(); ++c) {
    std::unique_ptr<xml::Node> channel = channels->getAt(c);
    if (channel->findNode(std::string("Type"))->getValueAsStringNarrow() != "Input") continue;
    std::size_t groups = 0;
    std::unique_ptr<xml::Nodes> functions = channel->findNodes(std::string("Functions/Function"));
    for (std::int32_t f = 0; f < functions->getCount(); ++f)
      groups += static_cast<std::size_t>(functions->getAt(f)->findNodes(std::string("Groups/Group"))->getCount());
    return groups;
  }
  return 0;
}

void CopyPasteClientOnAModel::startsOverTheShippedTreeWithNothingTraced() {
  mixer::Mixer* mixer = mixer::findMixer(*host_);
  selection::Selection* selection = selection::findSelection(*host_);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(selection, nullptr);
  std::size_t inputs = 0;
  std::size_t buses = 0;
  for (std::size_t i = 0; i < mixer->channels().getCount(); ++i) {
    const std::string type = typeOf(mixer->channels().getAt(i));
    inputs += type == "Input";
    buses += type == "Bus";
  }
  std::size_t effects = 0;
  for (std::size_t i = 0; i < mixer->effects().getCount(); ++i) {
    const std::string type = typeOf(mixer->effects().getAt(i));
    effects += type == "Reverix" || type == "Graphic EQ" || type == "DynamicEQ";
  }
  const std::size_t groupsPerInput = inputGroups();
  ASSERT_GT(groupsPerInput, 10u);

  const ShippedClientStopped stopped(*host_);
  plat::DebugOutputCapture trace;
  copypasteclienttest::RecordingState state(L"Empty");
  auto client = std::make_unique<copypasteclient::CopyPasteClientImpl>(*host_, state);
  const copypasteclient::Channels& channels = client->channels();
  EXPECT_EQ(channels.elementCount(), inputs + buses + 1);
  EXPECT_NE(channels.elementOf(mixer->channels().find("Mix L")), nullptr);
  EXPECT_EQ(channels.elementOf(mixer->channels().find("Mix R")), nullptr);
  EXPECT_EQ(client->effects().elementCount(), effects);
  for (std::size_t i = 0; i < mixer->channels().getCount(); ++i) {
    const mixer::Channel& channel = mixer->channels().getAt(i);
    if (typeOf(channel) == "Input") {
      ASSERT_NE(channels.elementOf(channel), nullptr) << channel.getName();
      EXPECT_EQ(channels.elementOf(channel)->groupCount(), groupsPerInput) << channel.getName();
    }
  }
  // The related graphic EQ of every bus and of "Mix L".
  EXPECT_EQ(client->channelOfEffect(mixer->effects().find("1 Bus Graphic Equalizer")),
            &mixer->channels().find("1 Bus"));
  EXPECT_EQ(client->channelOfEffect(mixer->effects().find("Mix L Graphic Equalizer")),
            &mixer->channels().find("Mix L"));
  std::printf("[ copypasteclient ] %zu channel elements, %zu effect elements, %zu groups\n", channels.elementCount(),
              client->effects().elementCount(), channels.groupCount() + client->effects().groupCount());
  EXPECT_TRUE(selection->isRegistered(L"CopySource"));
  EXPECT_TRUE(selection->isRegistered(L"PasteDestination"));

  // Gone, it is no mediator any more; a second client takes the keys.
  client.reset();
  EXPECT_FALSE(selection->isRegistered(L"CopySource"));
  EXPECT_FALSE(selection->isRegistered(L"PasteDestination"));
  client = std::make_unique<copypasteclient::CopyPasteClientImpl>(*host_, state);
  EXPECT_TRUE(selection->isRegistered(L"CopySource"));
  state.take();
  selection->activate(L"CopySource", true);
  zelk::Attribute* key = host_->getAttribute("VirtualDesk\\Strips\\1\\Buttons\\Select\\Attributes\\Value");
  ASSERT_NE(key, nullptr);
  key->setValue(std::int32_t{1});
  key->setValue(std::int32_t{0});
  selection->deactivate(std::wstring(L"CopySource"));
  const std::vector<std::string> journal = state.take();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "select 1"), journal.end()) << testing::PrintToString(journal);
  client.reset();
  EXPECT_EQ(trace.text(), L"");
}

void CopyPasteClientOnAModel::aCopySwitchMarksAnInputsEqualizerAndReachesTheState() {
  mixer::Mixer* mixer = mixer::findMixer(*host_);
  ASSERT_NE(mixer, nullptr);
  const ShippedClientStopped stopped(*host_);
  copypasteclienttest::RecordingState state(L"Empty");
  auto client = std::make_unique<copypasteclient::CopyPasteClientImpl>(*host_, state);
  state.take();
  zelk::Attribute* key = host_->getAttribute("Mixer\\Channels\\3\\Functions\\Equalizer\\Attributes\\Copy Equalizer");
  ASSERT_NE(key, nullptr);
  mixer::Channel& input = mixer->channels().find("3");
  mixer::Function& equalizer = input.functions().find("Equalizer");
  key->setValue(std::int32_t{1});
  EXPECT_EQ(equalizer.getAttributes().find("Copy").getValueAsLong(), 2);
  for (const char* parameter : {"On/Off", "LF Gain", "HF Frequency", "Last Selected Band"})
    EXPECT_EQ(equalizer.parameters().find(parameter).getAttributes().find("Copy").getValueAsLong(), 2) << parameter;
  EXPECT_EQ(input.getAttributes().find("Copy").getValueAsLong(), 1);
  EXPECT_EQ(input.functions().find("Dynamics").getAttributes().find("Copy").getValueAsLong(), 0);
  // The library screen follows the selected library type.
  EXPECT_EQ(state.take(), (std::vector<std::string>{"partialSelected 3 EQ", "libraryTypeChosen"}));
  // The switch's second press takes the marks back.
  key->setValue(std::int32_t{0});
  key->setValue(std::int32_t{1});
  key->setValue(std::int32_t{0});
  EXPECT_EQ(equalizer.getAttributes().find("Copy").getValueAsLong(), 0);
  EXPECT_EQ(input.getAttributes().find("Copy").getValueAsLong(), 0);
  EXPECT_EQ(state.take(), (std::vector<std::string>{"partialCleared 3", "libraryTypeCleared"}));
  client.reset();
}

const zelktest::ModelChecks<CopyPasteClientOnAModel> kChecks{
    "CopyPasteClient",
    {{"StartsAfterItsNeighboursInEmptyWithTheMachineOff",
      &CopyPasteClientOnAModel::startsAfterItsNeighboursInEmptyWithTheMachineOff},
     {"StartsOverTheShippedTreeWithNothingTraced", &CopyPasteClientOnAModel::startsOverTheShippedTreeWithNothingTraced},
     {"ACopySwitchMarksAnInputsEqualizerAndReachesTheState",
      &CopyPasteClientOnAModel::aCopySwitchMarksAnInputsEqualizerAndReachesTheState}}};

}  // namespace copypasteclient_models
