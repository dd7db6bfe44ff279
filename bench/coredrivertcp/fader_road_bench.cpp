// The fader road of a TCP console, end to end on one thread: a mixer
// "AudioValue" set converts into its core parameter's "CoreValue" (through
// the 1101-step gain table), the driver's parameter hands the change to the
// parameter service, the link side writes it into the word image, and the
// service's tick sends the whole image to the simulated core on loopback.
// Each iteration is timed from the set to the return of the send (the word
// has left on the socket); the core's answer is awaited outside the timing.
// The 20 ms tick the link waits for between images is the protocol's, not
// the road's, and is left out. Reported: median and 99th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CoreContext.h"
#include "FunctionImpl.h"
#include "LinkContext.h"
#include "MixerTree.h"
#include "TableImpl.h"
#include "TcpServices.h"
#include "XmlImpl.h"
#include "coresim/CoreSimulator.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "zelk/ItemImpl.h"

namespace {

using Clock = std::chrono::steady_clock;

// "CoreGain": -90 dB to +20 dB in 0.1 dB steps.
std::unique_ptr<TableImpl> gainTable() {
  std::string text = "<Tables><Table Name=\"CoreGain\">";
  char entry[80];
  for (int i = 0; i <= 1100; ++i) {
    std::snprintf(entry, sizeof entry, "<Entry><ValueDouble>%.1f</ValueDouble></Entry>", -90.0 + i * 0.1);
    text += entry;
  }
  text += "</Table></Tables>";
  const auto path = std::filesystem::temp_directory_path() / "zelk-fader-road-tables.xml";
  std::ofstream(path) << text;
  xml::XmlImpl factory;
  auto document = factory.createDocument();
  document->load(plat::fromUtf8(path.string()));
  std::filesystem::remove(path);
  return std::make_unique<TableImpl>(*document->findNode(L"Tables/Table"));
}

class ServiceTables final : public core::TableSource {
 public:
  ServiceTables() : table_(gainTable()), adapter_(core::adaptTable(*table_)) {}
  const core::ValueTable& table(const std::string&) override { return *adapter_; }

 private:
  std::unique_ptr<TableImpl> table_;
  std::unique_ptr<core::ValueTable> adapter_;
};

class StatusReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class StatusItem : public zelk::ItemInterface<StatusReference> {};
class StatusItemImpl final : public GenericItemImpl<ItemImpl<StatusItem, StatusReference, 1>, 0, 0> {
 public:
  StatusItemImpl() : GenericItemImpl("Parameter Communication") {
    getAttributes().add("SendCoreStatus", std::int32_t{1});
  }
};

// One channel's fader, its core function (with filler words after it, so the
// image has a Di6's size), the parameter service and the simulated core.
struct Road {
  Road() {
    context.tables = &tables;
    auto& level = mixer.channels().add("Ch 1").functions().add("Fader").parameters().add("Level");
    source = &level.getAttributes().add("AudioValue", -90.0);
    auto& gain = function.parameters().add("Gain");
    gain.getAttributes().add("AudioValue", std::int32_t{0});
    gain.getAttributes().add("Resolution", std::int32_t{11});
    gain.getAttributes().add("Table", std::wstring(L"CoreGain"));
    for (int i = 0; i < kFillers; ++i) {
      auto& filler = function.parameters().add("Filler " + std::to_string(i));
      filler.getAttributes().add("AudioValue", std::int32_t{0});
      filler.getAttributes().add("Resolution", std::int32_t{32});
    }
    mapping.emplace("Gain", core::MixerLink{"Fader", "Level", "AudioValue"});
    function.allocateAndLinkParameterWords(0, &mixer.channels().find("Ch 1").functions(), 0, &mapping, -1);

    coredriver::ParameterGroup group;
    for (std::size_t i = 0; i < function.parameters().getCount(); ++i) {
      group.parameters.push_back(&function.parameters().getAt(i));
    }
    coredriver::CoreWords words;
    words.boards.resize(1);
    words.boards[0].processors.resize(1);
    words.boards[0].processors[0].functions.push_back(group);
    table = std::make_unique<coredriver::CoreParameterTable>(words, dispatcher,
                                                             coredriver::CoreParameterTable::Ranges::none);
    dispatcher.createMessageImage(table->wordCount());

    link.dispatcher = &dispatcher;
    service = std::make_unique<coredrivertcp::ParameterService>(link, 0);
    connection.add(*service);
    std::string why;
    started = simulator.start(&why);
    connection.setPort(0, simulator.port(coresim::parameter));
    connection.initializeAll();
    connection.startServices();
    table->startAll();
  }
  ~Road() {
    connection.stopAll();
    connection.deinitializeAll();
  }

  // The link side of one change: the posted record into the image, then the tick that sends it.
  void linkSide() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) connection.dispatchThreadMessage(msg);
    connection.tick();
  }
  // Until the core has answered the last image.
  bool awaitAnswer() {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (service->imageOutstanding() || !service->isWritable()) {
      if (Clock::now() > deadline) return false;
      if (connection.pump(1)) {
        plat::Msg msg;
        while (plat::peekMessage(msg, plat::PM_REMOVE)) connection.dispatchThreadMessage(msg);
      }
    }
    return true;
  }

  // A Di6 image: 15,470 words.
  static constexpr int kFillers = 15469;
  ServiceTables tables;
  core::CoreContext context;
  MixerImpl mixer;
  core::FunctionImpl function{"Fader", context};
  core::ParameterMapping mapping;
  zelk::Attribute* source = nullptr;
  coredriver::CoreChangeDispatcher dispatcher;
  std::unique_ptr<coredriver::CoreParameterTable> table;
  StatusItemImpl status;
  coredrivertcp::DirectStatusWriter writer;
  coredrivertcp::LinkContext link{
      [this](const std::string&, const std::string&, const std::string& name) -> zelk::Attribute& {
        return status.getAttributes().find(name);
      },
      writer, {}, [](const std::wstring&) {}};
  std::unique_ptr<coredrivertcp::ParameterService> service;
  coresim::CoreSimulator simulator{coresim::CoreSimulator::ephemeral()};
  coredriver::ServiceConnection connection{0x7F000001};
  bool started = false;
};

void BM_FaderRoadToSocket(benchmark::State& state) {
  Road road;
  if (!road.started || !road.awaitAnswer()) {
    state.SkipWithError("the simulated core did not answer");
    return;
  }
  road.linkSide();  // the first image, with every start value
  road.awaitAnswer();
  std::vector<double> samples;
  samples.reserve(100000);
  std::size_t i = 0;
  for (auto _ : state) {
    const double value = -90.0 + static_cast<double>((i++ * 37) % 1100) * 0.1 + 0.03;
    const auto begin = Clock::now();
    road.source->setValue(value);
    road.linkSide();
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
    if (!road.awaitAnswer()) {
      state.SkipWithError("the simulated core stopped answering");
      return;
    }
  }
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return;
  state.counters["median_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  state.counters["image_words"] = road.table->wordCount();
  state.counters["images_at_core"] = static_cast<double>(road.simulator.imagesReceived());
}
BENCHMARK(BM_FaderRoadToSocket)->UseManualTime()->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
