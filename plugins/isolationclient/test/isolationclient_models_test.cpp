// The isolation client's items on the shipped system of every model (checks
// of the program models_test, zelktest/model_checks.h): every channel (with
// its groups) and the effects of both isolation trees, built over the real
// mixer, virtual desk, isolation, automation and status trees with nothing
// traced, their counts as the isolation trees give them, every related
// effect bound to what its channel's attribute names, every channel in Off1
// with its strip's Iso LED dark, and every "Show" channel following the
// "Snapshot" channel of its strip. And the started plug-in "IsolationClient":
// after its dependencies, one set of handlers per tree with the counts of the
// isolation trees, the selection mode registered once, a stop and a second
// start that leave nothing behind, and (last phase: it leaves isolation
// switched on) the tie lines isolated from the tie-line page and re-patched
// after a show load.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "graphicalui/GraphicalUI.h"
#include "isolation/Isolation.h"
#include "isolationclient/Channel.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/Effects.h"
#include "isolationclient/IsoButtons.h"
#include "isolationclient/ZelkIsolationClient.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "selection/Selection.h"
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
  explicit IsolationClientItemsOnAModel(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void everyChannelsGroupsAndTheEffects();
  void theStartedClientHoldsEveryTree();
  void aStopAndASecondStartLeaveNothingBehind();
  void theTieLinesFollowThePageAndAShowLoad();

 private:
  isolationclient::ZelkIsolationClient* client() {
    return dynamic_cast<isolationclient::ZelkIsolationClient*>(
        host_->getPlugin(isolationclient::ZelkIsolationClient::pluginName));
  }
  zelk::Attribute& attribute(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // The figures the client's door gives, checked against the isolation trees.
  void expectEveryTree();

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
};

void IsolationClientItemsOnAModel::expectEveryTree() {
  isolationclient::ZelkIsolationClient* started = client();
  ASSERT_NE(started, nullptr);
  isolation::Isolation* isolation = isolation::findIsolation(host_->plugins());
  automation::Automation* automation = automation::findAutomation(host_->plugins());
  ASSERT_NE(isolation, nullptr);
  const std::vector<isolationclient::IsolationTreeFigures> figures = started->figures();
  ASSERT_EQ(figures.size(), isolation->trees().getCount());
  for (std::size_t t = 0; t < figures.size(); ++t) {
    isolation::Tree& tree = isolation->trees().getAt(t);
    SCOPED_TRACE(tree.getName());
    EXPECT_EQ(figures[t].tree, tree.getName());
    EXPECT_EQ(figures[t].channels, tree.channels().getCount());
    EXPECT_EQ(figures[t].effects, tree.effects().getCount());
    EXPECT_EQ(figures[t].mediator, t == 0) << "the first tree is the mode, the others follow it";
    EXPECT_TRUE(figures[t].tielinePage);
    // Every channel attribute the automation item of its channel automates.
    std::size_t linkable = 0;
    for (std::size_t c = 0; c < tree.channels().getCount(); ++c) {
      isolation::Channel& channel = tree.channels().getAt(c);
      const automation::AutomationItem& item = automation->trees()
                                                   .find(tree.getName())
                                                   .groups()
                                                   .find(text(channel, "AutomationGroupName"))
                                                   .items()
                                                   .find(channel.getName());
      for (std::size_t a = 0; a < channel.channelAttributes().getCount(); ++a) {
        const std::string& name = channel.channelAttributes().getAt(a).getName();
        for (const auto& automated : item.automatedAttributes()) {
          if (automated->attribute() != nullptr && automated->attribute()->getName() == name) {
            ++linkable;
            break;
          }
        }
      }
    }
    EXPECT_EQ(figures[t].automationLinks, linkable);
    if (tree.getName() == "Snapshot") {
      EXPECT_GT(linkable, 0u);
    }
    std::printf("[ isolationclient ] started, %s: %zu channels, %zu effects, %zu automation links\n",
                figures[t].tree.c_str(), figures[t].channels, figures[t].effects, figures[t].automationLinks);
  }
  selection::Selection* selection = selection::findSelection(host_->plugins());
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->isRegistered(L"Isolation Selection"));
}

void IsolationClientItemsOnAModel::theStartedClientHoldsEveryTree() {
  model_.expectStartedAfter(L"IsolationClient", {L"Isolation", L"Automation", L"Mixer", L"VirtualDesk", L"Selection",
                                                 L"Status", L"Patch", L"GraphicalUI"});
  expectEveryTree();
}

// Stopped, the client leaves the selection mode and every attribute it
// watched (a sink left behind would be called on a freed object: the
// sanitizer's fault); started again it holds every tree as before and a
// global switch reaches its handlers once.
void IsolationClientItemsOnAModel::aStopAndASecondStartLeaveNothingBehind() {
  zelk::Plugin* plugin = host_->getPlugin(isolationclient::ZelkIsolationClient::pluginName);
  ASSERT_NE(plugin, nullptr);
  selection::Selection* selection = selection::findSelection(host_->plugins());
  ASSERT_NE(selection, nullptr);
  plat::DebugOutputCapture trace;
  const std::string root = "Isolation\\Attributes\\";
  zelk::Attribute& global = attribute(root + "Global Isolation");
  zelk::Attribute& tieLines = attribute(root + "TIE LINES");
  zelk::Attribute& patchSettings =
      attribute("Automation\\AutomationTrees\\Show\\AutomationGroups\\Patch Settings\\Attributes\\AutoMode");
  const std::int32_t wasGlobal = global.getValueAsLong();
  global.setValue(std::int32_t{0});
  ASSERT_EQ(tieLines.getValueAsLong(), 0);

  plugin->stop();
  EXPECT_FALSE(selection->isRegistered(L"Isolation Selection"));
  EXPECT_TRUE(client()->figures().empty());
  // Nobody hears these any more.
  tieLines.setValue(std::int32_t{1});
  EXPECT_EQ(global.getValueAsLong(), 0) << "a stopped client switched isolation on";
  EXPECT_EQ(patchSettings.getValueAsLong(), 0);
  tieLines.setValue(std::int32_t{0});
  for (const char* status : {"Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Global Filter Edit",
                             "Show\\Parameters\\Current Show\\Attributes\\IsLoading"}) {
    zelk::Attribute& watched = attribute(std::string("Status\\Categories\\") + status);
    watched.setValue(std::int32_t{1});
    watched.setValue(std::int32_t{0});
  }

  ASSERT_TRUE(plugin->start(host_->plugins()));
  expectEveryTree();
  // Isolation on, then the tie lines: the one tie-line switch follows.
  global.setValue(std::int32_t{1});
  tieLines.setValue(std::int32_t{1});
  EXPECT_EQ(patchSettings.getValueAsLong(), 1);
  tieLines.setValue(std::int32_t{0});
  global.setValue(std::int32_t{0});
  EXPECT_EQ(patchSettings.getValueAsLong(), 0);
  global.setValue(wasGlobal);
  EXPECT_EQ(trace.text(), L"");
}

// "TIE LINES" from the page while isolation is off: the tree's isolation is
// cleared and switched on, the tie lines isolated; a show load then patches
// every tie-line output as its tie line.
void IsolationClientItemsOnAModel::theTieLinesFollowThePageAndAShowLoad() {
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host_->plugins());
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_->plugins());
  patch::Patch* patch = patch::findPatch(host_->plugins());
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(patch, nullptr);
  ASSERT_NE(patch->patchPools(), nullptr);
  zelk::Attribute* page = nullptr;
  for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
    const zelk::Attribute* type = desk->bays().getAt(i).getAttributes().lookup("Bay Type");
    if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos)
      page = &screens->bays().getAt(i).screens().find("Tielines").getAttributes().find("IsolateAll Active");
  }
  ASSERT_NE(page, nullptr);
  plat::DebugOutputCapture trace;
  zelk::Attribute& global = attribute("Isolation\\Attributes\\Global Isolation");
  zelk::Attribute& tieLines = attribute("Isolation\\Attributes\\TIE LINES");
  zelk::Attribute& patchSettings =
      attribute("Automation\\AutomationTrees\\Show\\AutomationGroups\\Patch Settings\\Attributes\\AutoMode");
  zelk::Attribute& loading = attribute("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\IsLoading");
  global.setValue(std::int32_t{0});

  page->setValue(std::int32_t{1});
  EXPECT_EQ(tieLines.getValueAsLong(), 1);
  EXPECT_EQ(global.getValueAsLong(), 1);
  EXPECT_EQ(patchSettings.getValueAsLong(), 1);
  EXPECT_EQ(page->getValueAsLong(), 1);

  // Each output patched elsewhere while loading, as a loaded show would.
  patch::PatchPoolEntries& outputs = patch->patchPools()->find("TielinesOutput").entries();
  patch::PatchPoolEntries& tielines = patch->patchPools()->find("Tielines").entries();
  ASSERT_GT(outputs.getCount(), 0u);
  ASSERT_LE(outputs.getCount(), tielines.getCount());
  auto point = [](patch::PatchPoolEntries& entries, std::size_t i) -> zelk::Attribute& {
    return entries.getAt(i).patchPoints().get("Output").getAttributes().find("PatchPoint");
  };
  // Some real point, for the outputs the load patches elsewhere.
  patch::PatchPoint* elsewhere = nullptr;
  std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPointType>> type(patch->patchPointTypes().iterator());
  for (; !type->atEnd() && elsewhere == nullptr; type->next()) {
    std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> first(
        type->current()->patchPoints().iterator());
    if (!first->atEnd()) elsewhere = first->current();
  }
  ASSERT_NE(elsewhere, nullptr);
  const zelk::ItemReference patchedElsewhere = static_cast<const zelk::GenericItem&>(*elsewhere).getReference();
  // The insert sends too, each as its insert.
  patch::PatchPoolEntries& sends = patch->patchPools()->find("InsertSend Pool").entries();
  patch::PatchPoolEntries& inserts = patch->patchPools()->find("Insert Pool").entries();
  auto send = [](patch::PatchPoolEntries& entries, std::size_t i) -> zelk::Attribute* {
    patch::PatchPoints& points = entries.getAt(i).patchPoints();
    return points.contains("Send") ? &points.get("Send").getAttributes().find("PatchPoint") : nullptr;
  };
  loading.setValue(std::int32_t{1});
  for (std::size_t i = 0; i < outputs.getCount(); ++i)
    point(outputs, i).setValue(patchedElsewhere);
  std::size_t sent = 0;
  for (std::size_t i = 0; i < sends.getCount() && i < inserts.getCount(); ++i) {
    if (zelk::Attribute* each = send(sends, i)) {
      each->setValue(patchedElsewhere);
      ++sent;
    }
  }
  loading.setValue(std::int32_t{0});
  for (std::size_t i = 0; i < sends.getCount() && i < inserts.getCount(); ++i) {
    zelk::Attribute* each = send(sends, i);
    zelk::Attribute* insert = send(inserts, i);
    if (each != nullptr && insert != nullptr) {
      EXPECT_EQ(each->getValueAsItemReference().getItem(), insert->getValueAsItemReference().getItem())
          << "insert send " << i;
    }
  }
  std::size_t patched = 0;
  for (std::size_t i = 0; i < outputs.getCount(); ++i) {
    EXPECT_EQ(point(outputs, i).getValueAsItemReference().getItem(),
              point(tielines, i).getValueAsItemReference().getItem())
        << "tie-line output " << i;
    patched += point(tielines, i).getValueAsItemReference().isNull() ? 0 : 1;
  }
  std::printf("[ isolationclient ] %zu tie-line outputs re-patched (%zu to a point), %zu insert sends\n",
              outputs.getCount(), patched, sent);

  page->setValue(std::int32_t{0});
  EXPECT_EQ(tieLines.getValueAsLong(), 0);
  EXPECT_EQ(patchSettings.getValueAsLong(), 0);
  EXPECT_EQ(trace.text(), L"");
}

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
    {{"EveryChannelsGroupsAndTheEffects", &IsolationClientItemsOnAModel::everyChannelsGroupsAndTheEffects},
     {"TheStartedClientHoldsEveryTree", &IsolationClientItemsOnAModel::theStartedClientHoldsEveryTree},
     {"AStopAndASecondStartLeaveNothingBehind", &IsolationClientItemsOnAModel::aStopAndASecondStartLeaveNothingBehind},
     {"TheTieLinesFollowThePageAndAShowLoad",
      &IsolationClientItemsOnAModel::theTieLinesFollowThePageAndAShowLoad,
      {},
      zelktest::ModelCheckPhase::last}}};

}  // namespace isolationclient_models
