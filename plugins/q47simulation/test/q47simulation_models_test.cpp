// Every model started the way StartZelk starts it, on the built program
// folder: "Q47" starts after the model's core driver and "Q47Simulation"
// after "Q47"; once "First Snapshot Applied" is set, loadFrames of the
// default file fills the IO and GPIO trees and the modules' status rows with
// the model's default cards (a stage box's in place of the local card that
// carries it), and every port the model's default patch names is a port of
// those cards in the IO tree; Q47 names its one hub "Local I/O"; a card of
// type 72 saved and loaded again comes back as type 72
// (checks of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gpio/GPIO.h"
#include "io/IO.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "q47/ZelkQ47.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "q47simulation_default_cards.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace q47simulation_models {

const wchar_t* const kUsbModels[] = {L"Ke1", L"Ke1k", L"De2d", L"Ke3k"};

std::wstring programFolder() { return zelktest::shippedProgramFolder(); }

using ModuleCards = q47simulation::DefaultModuleCards;

std::map<std::int32_t, ModuleCards> defaultCards(const std::wstring& model) {
  return q47simulation::defaultCardsOf(programFolder(), model);
}

// The I/O ports the model's default patch names ("Input ..." and "Output ..."
// points): port name -> patch point type.
std::map<std::string, std::string> defaultPatchPorts(const std::wstring& model) {
  std::map<std::string, std::string> ports;
  auto service = xml::createXmlService();
  auto document = service->createDocument();
  document->load(programFolder() + L"\\system\\patch\\DefaultPatch_" + model + L".xml");
  auto patches = document->findNodes(L"DefaultPatches/DefaultPatch");
  for (std::int32_t i = 0; i < patches->getCount(); ++i) {
    for (const char* point : {"Source", "Target", "DefaultMonitorTarget", "HeadphoneTarget"}) {
      auto found = patches->getAt(i)->findNodes(std::string(point));
      for (std::int32_t p = 0; p < found->getCount(); ++p) {
        const std::string type = found->getAt(p)->findNode(std::string("TypeName"))->getValueAsStringNarrow();
        if (type.starts_with("Input ") || type.starts_with("Output "))
          ports[found->getAt(p)->findNode(std::string("PatchName"))->getValueAsStringNarrow()] = type;
      }
    }
  }
  return ports;
}

class Q47SimulationModels {
 public:
  explicit Q47SimulationModels(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void theDefaultCardsReachTheIOTrees();

 private:
  std::size_t startedAt(const wchar_t* name) { return model_.startedAt(name); }
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    zelk::Attribute* found =
        host_->getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
    if (found == nullptr) throw std::runtime_error("no status value " + parameter + " " + name);
    return *found;
  }
  static std::string row(std::int32_t module) {
    return module == 0 ? std::string("Local I/O") : std::to_string(module) + " Stagebox";
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
};

void Q47SimulationModels::theDefaultCardsReachTheIOTrees() {
  const std::wstring model = model_.model();
  const bool usb = std::find_if(std::begin(kUsbModels), std::end(kUsbModels),
                                [&](const wchar_t* m) { return model == m; }) != std::end(kUsbModels);
  const std::size_t q47 = startedAt(L"Q47");
  const std::size_t simulation = startedAt(L"Q47Simulation");
  ASSERT_LT(simulation, host_->loadedPlugins().size());
  EXPECT_LT(startedAt(usb ? L"CoreDriverUSB" : L"CoreDriverTCP"), q47);
  EXPECT_LT(q47, simulation);

  auto* plugin = dynamic_cast<q47simulation::ZelkQ47Simulation*>(host_->getPlugin(L"Q47Simulation"));
  io::IO* io = io::findIO(host_->plugins());
  gpio::GPIO* gpio = gpio::findGPIO(host_->plugins());
  ASSERT_TRUE(plugin != nullptr && io != nullptr && gpio != nullptr);
  q47simulation::Q47Simulation& service = plugin->simulation();
  // The I/O systems by name: the local unit's hub.
  auto* q47Plugin = dynamic_cast<q47::ZelkQ47*>(host_->getPlugin(L"Q47"));
  ASSERT_NE(q47Plugin, nullptr);
  const std::map<std::string, q47::Q47Hub*> hubs = q47Plugin->hubs();
  ASSERT_EQ(hubs.size(), 1u);
  EXPECT_EQ(hubs.begin()->first, "Local I/O");
  EXPECT_NE(hubs.begin()->second, nullptr);

  // Before the first snapshot nothing of it counts.
  status("Snapshot", "First Snapshot Applied", "Value").setValue(std::int32_t{1});
  service.loadFrames(L"");
  zelktest::pumpMessages();

  const auto expected = defaultCards(model);
  ASSERT_FALSE(expected.empty());
  // The local card that carries stage box n (double slot n - 1) works in
  // stage-box mode: the box's cards stand in the IO tree instead of it.
  auto carriesStagebox = [&](std::int32_t module, std::int32_t slot) {
    return module == 0 && slot % 2 == 0 && slot / 2 + 1 <= 6 && expected.count(slot / 2 + 1) != 0;
  };
  std::size_t ioCards = 0, gpioCards = 0, channels = 0;
  for (const auto& [module, cards] : expected) {
    std::vector<std::int32_t> ids(12, 0), inputs(12, 0), outputs(12, 0);
    for (const auto& [slot, card] : cards) {
      if (slot == 12) {
        ++gpioCards;
        EXPECT_EQ(status("System Information", row(module), "GPIO Id").getValueAsLong(), card[0]);
        EXPECT_EQ(status("System Information", row(module), "GPIO Inputs").getValueAsLong(), card[1]);
        continue;
      }
      if (!carriesStagebox(module, slot)) {
        ++ioCards;
        channels += static_cast<std::size_t>(card[1] + card[2]);
      }
      ids[static_cast<std::size_t>(slot)] = card[0];
      inputs[static_cast<std::size_t>(slot)] = card[1];
      outputs[static_cast<std::size_t>(slot)] = card[2];
    }
    const std::string where = plat::toUtf8(model) + " module " + std::to_string(module);
    EXPECT_EQ(status("System Information", row(module), "Card Ids").getValueAsLongArray(), ids) << where;
    EXPECT_EQ(status("System Information", row(module), "Card Inputs").getValueAsLongArray(), inputs) << where;
    EXPECT_EQ(status("System Information", row(module), "Card Outputs").getValueAsLongArray(), outputs) << where;
    EXPECT_EQ(status("System Information", row(module), "Card States").getValueAsStringArray(),
              zelk::StringArray(12, L"ok"))
        << where;
  }
  EXPECT_EQ(io->cards().size(), ioCards);
  EXPECT_EQ(gpio->cards().size(), gpioCards);
  std::size_t ports = 0;
  std::set<std::string> portNames;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<io::IOCard>> it(std::as_const(io->cards()).iterator());
  for (; !it->atEnd(); it->next()) {
    const io::IOPorts& cardPorts = it->current()->ports();
    ports += cardPorts.getCount();
    for (std::size_t p = 0; p < cardPorts.getCount(); ++p)
      portNames.insert(cardPorts.getAt(p).getName());
  }
  EXPECT_EQ(ports, channels);
  // Every port the default patch names is a card port, and the Patch
  // plug-in's point of that name is bound to it.
  const std::map<std::string, std::string> patched = defaultPatchPorts(model);
  EXPECT_FALSE(patched.empty());
  patch::Patch* patchRoot = patch::findPatch(host_->plugins());
  ASSERT_NE(patchRoot, nullptr);
  std::vector<std::string> missing, unbound;
  for (const auto& [name, type] : patched) {
    if (portNames.count(name) == 0) missing.push_back(name);
    patch::PatchPoints& points = patchRoot->patchPointTypes().get(type).patchPoints();
    if (!points.contains(name) || !points.get(name).isBound()) unbound.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << plat::toUtf8(model) << ": the default patch names " << missing.size()
                               << " ports the IO tree lacks, first " << (missing.empty() ? "" : missing.front());
  EXPECT_TRUE(unbound.empty()) << plat::toUtf8(model) << ": " << unbound.size()
                               << " default patch points are not bound to a port, first "
                               << (unbound.empty() ? "" : unbound.front());

  // Type 72 in slot 7 of the local unit: loaded as "39", shown as 72, saved
  // as "38", and back as 72.
  const std::filesystem::path saved = model_.scratch() / "saved.xml";
  const std::filesystem::path plkx = model_.scratch() / "plkx.xml";
  std::ofstream(plkx) << "<Frames><Frame><Address>0</Address><Cards><Card><Slot>7</Slot><Id>39</Id>"
                         "<Inputs>8</Inputs><Outputs>8</Outputs></Card></Cards></Frame></Frames>";
  service.reloadFrames(plkx.wstring());
  zelktest::pumpMessages();
  EXPECT_EQ(status("System Information", "Local I/O", "Card Ids").getValueAsLongArray().at(7), 72);
  service.saveFrames(saved.wstring());
  std::stringstream text;
  text << std::ifstream(saved).rdbuf();
  EXPECT_NE(text.str().find("<Id>38</Id>"), std::string::npos) << text.str();
  service.reloadFrames(L"");
  zelktest::pumpMessages();
  EXPECT_EQ(status("System Information", "Local I/O", "Card Ids").getValueAsLongArray().at(7), 0);
  // Saved last: loadFrames of the same content would send nothing.
  service.reloadFrames(saved.wstring());
  zelktest::pumpMessages();
  EXPECT_EQ(status("System Information", "Local I/O", "Card Ids").getValueAsLongArray().at(7), 72);
}

// It loads the model's default cards into the IO and GPIO trees and sets
// "First Snapshot Applied": the last phase.
const zelktest::ModelChecks<Q47SimulationModels> kQ47SimulationChecks{
    "Q47Simulation",
    {
        {"TheDefaultCardsReachTheIOTrees",
         &Q47SimulationModels::theDefaultCardsReachTheIOTrees,
         {},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace q47simulation_models
