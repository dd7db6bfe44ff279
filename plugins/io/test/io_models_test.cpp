// Every model started the way StartZelk starts it, on the built program
// folder: "IO" and "GPIO" start after the plug-ins they read through, and
// every card type of the shipped definitions is added through their doors,
// in the console and in stage box 3, and removed again; the virtual GPIO
// "FX Tap" (the signaling plug-in's) follows the running mixer's tap-tempo effects (checks of the
// program models_test, zelktest/model_checks.h: each model starts once for
// the checks of every module).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gpio/GPIO.h"
#include "io/IO.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk/Attribute.h"
#include "zelk/CollectionImpl.h"
#include "zelk/SearchImpl.h"
#include "zelktest/model_checks.h"

namespace io_models {

std::string text(const xml::Node& node, const char* element) {
  return node.findNode(std::string(element))->getValueAsStringNarrow();
}

// What the shipped definition files say a card type carries.
struct CardType {
  std::string type;
  std::vector<std::pair<std::int32_t, std::string>> inputs, outputs;  // (count, port definition)
};

struct Shipped {
  std::vector<CardType> ioCards;
  std::map<std::string, std::string> portLabels;  // port definition -> TypeLabel
  std::vector<std::string> gpioCards;
};

const Shipped& shipped() {
  static const Shipped read = [] {
    Shipped made;
    auto service = xml::createXmlService();
    auto document = service->createDocument();
    document->load(zelktest::shippedProgramFolder() + L"\\system\\io\\IOPorts.xml");
    auto ports = document->findNodes(L"Ports/Port");
    for (std::int32_t i = 0; i < ports->getCount(); ++i) {
      made.portLabels[text(*ports->getAt(i), "Name")] = text(*ports->getAt(i), "TypeLabel");
    }
    document->load(zelktest::shippedProgramFolder() + L"\\system\\io\\IOCards.xml");
    auto cards = document->findNodes(L"Cards/Card");
    for (std::int32_t i = 0; i < cards->getCount(); ++i) {
      CardType card{text(*cards->getAt(i), "Type"), {}, {}};
      for (auto [element, list] : {std::pair{"Ports/Input", &card.inputs}, std::pair{"Ports/Output", &card.outputs}}) {
        auto entries = cards->getAt(i)->findNodes(std::string(element));
        for (std::int32_t j = 0; j < entries->getCount(); ++j) {
          auto entry = entries->getAt(j);
          const std::int32_t count =
              entry->hasNode(std::string("Count")) ? entry->findNode(std::string("Count"))->getValueAsLong() : 0;
          list->emplace_back(count, text(*entry, "Name"));
        }
      }
      made.ioCards.push_back(card);
    }
    document->load(zelktest::shippedProgramFolder() + L"\\system\\gpio\\GPIOCards.xml");
    auto gpioCards = document->findNodes(L"Cards/Card");
    for (std::int32_t i = 0; i < gpioCards->getCount(); ++i)
      made.gpioCards.push_back(text(*gpioCards->getAt(i), "Type"));
    return made;
  }();
  return read;
}

// The port labels a card of the type gets for that many channels of a list.
std::vector<std::string> expectedLabels(const std::vector<std::pair<std::int32_t, std::string>>& entries,
                                        std::size_t channels) {
  std::vector<std::string> labels;
  if (entries.empty())
    return labels;
  std::size_t entry = 0;
  std::int32_t used = 0;
  for (std::size_t i = 0; i < channels; ++i) {
    if (entries[entry].first != 0 && used == entries[entry].first && entry + 1 < entries.size()) {
      ++entry;
      used = 0;
    }
    labels.push_back(shipped().portLabels.at(entries[entry].second));
    ++used;
  }
  return labels;
}

// Records every card the collection reports, with its ports at that moment.
template <class Card>
struct Sink : zelk::DynamicCollectionEventSink<Card> {
  void added(Card* card) override {
    events.push_back("added " + card->getName() + " " + std::to_string(card->ports().getCount()));
  }
  void removing(Card* card) override { events.push_back("removing " + card->getName()); }
  void renamed(Card*) override {}
  std::vector<std::string> events;
};

class IOModels {
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;

 public:
  explicit IOModels(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void iOStartsAfterItsNeighboursAndBuildsEveryCardType() {
    model_.expectStartedAfter(L"IO", {L"Core", L"Tables", L"Xml", L"Status"});
    auto* plugin = dynamic_cast<io::ZelkIO*>(host_->getPlugin(L"IO"));
    ASSERT_NE(plugin, nullptr);
    io::IO& root = plugin->io();
    Sink<io::IOCard> sink;
    root.cards().addEventSink(&sink);
    AttributesImpl<1> system;
    std::vector<zelk::Attribute*> inputs, outputs, gains;
    for (int i = 0; i < 12; ++i)
      inputs.push_back(&system.add("in", std::int32_t{i}));
    for (int i = 0; i < 20; ++i)
      outputs.push_back(&system.add("out", std::int32_t{0}));
    for (int i = 0; i < 20; ++i)
      gains.push_back(&system.add("gain", std::int32_t{0}));
    std::vector<std::string> expectedEvents;
    for (const CardType& type : shipped().ioCards) {
      std::vector<std::string> labels = expectedLabels(type.inputs, inputs.size());
      const std::vector<std::string> outputLabels = expectedLabels(type.outputs, outputs.size());
      labels.insert(labels.end(), outputLabels.begin(), outputLabels.end());
      for (const auto& [unit, slot] : {std::pair{0, 0}, std::pair{3, 2}}) {
        io::IOCard* card = root.addCard(type.type, unit, slot, inputs, outputs, gains, 16, false);
        ASSERT_NE(card, nullptr) << type.type;
        expectedEvents.push_back("added " + card->getName() + " " + std::to_string(labels.size()));
        ASSERT_EQ(card->ports().getCount(), labels.size()) << type.type;
        for (std::size_t i = 0; i < labels.size(); ++i) {
          const io::IOPort& port = card->ports().getAt(i);
          EXPECT_EQ(plat::narrowLow8(port.getAttributes().find("TypeLabel").getValueAsString()), labels[i])
              << type.type << " " << i;
          EXPECT_NE(port.getName().find(unit == 0 ? ":LOC" : ":R03:"), std::string::npos) << port.getName();
        }
        const std::string path = "IO\\Cards\\" + card->getName() + "\\Ports\\*\\Attributes\\Direction";
        SearchImpl search(path);
        host_->plugins().search(search);
        EXPECT_EQ(search.getResults().size(), labels.size()) << path;
        expectedEvents.push_back("removing " + card->getName());
        root.removeCard(type.type, unit, slot);
      }
    }
    EXPECT_EQ(sink.events, expectedEvents);
    EXPECT_EQ(root.cards().size(), 0U);
    root.cards().removeEventSink(&sink);
  }

  void gPIOStartsAfterItsNeighboursWithItsPinsCardsAndTheTap() {
    model_.expectStartedAfter(L"GPIO", {L"Core", L"Xml"});
    auto* plugin = dynamic_cast<gpio::ZelkGPIO*>(host_->getPlugin(L"GPIO"));
    ASSERT_NE(plugin, nullptr);
    gpio::GPIO& root = plugin->gpio();
    EXPECT_EQ(root.assignables().getCount(), 160U);
    // The one virtual GPIO, "FX Tap", is the signaling plug-in's, added at its start.
    ASSERT_EQ(root.virtuals().size(), 1U);
    ASSERT_TRUE(root.virtuals().contains("VGPIO:FX Tap"));
    Sink<gpio::GPIOCard> sink;
    root.cards().addEventSink(&sink);
    std::vector<std::string> expectedEvents;
    for (const std::string& type : shipped().gpioCards) {
      for (const auto& [unit, slot] : {std::pair{0, 0}, std::pair{3, 12}}) {
        gpio::GPIOCard* card = root.addCard(type, unit, slot, 16, 8);
        ASSERT_NE(card, nullptr) << type;
        EXPECT_EQ(card->getName(), unit == 0 ? "GPIO:LOC:A" : "GPIO:R03:");
        ASSERT_EQ(card->ports().getCount(), 24U);
        EXPECT_EQ(card->ports().getAt(16).getName(), unit == 0 ? "OP:LOC:GPO:A01" : "OP:R03:GPO:01");
        expectedEvents.push_back("added " + card->getName() + " 24");
        expectedEvents.push_back("removing " + card->getName());
        root.removeCard(type, unit, slot);
      }
    }
    EXPECT_EQ(sink.events, expectedEvents);
    root.cards().removeEventSink(&sink);

    SearchImpl taps("Mixer\\Effects\\*\\Functions\\Tap Tempo\\Parameters\\Tap\\Attributes\\AudioValue");
    host_->plugins().search(taps);
    gpio::GPIOVirtual* tap = &root.virtuals().get("VGPIO:FX Tap");
    ASSERT_FALSE(taps.getResults().empty());
    ASSERT_EQ(tap->ports().getCount(), 2 * taps.getResults().size());
    const std::int32_t before = taps.getResults().back()->getValueAsLong();
    zelk::Attribute& contact = tap->ports().getAt(tap->ports().getCount() - 1).getAttributes().find("Contact");
    contact.setValue(std::int32_t{1});
    EXPECT_EQ(taps.getResults().back()->getValueAsLong(), 1);
    contact.setValue(before);  // the tap as it was, for the checks after this one
  }

  // The self test builds its cards from definitions of its own: the running
  // tree keeps its cards, its definitions and its listeners, and no listener
  // hears of the self test's cards.
  void selfTestLeavesTheRunningTreeAsItWas() {
    auto* plugin = dynamic_cast<io::ZelkIO*>(host_->getPlugin(L"IO"));
    ASSERT_NE(plugin, nullptr);
    io::IO& root = plugin->io();
    AttributesImpl<1> system;
    std::vector<zelk::Attribute*> channels{&system.add("in", std::int32_t{3}), &system.add("in", std::int32_t{4})};
    Sink<io::IOCard> sink;
    root.cards().addEventSink(&sink);
    root.addCard("MADI", 0, 0, channels, {}, {}, 0, false);
    zelkhost::SelfTestRun run = host_->testAll();
    EXPECT_EQ(run.counts[L"IO"].failed, 0) << plat::toUtf8(run.text);
    EXPECT_GT(run.counts[L"IO"].succeeded, 0) << plat::toUtf8(run.text);
    ASSERT_NE(root.addCard("MIC EVEN", 0, 1, channels, {}, {}, 0, false), nullptr);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"added MADI:LOC:A 2", "added MIC:LOC:B 2"}));
    root.cards().removeEventSink(&sink);
    root.removeCard("MADI", 0, 0);
    root.removeCard("MIC EVEN", 0, 1);
  }
};

// IO, then GPIO: each leaves the cards as it found them. The self test of
// every plug-in leaves its traces, so it runs last.
using Check = zelktest::ModelCheckOf<IOModels>;
const zelktest::ModelChecks<IOModels> kIOChecks{
    "IO",
    {
        Check{"IOStartsAfterItsNeighboursAndBuildsEveryCardType",
              &IOModels::iOStartsAfterItsNeighboursAndBuildsEveryCardType},
        Check{"GPIOStartsAfterItsNeighboursWithItsPinsCardsAndTheTap",
              &IOModels::gPIOStartsAfterItsNeighboursWithItsPinsCardsAndTheTap},
        Check{"IOSelfTest.LeavesTheRunningTreeAsItWas",
              &IOModels::selfTestLeavesTheRunningTreeAsItWas,
              {L"Ke3k"},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace io_models
