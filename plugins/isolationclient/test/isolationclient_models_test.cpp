// The isolation client's items on the shipped system of every model (checks
// of the program models_test, zelktest/model_checks.h): every channel (with
// its groups) and the effects of both isolation trees, built over the real
// mixer, virtual desk, isolation, automation and status trees with nothing
// traced, their counts as the isolation trees give them, every related
// effect bound to what its channel's attribute names, every channel in Off1
// with its strip's Iso LED dark, and every "Show" channel following the
// "Snapshot" channel of its strip.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/Channel.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/Effects.h"
#include "isolationclient/IsoButtons.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/model_checks.h"

namespace isolationclient_models {

std::string text(const zelk::GenericItem& item, const std::string& name) {
  return plat::narrowLow8(item.getAttributes().find(name).getValueAsString());
}

// Stands for the tree's channel collection; the check counts what reaches it.
struct Owner final : isolationclient::ChannelEvent {
  void requestIsolation() override { ++reports; }
  void toggleIsolation() override { ++reports; }
  void notIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void partlyIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void fullyIsolated(isolationclient::IsolationItem&, bool) override { ++reports; }
  void convertToSelective() override { ++reports; }
  void copyIsolationToLinked(isolationclient::IsolationItem&) override { ++reports; }
  void copyScopeToLinked(isolationclient::IsolationItem&) override { ++reports; }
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
  status::Status* status = status::findStatus(host);
  ASSERT_NE(status, nullptr);
  ASSERT_NE(isolation, nullptr);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(automation, nullptr);

  plat::DebugOutputCapture trace;
  isolationclient::IsoButtonRegistry registry;
  // The trees' channels and effects live until the check ends, so the
  // "Show" channels find their "Snapshot" owners.
  std::vector<std::unique_ptr<isolationclient::Effects>> trees;
  std::vector<std::unique_ptr<Owner>> owners;
  std::vector<std::unique_ptr<isolationclient::Channel>> channels;
  for (std::size_t t = 0; t < isolation->trees().getCount(); ++t) {
    isolation::Tree& tree = isolation->trees().getAt(t);
    SCOPED_TRACE(tree.getName());
    automation::AutomationTree& automationTree = automation->trees().find(tree.getName());
    trees.push_back(std::make_unique<isolationclient::Effects>(tree, *desk, automationTree));
    isolationclient::Effects& effects = *trees.back();
    EXPECT_EQ(effects.size(), tree.effects().getCount());
    owners.push_back(std::make_unique<Owner>());
    const isolationclient::ChannelSurroundings around{*owners.back(), registry, *status, *desk, *automation};

    const std::size_t first = channels.size();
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
      try {
        channels.push_back(std::make_unique<isolationclient::Channel>(parts, tree.scopeChannels().find(name), around));
      } catch (...) {
        ADD_FAILURE() << "channel " << name << ": " << plat::toUtf8(zelk::currentExceptionText());
        continue;
      }
      const isolationclient::Channel& made = *channels.back();
      EXPECT_EQ(std::string(made.state().stateName()), "ChannelStateOff1") << name;
      EXPECT_EQ(desk->strips().find(name).leds().find("Iso").getAttributes().find("Value").getValueAsLong(), 0) << name;
      EXPECT_EQ(made.isVca(), type == "VCA") << name;
      const isolationclient::IsoButtonLink& link =
          registry.link(desk->strips().find(name).buttons().find("Iso").getAttributes().find("Value"));
      if (text(channel, "Link").empty()) {
        EXPECT_TRUE(made.ownsIsoKey()) << name;
      } else {
        // Its owner is the channel of the tree it names, on the same strip.
        ASSERT_NE(link.owner, nullptr) << name;
        EXPECT_EQ(link.owner->isolationChannel().getName(), name);
        EXPECT_EQ(&link.owner->isolationChannel(),
                  &isolation->trees().find(text(channel, "Link")).channels().find(name));
      }
      const isolationclient::Groups& groups = made.groups();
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
    }
    EXPECT_EQ(owners.back()->reports, 0) << "nothing isolated at start";
    EXPECT_EQ(channels.size() - first, tree.channels().getCount());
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
                tree.getName().c_str(), channels.size() - first, parameters, effects.size(), related);
  }
  channels.clear();
  EXPECT_EQ(trace.text(), L"");
}

const zelktest::ModelChecks<IsolationClientItemsOnAModel> kChecks{
    "IsolationClient",
    {{"EveryChannelsGroupsAndTheEffects", &IsolationClientItemsOnAModel::everyChannelsGroupsAndTheEffects}}};

}  // namespace isolationclient_models
