// Every model started on the built program folder with its shipped rules
// (checks of the program models_test, zelktest/model_checks.h): "Logic"
// starts after what it reads, and each scope holds one link per rule and
// matching item of the model's trees, counted again here from the shipped
// files (rules naming a plug-in that is not loaded left out); a stop with
// delayed results pending leaves no timer of the events service behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "logic/ZelkLogic.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace logic_models {

// The names of the elements whose text is a path through the host.
const char* const kPathElements[] = {"Target",           "TargetAttribute",  "Attribute",       "AttributePath",
                                     "SuccessAttribute", "FailureAttribute", "SourceAttribute", "TargetPath"};

// Holds its own copy of the started model and works on the host taken from that copy. The checks
// set the live link counts of the plug-in "Logic" beside numbers worked out here from the rule
// files, so a change in how links are made must be matched in countStatic and countPerItem.
class LogicModels {
 public:
  explicit LogicModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  // The cast gives null both when the plug-in is absent and when it does not offer LogicView, so
  // one assertion covers both cases.
  void setUp() {
    view_ = dynamic_cast<logic::LogicView*>(host_->getPlugin(L"Logic"));
    ASSERT_NE(view_, nullptr);
  }

  void startsAfterWhatItReads() {
    model_.expectStartedAfter(L"Logic", {L"Xml", L"Events", L"Status", L"TreeFactory", L"VirtualDesk", L"Mixer",
                                         L"PhysicalDesk", L"GraphicalUI", L"GuiControls"});
  }

  // Collects the items of each kind, works out the expected counts from the files and compares
  // them with linkCounts. A scope adds its counted rules times the items of its type: 3 rules and
  // 4 matching items make 12 links.
  void everyScopeHoldsOneLinkPerRuleAndItem() {
    mixer::Mixer* mixer = mixer::findMixer(host_->plugins());
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_->plugins());
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(physical, nullptr);
    // Held as pointers to the common base, so that countPerItem can read the type attribute of any
    // kind of item. They point into the live trees and own nothing.
    std::vector<zelk::GenericItem*> channels, bays, strips, effects, physicalStrips;
    for (std::size_t i = 0; i < mixer->channels().getCount(); ++i)
      channels.push_back(&mixer->channels().getAt(i));
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i)
      bays.push_back(&desk->bays().getAt(i));
    for (std::size_t i = 0; i < desk->strips().getCount(); ++i)
      strips.push_back(&desk->strips().getAt(i));
    for (std::size_t i = 0; i < desk->effects().getCount(); ++i)
      effects.push_back(&desk->effects().getAt(i));
    // Physical strips sit one level deeper, under their bay, and are flattened into one list
    // because the rules match them by type and not by bay.
    for (std::size_t b = 0; b < physical->bays().getCount(); ++b)
      for (std::size_t i = 0; i < physical->bays().getAt(b).strips().getCount(); ++i)
        physicalStrips.push_back(&physical->bays().getAt(b).strips().getAt(i));

    logic::LinkCounts expected;
    expected.staticLinks = countStatic();
    // Bays are matched by the attribute "Bay Type"; the other kinds use "Type".
    expected.virtualBayLinks = countPerItem(L"VirtualBaysLogic.xml", L"VirtualBaysLogic/VirtualBayLogic",
                                            "VirtualBayLogicMappings/VirtualBayLogicMapping", bays, "Bay Type");
    expected.channelLinks = countPerItem(L"ChannelsLogic.xml", L"ChannelsLogic/ChannelLogic",
                                         "ChannelLogicMappings/ChannelLogicMapping", channels, "Type");
    // The last argument keeps rules that name an absent plug-in: valid links are expected for
    // every such rule, unlike the other counts. The three channel counts read the same file and
    // scopes and differ in the rules path.
    expected.validLinks = countPerItem(L"ChannelsLogic.xml", L"ChannelsLogic/ChannelLogic",
                                       "ValidMappings/ValidMapping", channels, "Type", false);
    expected.packLinks =
        countPerItem(L"ChannelsLogic.xml", L"ChannelsLogic/ChannelLogic", "PackMappings/PackMapping", channels, "Type");
    expected.virtualStripLinks = countPerItem(L"StripsLogic.xml", L"StripsLogic/StripLogic",
                                              "StripLogicMappings/StripLogicMapping", strips, "Type");
    expected.effectLinks = countPerItem(L"EffectsLogic.xml", L"EffectsLogic/EffectLogic",
                                        "EffectLogicMappings/EffectLogicMapping", effects, "Type");
    expected.physicalStripLinks = countPerItem(L"PhysicalStripsLogic.xml", L"PhysicalStripsLogic/PhysicalStripLogic",
                                               "StripLogicMappings/StripLogicMapping", physicalStrips, "Type");
    const logic::LinkCounts counts = view_->linkCounts();
    EXPECT_EQ(counts.staticLinks, expected.staticLinks);
    EXPECT_EQ(counts.virtualBayLinks, expected.virtualBayLinks);
    EXPECT_EQ(counts.channelLinks, expected.channelLinks);
    EXPECT_EQ(counts.validLinks, expected.validLinks);
    EXPECT_EQ(counts.packLinks, expected.packLinks);
    EXPECT_EQ(counts.virtualStripLinks, expected.virtualStripLinks);
    EXPECT_EQ(counts.effectLinks, expected.effectLinks);
    EXPECT_EQ(counts.physicalStripLinks, expected.physicalStripLinks);
    // The comparisons above would also hold at 0 and 0; this one demands that at least one static
    // rule was really linked.
    EXPECT_GT(counts.staticLinks, 0u);
  }

  // Every effect's touches set, so that the rules that let a touch fall back
  // after a delay hold their timers, then a stop: the events service keeps
  // none of the plug-in's timers.
  void aStopWithDelaysPendingLeavesNoTimerBehind() {
    events::Events* events = events::findEvents(host_->plugins());
    ASSERT_NE(events, nullptr);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(desk, nullptr);
    // Only values of the long type are set; a touch without a "Value", or with one of another
    // type, is passed over.
    for (std::size_t i = 0; i < desk->effects().getCount(); ++i) {
      virtualdesk::Touches& touches = desk->effects().getAt(i).touches();
      for (std::size_t t = 0; t < touches.getCount(); ++t)
        if (const zelk::Attribute* value = touches.getAt(t).getAttributes().lookup("Value");
            value != nullptr && value->getType() == zelk::kTypeLong)
          touches.getAt(t).getAttributes().find("Value").setValue(std::int32_t{1});
    }
    // Read after the touches are set and before the stop, since it is the number of timers the
    // stop has to take away.
    const std::size_t pending = view_->pendingTimers();
    // The shipped effect rules let a touch fall back after a delay: with
    // every touch set, each holds a timer, so the stop has some to disarm.
    if (view_->linkCounts().effectLinks > 0) {
      EXPECT_GT(pending, 0u);
    }
    // The service's list may hold timers of others too, so the check is on the difference: with 5
    // before and 3 pending, 2 must remain. The assertion below keeps the unsigned subtraction from
    // wrapping.
    const std::size_t before = events->oneTimeTimerEvents().size();
    ASSERT_GE(before, pending);
    zelk::Plugin* plugin = host_->getPlugin(L"Logic");
    plugin->stop();
    EXPECT_EQ(view_->pendingTimers(), 0u);
    EXPECT_EQ(events->oneTimeTimerEvents().size(), before - pending);
    events->oneTimeTimerEvents().checkTimers();
    // The plug-in is left running again, but the touches set above are not put back.
    EXPECT_TRUE(plugin->start(host_->plugins()));
  }

 private:
  // Reads the file afresh from system\logic under the host's "MainDirectory" on each call. The
  // caller owns the document and keeps it while it works on the nodes found in it.
  std::unique_ptr<xml::Document> load(const wchar_t* file) {
    xml::Xml* service = xml::findXml(host_->plugins());
    std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(host_->plugins().getValue(L"MainDirectory") + L"\\system\\logic\\" + file);
    return document;
  }

  // Whether any path of the rule names a plug-in that is not loaded.
  bool namesAbsentPlugin(const xml::Node& node) {
    // Searches depth first: a child's own subtree is tried before the child itself, so a path
    // nested at any depth counts, and the first hit ends the search.
    const std::unique_ptr<xml::Nodes> children = node.getChildNodes();
    for (std::int32_t i = 0; i < children->getCount(); ++i) {
      const std::unique_ptr<xml::Node> child = children->getAt(i);
      if (namesAbsentPlugin(*child)) return true;
      const std::string name = child->getNameNarrow();
      bool pathElement = false;
      for (const char* element : kPathElements)
        pathElement = pathElement || name == element;
      if (!pathElement) continue;
      const std::string path = child->getTextNarrow();
      // The plug-in is the part before the first backslash: "GuiControls\A\B" gives "GuiControls".
      // Text without a backslash names no plug-in here and is skipped.
      const std::size_t separator = path.find('\\');
      if (separator == std::string::npos) continue;
      const std::string first = path.substr(0, separator);
      // Only the words of isPluginWord are looked up in the host. A path starting with another
      // word, such as "Mixer", does not make the rule count as absent.
      if (isPluginWord(first) && host_->getPlugin(plat::widenBytes(first)) == nullptr) return true;
    }
    return false;
  }

  // Whole words, case included. A further plug-in that may be missing from a model has to be added
  // here, or its rules stay in the expected counts.
  static bool isPluginWord(const std::string& first) {
    for (const char* known : {"Automation", "Isolation", "GraphicalUI", "GuiControls", "Gui"})
      if (first == known) return true;
    return false;
  }

  // Static rules belong to no item, so each rule that is kept counts once.
  std::size_t countStatic() {
    const std::unique_ptr<xml::Document> document = load(L"StaticLogic.xml");
    const std::unique_ptr<xml::Nodes> rules = document->findNodes(L"StaticLogic/LogicMapping");
    std::size_t count = 0;
    for (std::int32_t i = 0; i < rules->getCount(); ++i)
      if (!namesAbsentPlugin(*rules->getAt(i))) ++count;
    return count;
  }

  // Sums, over the scopes found at top, the rules kept times the items whose typeAttribute equals
  // the scope's type. With 5 rules, one of them naming an absent plug-in, and 4 matching items the
  // result is 16, or 20 when leaveOutAbsent is false.
  std::size_t countPerItem(const wchar_t* file, const wchar_t* top, const char* rulesPath,
                           const std::vector<zelk::GenericItem*>& items, const char* typeAttribute,
                           bool leaveOutAbsent = true) {
    const std::unique_ptr<xml::Document> document = load(file);
    const std::unique_ptr<xml::Nodes> scopes = document->findNodes(top);
    std::size_t count = 0;
    for (std::int32_t s = 0; s < scopes->getCount(); ++s) {
      const std::unique_ptr<xml::Node> scope = scopes->getAt(s);
      // Every scope must have a "Type" child, as its text is read without a test.
      const std::wstring type = scope->findNode(std::string("Type"))->getText();
      // Counted once per scope, since it is the same for all its rules. An item without the
      // attribute does not match, and a scope that matches nothing adds 0.
      std::size_t matching = 0;
      for (const zelk::GenericItem* item : items) {
        const zelk::Attribute* attribute = item->getAttributes().lookup(typeAttribute);
        if (attribute != nullptr && attribute->getValueAsString() == type) ++matching;
      }
      const std::unique_ptr<xml::Nodes> rules = scope->findNodes(std::string(rulesPath));
      for (std::int32_t r = 0; r < rules->getCount(); ++r)
        if (!leaveOutAbsent || !namesAbsentPlugin(*rules->getAt(r))) count += matching;
    }
    return count;
  }

  // Must stay declared before host_, which is initialised from this member; members are
  // initialised in the order of declaration.
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  // Null until setUp has run.
  logic::LogicView* view_ = nullptr;
};

using Check = zelktest::ModelCheckOf<LogicModels>;
// The stop check goes into the last phase because it restarts the plug-in and leaves touches set,
// which would disturb checks run after it.
const zelktest::ModelChecks<LogicModels> kLogicChecks{
    "Logic",
    {
        Check{"StartsAfterWhatItReads", &LogicModels::startsAfterWhatItReads},
        Check{"EveryScopeHoldsOneLinkPerRuleAndItem", &LogicModels::everyScopeHoldsOneLinkPerRuleAndItem},
        Check{"AStopWithDelaysPendingLeavesNoTimerBehind",
              &LogicModels::aStopWithDelaysPendingLeavesNoTimerBehind,
              {},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace logic_models
