// The isolation client's items on the shipped system of every model (checks
// of the program models_test, zelktest/model_checks.h): the groups of every
// channel and the effects of both isolation trees, built over the real
// mixer, virtual desk, isolation and automation trees with nothing traced,
// their counts as the isolation trees give them, and every related effect
// bound to what its channel's attribute names.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ChannelItems.h"
#include "Effects.h"
#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/model_checks.h"

namespace isolationclient_models {

std::string text(const zelk::GenericItem& item, const std::string& name) {
  return plat::narrowLow8(item.getAttributes().find(name).getValueAsString());
}

// Stands for the channel; the check counts what reaches it.
struct Owner final : isolationclient::IsolationEvent {
  void requestIsolation() override { ++reports; }
  void toggleIsolation() override { ++reports; }
  void notIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void partlyIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void fullyIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void convertToSelective() override { ++reports; }
  int reports = 0;
};

class IsolationClientItemsOnAModel {
 public:
  explicit IsolationClientItemsOnAModel(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void everyChannelsGroupsAndTheEffects();

 private:
  zelkhost::InProcessHost* host_;
};

void IsolationClientItemsOnAModel::everyChannelsGroupsAndTheEffects() {
  zelk::Plugins& host = host_->plugins();
  isolation::Isolation* isolation = isolation::findIsolation(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  automation::Automation* automation = automation::findAutomation(host);
  ASSERT_NE(isolation, nullptr);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(automation, nullptr);

  plat::DebugOutputCapture trace;
  for (std::size_t t = 0; t < isolation->trees().getCount(); ++t) {
    isolation::Tree& tree = isolation->trees().getAt(t);
    SCOPED_TRACE(tree.getName());
    automation::AutomationTree& automationTree = automation->trees().find(tree.getName());
    isolationclient::Effects effects(tree, *desk, automationTree);
    EXPECT_EQ(effects.size(), tree.effects().getCount());

    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<std::unique_ptr<isolationclient::Groups>> channels;
    std::size_t parameters = 0, expectedParameters = 0, shownEffects = 0;
    for (std::size_t c = 0; c < tree.channels().getCount(); ++c) {
      isolation::Channel& channel = tree.channels().getAt(c);
      const std::string& name = channel.getName();
      mixer::Channel& mixerChannel = mixer->channels().find(name);
      const std::string type = text(mixerChannel, "Type");
      isolationclient::ChannelParts parts{
          channel,
          mixerChannel,
          automationTree.groups().find(text(channel, "AutomationGroupName")).items().find(name),
          desk->strips().find(name),
          tree.scopes().lookup(type),
          effects};
      owners.push_back(std::make_unique<Owner>());
      try {
        channels.push_back(std::make_unique<isolationclient::Groups>(parts, *owners.back()));
      } catch (...) {
        ADD_FAILURE() << "channel " << name << ": " << plat::toUtf8(zelk::currentExceptionText());
        continue;
      }
      const isolationclient::Groups& groups = *channels.back();
      ASSERT_EQ(groups.groups().size(), channel.groups().getCount()) << name;
      for (std::size_t g = 0; g < groups.groups().size(); ++g) {
        const isolationclient::ParameterGroups& pgs = groups.groups()[g]->parameterGroups();
        ASSERT_EQ(pgs.children().size(), channel.groups().getAt(g).parameterGroups().getCount()) << name;
        for (std::size_t p = 0; p < pgs.children().size(); ++p) {
          parameters += pgs.children()[p]->parameters().children().size();
          expectedParameters += channel.groups().getAt(g).parameterGroups().getAt(p).parameters().getCount();
        }
      }
      EXPECT_EQ(groups.relatedEffects().size(),
                channel.getAttributes().find("RelatedEffectAttributeNames").getValueAsStringArray().size());
      // Bound at start to what the channel's attributes name (the shipped
      // mixer names no effect in them until a screen chooses one).
      const zelk::StringArray& relatedNames =
          channel.getAttributes().find("RelatedEffectAttributeNames").getValueAsStringArray();
      for (std::size_t r = 0; r < groups.relatedEffects().size(); ++r) {
        const std::string shown = text(mixerChannel, plat::narrowLow8(relatedNames.at(r)));
        EXPECT_EQ(groups.relatedEffects()[r]->effect(), effects.lookup(shown)) << name;
        if (!shown.empty()) ++shownEffects;
      }
      EXPECT_EQ(owners.back()->reports, 0) << name << ": nothing isolated at start";
    }
    EXPECT_EQ(channels.size(), tree.channels().getCount());
    EXPECT_EQ(parameters, expectedParameters);
    std::size_t related = 0;
    for (const auto& [name, effect] : effects.effects())
      related += effect->related().size();
    EXPECT_EQ(related, shownEffects);
    if (tree.getName() == "Snapshot") {
      EXPECT_GT(parameters, 1000u);
      EXPECT_GT(effects.size(), 0u);
    }
    std::printf("[ isolationclient ] %s: %zu channels, %zu parameters, %zu effects, %zu related\n",
                tree.getName().c_str(), channels.size(), parameters, effects.size(), related);
    channels.clear();
  }
  EXPECT_EQ(trace.text(), L"");
}

const zelktest::ModelChecks<IsolationClientItemsOnAModel> kChecks{
    "IsolationClient",
    {{"EveryChannelsGroupsAndTheEffects", &IsolationClientItemsOnAModel::everyChannelsGroupsAndTheEffects}}};

}  // namespace isolationclient_models
