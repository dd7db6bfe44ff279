// The I/O system from its first requests to its last card, CPU time without
// the waits between ticks:
// - Connect: a Ke7k's local unit with its default cards and six stage boxes
//   (the simulated racks of the shipped default set) answer the request
//   sequence, the fumble and the status requests of all seven modules; the
//   console side takes the replies until every card is in the IO and GPIO
//   trees. Anchor: the receive parser alone over the same replies. Target:
//   under 50 ms.
// - Load: loadFrames of the largest default file (Ke7k: local unit and a
//   stage box) until its last card is in the trees. Anchor: the same file
//   applied with the replies dropped. Target: under 20 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "gpio/GPIOService.h"
#include "io/IOService.h"
#include "iorack/IoRackModules.h"
#include "platform/text.h"
#include "q47/Q47Frame.h"
#include "q47/Q47Service.h"
#include "q47_bench_trees.h"
#include "q47simulation/Q47SimulationService.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk/CollectionImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"

namespace {

std::wstring systemFolder() { return Q47BenchTrees::systemFolder(); }

// The console's side: the IO and GPIO trees of a Ke7k and the slots of seven modules.
struct ConsoleSide : Q47BenchTrees {
  ConsoleSide() {
    gate = &attributes.add("SendQ47mCommand", std::int32_t{1});
    for (int i = 0; i < 192; ++i) {
      ids.push_back(&attributes.add("Core Id", std::int32_t{0}));
      targets.push_back(&attributes.add("AudioValue", std::int32_t{0}));
      gains.push_back(&attributes.add("AudioValue", std::int32_t{0}));
    }
  }
  std::unique_ptr<q47::Q47SlotRig> freshRig() {
    return std::make_unique<q47::Q47SlotRig>(io.get(), gpio.get(), *gate, ids, targets, gains);
  }
  AttributesImpl<1> attributes;
  zelk::Attribute* gate = nullptr;
  std::vector<zelk::Attribute*> ids, targets, gains;
};

ConsoleSide& consoleSide() {
  static ConsoleSide made;
  return made;
}

void appendRequest(std::vector<std::uint8_t>& stream, const q47::Q47MessageFromHostBase& message) {
  stream.insert(stream.end(), message.bytes().begin(), message.bytes().end());
}

// The racks' answers to every request the console sends while it connects.
struct Conversation {
  Conversation() {
    iorack::IoRackModules racks = iorack::IoRackModules::fromSystem(systemFolder(), "Ke7k", 6);
    std::vector<std::uint8_t> requests;
    for (std::uint8_t module = 0; module <= q47::kStageboxCount; ++module) {
      appendRequest(requests, q47::Q47RepStartMessage());
      appendRequest(requests, q47::Q47ReqModTypeMessage(module));
      appendRequest(requests, q47::Q47ReqWellnessMessage(module));
      appendRequest(requests, q47::Q47ReqSlotCommandFieldMessage(module, q47::kAllocationField1));
      if (module == 0) appendRequest(requests, q47::Q47ReqSlotCommandFieldMessage(module, q47::kAllocationField2));
      appendRequest(requests, q47::Q47ReqSlotStatusMessage(module, q47::kFrontPanelSlot));
      for (std::uint8_t slot = 0; slot <= q47::kGpioSlot; ++slot)
        appendRequest(requests, q47::Q47ReqFumbleMessage(module, slot));
      for (std::uint8_t slot = 0; slot <= q47::kGpioSlot; ++slot)
        appendRequest(requests, q47::Q47ReqSlotStatusMessage(module, slot));
    }
    replies = racks.take(requests);
    for (const auto& [address, module] : racks.modules())
      for (const auto& card : module.slots)
        cards += card.type != 0 ? 1 : 0;
  }
  std::vector<std::uint8_t> replies;
  std::size_t cards = 0;
};

const Conversation& conversation() {
  static const Conversation made;
  return made;
}

void ConnectKe7kSixStageboxes(benchmark::State& state) {
  ConsoleSide& side = consoleSide();
  const Conversation& talk = conversation();
  std::size_t cards = 0;
  for (auto _ : state) {
    auto rig = side.freshRig();
    rig->receive(talk.replies);
    cards = rig->cards();
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  if (cards != talk.cards) state.SkipWithError("not every card reached the trees");
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(ConnectKe7kSixStageboxes)->Unit(benchmark::kMillisecond);

void AnchorParseConnectReplies(benchmark::State& state) {
  const Conversation& talk = conversation();
  for (auto _ : state) {
    q47::Q47MessageCounter counter;
    benchmark::DoNotOptimize(counter.feed(talk.replies));
  }
}
BENCHMARK(AnchorParseConnectReplies)->Unit(benchmark::kMillisecond);

std::wstring mainDirectory() { return std::filesystem::path(systemFolder()).parent_path().wstring(); }

void LoadLargestDefaultFile(benchmark::State& state) {
  ConsoleSide& side = consoleSide();
  std::size_t cards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = side.freshRig();
    q47::Q47SlotRig* receiving = rig.get();
    auto simulation = q47simulation::createQ47Simulation(
        *side.xml, nullptr, [receiving](const std::vector<std::uint8_t>& frame) { receiving->receive(frame); },
        mainDirectory(), L"Ke7k");
    state.ResumeTiming();
    simulation->loadFrames(L"");
    cards = rig->cards();
    state.PauseTiming();
    simulation.reset();
    rig.reset();
    state.ResumeTiming();
  }
  if (cards == 0) state.SkipWithError("no card reached the trees");
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(LoadLargestDefaultFile)->Unit(benchmark::kMillisecond);

void AnchorLoadDroppingReplies(benchmark::State& state) {
  ConsoleSide& side = consoleSide();
  std::size_t frames = 0;
  auto simulation = q47simulation::createQ47Simulation(
      *side.xml, nullptr, [&frames](const std::vector<std::uint8_t>&) { ++frames; }, mainDirectory(), L"Ke7k");
  for (auto _ : state)
    simulation->reloadFrames(L"");
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(AnchorLoadDroppingReplies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"ConnectKe7kSixStageboxes", "AnchorParseConnectReplies"},
                                   {"LoadLargestDefaultFile", "AnchorLoadDroppingReplies"}},
                                  zelkbench::Clock::kCpu);
}
