// The shipped automation on every started model (checks of the program
// models_test, zelktest/model_checks.h): the plug-in starts after each of its
// strong dependencies and Logic after it; its six trees with their groups,
// items and automated attributes, every one of them in a table of its tree
// and none of the description's refused by both;
// the names the isolation client and the show loading look up; with the
// model's default cards, "Product" mirrors every card's port settings and
// "Show" every output's patch, and no card the checks add lacks an attribute
// the description names. And the
// missed-hash files: the Ke5k and the Ke7k read theirs through the host's
// XML service, as the long attribute tables do, and each entry maps a path
// that no point of the running tree has to the path of one that the long
// lookup of HashLookup knows; the other models read none.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "automation/MissedHashManager.h"
#include "gpio/GPIO.h"
#include "hashlookup/HashLookup.h"
#include "io/IO.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/HashBytes.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace automation_models {

struct Counts {
  std::size_t groups = 0;
  std::size_t items = 0;
  std::size_t attributes = 0;
  std::size_t untabled = 0;
};

bool inATable(const automation::AutomationTree& tree, const automation::AutomationAttribute* attribute) {
  return (tree.shortTable().belongs(attribute) &&
          tree.shortTable().get(tree.shortTable().keyOf(attribute)) != nullptr) ||
         (tree.longTable().belongs(attribute) && tree.longTable().get(tree.longTable().keyOf(attribute)) != nullptr);
}

void countAttributes(const automation::AutomationTree& tree, const automation::AutomationAttributes& list,
                     Counts& counts) {
  for (const auto& attribute : list) {
    ++counts.attributes;
    if (!inATable(tree, attribute.get())) {
      ++counts.untabled;
    }
  }
}

void countDynamic(const automation::AutomationTree& tree, const automation::DynamicAutomationItems& items,
                  Counts& counts) {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<automation::DynamicAutomationItem>> it(items.iterator());
  for (; !it->atEnd(); it->next()) {
    ++counts.items;
    countAttributes(tree, it->current()->automatedAttributes(), counts);
    countDynamic(tree, it->current()->dynamicItems(), counts);
  }
}

void countItems(const automation::AutomationTree& tree, const automation::AutomationItems& items, Counts& counts) {
  for (std::size_t i = 0; i < items.getCount(); ++i) {
    const automation::AutomationItem& item = items.getAt(i);
    ++counts.items;
    countAttributes(tree, item.automatedAttributes(), counts);
    countItems(tree, item.items(), counts);
    countDynamic(tree, item.dynamicItems(), counts);
  }
}

// A control of an I/O port that is no setting: the port's type and what a
// wireless receiver reports.
bool isReading(const std::string& control) {
  return control == "Port Type" || control.starts_with("Corvel ") || control.starts_with("Wireless ");
}

// The automated attributes of a mirror: over these attributes, in order, each
// in a table of the tree.
testing::AssertionResult holdsOnly(const automation::AutomationTree& tree,
                                   const automation::DynamicAutomationItem& mirror,
                                   std::initializer_list<const zelk::Attribute*> attributes) {
  const automation::AutomationAttributes& held = mirror.automatedAttributes();
  if (held.size() != attributes.size()) return testing::AssertionFailure() << held.size() << " attributes";
  std::size_t i = 0;
  for (const zelk::Attribute* attribute : attributes) {
    if (held[i]->attribute() != attribute) return testing::AssertionFailure() << "attribute " << i << " is another";
    if (!inATable(tree, held[i].get())) return testing::AssertionFailure() << "attribute " << i << " is in no table";
    ++i;
  }
  return testing::AssertionSuccess();
}

class AutomationChecks {
 public:
  explicit AutomationChecks(const zelktest::StartedModel& model) : model_(model) {}

  void startsAfterItsDependenciesAndLogicAfterIt() {
    model_.expectStartedAfter(
        L"Automation", {L"TreeFactory", L"Patch", L"IO", L"GPIO", L"Status", L"StripLogic", L"BusAssign", L"HashLookup",
                        L"MapLogic", L"CueList", L"Isolation", L"Events", L"Xml"});
    model_.expectStartedAfter(L"Logic", {L"Automation"});
  }

  void everyTreeHoldsItsGroupsItemsAndAttributesInItsTables() {
    automation::Automation* root = automation::findAutomation(model_.host().plugins());
    ASSERT_NE(root, nullptr);
    const automation::AutomationTrees& trees = root->trees();
    std::vector<std::string> names;
    for (std::size_t t = 0; t < trees.getCount(); ++t) {
      const automation::AutomationTree& tree = trees.getAt(t);
      names.push_back(tree.getName());
      Counts counts;
      for (std::size_t g = 0; g < tree.groups().getCount(); ++g) {
        ++counts.groups;
        countItems(tree, tree.groups().getAt(g).items(), counts);
        countDynamic(tree, tree.groups().getAt(g).dynamicItems(), counts);
      }
      std::cout << plat::toUtf8(model_.model()) << " automation tree " << tree.getName() << ": " << counts.groups
                << " groups, " << counts.items << " items, " << counts.attributes << " automated attributes, "
                << tree.refusedAttributes() << " refused by both tables\n";
      EXPECT_EQ(counts.untabled, 0u) << tree.getName();
      EXPECT_EQ(tree.refusedAttributes(), 0u) << tree.getName();
      EXPECT_GT(counts.groups, 0u) << tree.getName();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Config", "Show", "Product", "Snapshot", "CueList", "GlobalFilter"}));
  }

  // "Current Show" last in "Config" (the show loads after the rest is set),
  // the cue count and the cues in "CueList", an input's equaliser gain where
  // the isolation client finds it, with its controls.
  void theNamesOthersLookUpResolveThroughTheHost() {
    zelk::Plugins& host = model_.host().plugins();
    automation::Automation* root = automation::findAutomation(host);
    ASSERT_NE(root, nullptr);
    const automation::AutomationGroups& config = root->trees().find("Config").groups();
    ASSERT_GT(config.getCount(), 0u);
    const automation::AutomationGroup& last = config.getAt(config.getCount() - 1);
    EXPECT_EQ(last.getName(), "Current Show");
    ASSERT_EQ(last.items().getCount(), 1u);
    const automation::AutomationAttributes& show = last.items().getAt(0).automatedAttributes();
    ASSERT_FALSE(show.empty());
    EXPECT_EQ(show.back()->attribute(),
              host.getAttribute("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\Value"));
    const std::string trees = "Automation\\AutomationTrees\\";
    for (const std::string& path :
         {trees + "CueList\\AutomationGroups\\Cue List\\AutomationItems\\Item\\Attributes\\AutoMode",
          trees + "CueList\\AutomationGroups\\Cues\\Attributes\\Crossfade",
          trees + "Snapshot\\AutomationGroups\\Input Channels\\AutomationItems\\1\\AutomationItems\\Equalizer"
                  "\\AutomationItems\\LF Gain\\Attributes\\AutoMode",
          trees + "Snapshot\\AutomationGroups\\VCA Channels\\AutomationItems\\1 VCA\\AutomationItems\\Fader"
                  "\\Attributes\\SwitchPosition"}) {
      EXPECT_NE(host.getAttribute(path), nullptr) << path;
    }
    // What the isolation client switches: the strip assignments, the key
    // assignments, the tie lines' and the inserts' patching, the bus labels,
    // a VCA's three aspects. Each holds what it switches.
    std::vector<std::string> switched;
    for (const char* tree : {"Show", "Snapshot"}) {
      for (const char* item : {"INPUT FDR ASSN", "OUTPUT FDR ASSN"}) {
        switched.push_back(trees + tree + "\\AutomationGroups\\StripLogic\\AutomationItems\\Item\\AutomationItems\\" +
                           item);
      }
    }
    switched.push_back(trees + "Show\\AutomationGroups\\Patch Settings\\AutomationItems\\Item");
    switched.push_back(trees + "Show\\AutomationGroups\\Patch Settings Insert\\AutomationItems\\Item");
    switched.push_back(trees +
                       "Show\\AutomationGroups\\Audio Settings\\AutomationItems\\1 Bus\\AutomationItems\\BusLabel");
    switched.push_back(trees +
                       "Snapshot\\AutomationGroups\\Busses\\AutomationItems\\1 Bus\\AutomationItems\\Labels"
                       "\\AutomationItems\\Short User");
    for (const char* aspect : {"Labels", "Fader", "Assign"}) {
      switched.push_back(trees + "Snapshot\\AutomationGroups\\VCA Channels\\AutomationItems\\1 VCA\\AutomationItems\\" +
                         aspect);
    }
    if (model_.model() != L"Ke1") {
      switched.push_back(trees + "Show\\AutomationGroups\\Trigger Button\\AutomationItems\\Item");
    }
    for (const std::string& path : switched) {
      ItemSearchImpl<zelk::GenericItem> search(path);
      host.search(search);
      const std::vector<zelk::GenericItem*> found = search.getItems();
      ASSERT_EQ(found.size(), 1u) << path;
      const auto* item = dynamic_cast<const automation::AutomationItem*>(found.front());
      ASSERT_NE(item, nullptr) << path;
      EXPECT_NE(host.getAttribute(path + "\\Attributes\\AutoMode"), nullptr) << path;
      EXPECT_FALSE(item->automatedAttributes().empty() && item->items().getCount() == 0) << path << " holds nothing";
    }
    EXPECT_NE(host.getAttribute(trees + "Show\\AutomationGroups\\Trigger Button\\Attributes\\AutoMode"), nullptr);
  }

  // The model's default cards, loaded again as a show load hands them over
  // once the first snapshot is applied: "Product" mirrors each IO and GPIO
  // card, each port with an item per setting control holding its
  // "AudioValue" (no port type, no wireless reading), and "Show"'s "Patch
  // Settings" each output of each IO card with its "Value" and "Value61", no
  // input. The cards the IO checks built and took away before found every
  // attribute the description names (the automation logged nothing).
  void theCardsPortSettingsAndOutputPatchAreMirrored() {
    zelk::Plugins& host = model_.host().plugins();
    automation::Automation* root = automation::findAutomation(host);
    io::IO* io = io::findIO(host);
    gpio::GPIO* gpio = gpio::findGPIO(host);
    q47simulation::Q47Simulation* simulation = q47simulation::findQ47Simulation(host);
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    ASSERT_TRUE(root != nullptr && io != nullptr && gpio != nullptr && simulation != nullptr && log != nullptr);
    for (const auto& message : log->getLogmessages({L"Automation", messagelog::kError | messagelog::kSysError}))
      ADD_FAILURE() << plat::toUtf8(message.text);
    host.getAttribute("Status\\Categories\\Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value")
        ->setValue(std::int32_t{1});
    simulation->reloadFrames(L"");
    zelktest::pumpMessages();
    ASSERT_GT(io->cards().size(), 0u);
    ASSERT_GT(gpio->cards().size(), 0u);

    const automation::AutomationTree& product = root->trees().find("Product");
    const automation::AutomationTree& show = root->trees().find("Show");
    const automation::DynamicAutomationItems& ioCards = product.groups().find("IO Cards").dynamicItems();
    const automation::DynamicAutomationItems& patches = show.groups().find("Patch Settings").dynamicItems();
    std::size_t settings = 0, outputs = 0;
    std::unique_ptr<zelk::DynamicCollectionIterator<io::IOCard>> card(io->cards().iterator());
    for (; !card->atEnd(); card->next()) {
      const std::string& name = card->current()->getName();
      ASSERT_TRUE(ioCards.contains(name) && patches.contains(name)) << name;
      const automation::DynamicAutomationItems& ports = ioCards.get(name).dynamicItems();
      const automation::DynamicAutomationItems& patched = patches.get(name).dynamicItems();
      for (std::size_t p = 0; p < card->current()->ports().getCount(); ++p) {
        io::IOPort& port = card->current()->ports().getAt(p);
        SCOPED_TRACE(name + "\\" + port.getName());
        ASSERT_TRUE(ports.contains(port.getName()));
        const automation::DynamicAutomationItems& controls = ports.get(port.getName()).dynamicItems();
        for (std::size_t c = 0; c < port.controls().getCount(); ++c) {
          io::IOControl& control = port.controls().getAt(c);
          EXPECT_NE(controls.contains(control.getName()), isReading(control.getName())) << control.getName();
          if (!controls.contains(control.getName())) continue;
          EXPECT_TRUE(
              holdsOnly(product, controls.get(control.getName()), {&control.getAttributes().find("AudioValue")}))
              << control.getName();
          ++settings;
        }
        const bool output = port.getAttributes().find("Direction").getValueAsString() == L"Target";
        ASSERT_EQ(patched.contains(port.getName()), output);
        if (!output) continue;
        EXPECT_TRUE(holdsOnly(show, patched.get(port.getName()),
                              {&port.getAttributes().find("Value"), &port.getAttributes().find("Value61")}));
        ++outputs;
      }
    }
    EXPECT_GT(settings, 0u);
    EXPECT_GT(outputs, 0u);

    const automation::DynamicAutomationItems& gpioCards = product.groups().find("GPIO Cards").dynamicItems();
    std::size_t contacts = 0;
    std::unique_ptr<zelk::DynamicCollectionIterator<gpio::GPIOCard>> gpioCard(gpio->cards().iterator());
    for (; !gpioCard->atEnd(); gpioCard->next()) {
      const std::string& name = gpioCard->current()->getName();
      ASSERT_TRUE(gpioCards.contains(name)) << name;
      const automation::DynamicAutomationItems& ports = gpioCards.get(name).dynamicItems();
      for (std::size_t p = 0; p < gpioCard->current()->ports().getCount(); ++p) {
        gpio::GPIOPort& port = gpioCard->current()->ports().getAt(p);
        SCOPED_TRACE(name + "\\" + port.getName());
        ASSERT_TRUE(ports.contains(port.getName()));
        const automation::DynamicAutomationItems& controls = ports.get(port.getName()).dynamicItems();
        for (std::size_t c = 0; c < port.controls().getCount(); ++c) {
          gpio::GPIOControl& control = port.controls().getAt(c);
          EXPECT_NE(controls.contains(control.getName()), control.getName() == "Port Type") << control.getName();
          if (!controls.contains(control.getName())) continue;
          EXPECT_TRUE(
              holdsOnly(product, controls.get(control.getName()), {&control.getAttributes().find("AudioValue")}))
              << control.getName();
          ++contacts;
        }
      }
    }
    std::cout << plat::toUtf8(model_.model()) << " automation with its default cards: Product "
              << product.longTable().entries().size() << " automated attributes (" << settings << " I/O port settings, "
              << contacts << " GPIO port settings), Show " << show.longTable().entries().size() << " (" << 2 * outputs
              << " of them the patch of " << outputs << " outputs)\n";
  }

 private:
  zelktest::StartedModel model_;
};

const zelktest::ModelChecks<AutomationChecks> kAutomationChecks{
    "Automation",
    {
        {"StartsAfterItsDependenciesAndLogicAfterIt", &AutomationChecks::startsAfterItsDependenciesAndLogicAfterIt},
        {"EveryTreeHoldsItsGroupsItemsAndAttributesInItsTables",
         &AutomationChecks::everyTreeHoldsItsGroupsItemsAndAttributesInItsTables},
        {"TheNamesOthersLookUpResolveThroughTheHost", &AutomationChecks::theNamesOthersLookUpResolveThroughTheHost},
    }};

// After the Q47Simulation checks, which load cards of their own (the last
// phase runs the modules by name).
const zelktest::ModelChecks<AutomationChecks> kCardLevelChecks{
    "ShowLevelsOfTheCards",
    {
        {"TheCardsPortSettingsAndOutputPatchAreMirrored",
         &AutomationChecks::theCardsPortSettingsAndOutputPatchAreMirrored,
         {},
         zelktest::ModelCheckPhase::last},
    }};

class MissedHashChecks {
 public:
  explicit MissedHashChecks(const zelktest::StartedModel& model) : model_(model) {}

  void theModelsMissedHashFileMapsGonePointsToCurrentOnes() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    hashlookup::HashLookup* hashes = hashlookup::findHashLookup(host);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(hashes, nullptr);
    const std::wstring main = host.getValue(L"MainDirectory");
    automation::MissedHashManager map;
    map.load(*xml, main, model_.model());
    const bool reads = model_.is(L"Ke5k") || model_.is(L"Ke7k");
    EXPECT_EQ(map.enabled(), reads);
    if (!reads) {
      EXPECT_EQ(map.size(), 0u);
      return;
    }
    hashlookup::LongLookup& b = hashes->longLookup();
    const std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(main + L"\\system\\automation\\MissedHash.xml");
    std::size_t entries = 0;
    for (const wchar_t* list : {L"MissedHashes/InputMissedHash", L"MissedHashes/OutputMissedHash"}) {
      const std::unique_ptr<xml::Nodes> nodes = document->findNode(list)->getChildNodes();
      for (std::int32_t i = 0; i < nodes->getCount(); ++i, ++entries) {
        const std::unique_ptr<xml::Node> entry = nodes->getAt(i);
        const std::wstring gone = entry->findNode(std::wstring(L"SourceHash"))->getValueAsString();
        const std::wstring current = entry->findNode(std::wstring(L"TargetHash"))->getValueAsString();
        EXPECT_FALSE(b.containsPath(pathHash(std::wstring_view(gone), 0))) << plat::toUtf8(gone);
        EXPECT_EQ(b.path(pathHash(std::wstring_view(current), 0)), current) << plat::toUtf8(current);
      }
    }
    EXPECT_LE(map.size(), 2 * entries);
  }

 private:
  zelktest::StartedModel model_;
};

const zelktest::ModelChecks<MissedHashChecks> kMissedHashChecks{
    "AutomationMissedHashes",
    {
        {"TheModelsMissedHashFileMapsGonePointsToCurrentOnes",
         &MissedHashChecks::theModelsMissedHashFileMapsGonePointsToCurrentOnes},
    }};

}  // namespace automation_models
