// The I/O model's hot paths on the shipped definitions (system/io) and the
// shipped "CoreGain" table:
// - a MADI card with 64 inputs (each with its wireless-receiver controls) and
//   64 outputs added and removed, against building the same number of bare
//   attributes in one collection (the item tree's floor);
// - an output port's "AudioValue" set until the bound I/O-system attribute
//   holds it, against a set that notifies one sink that does nothing;
// - a gain set until the bound attribute holds its "CoreGain" index (a binary
//   search of the table), against a binary search of 1102 doubles alone.
// Targets: the card under 2 ms, each set under 300 ns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/IOService.h"
#include "platform/text.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk/Attribute.h"
#include "zelk/CollectionImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"

namespace {

constexpr std::size_t kChannels = 64;

struct Shipped {
  Shipped() {
    auto document = xml->createDocument();
    document->load(plat::fromUtf8(zelktest::declared("ZELK_SYSTEM_DIR")) + L"\\tables\\CoreTables.xml");
    tables = tables::readTables(*document->findNode(L"Tables"));
    root = io::createIORoot(*xml, tables->getTable("CoreGain"),
                            plat::fromUtf8(zelktest::declared("ZELK_SYSTEM_DIR")) + L"\\io\\");
  }
  std::unique_ptr<xml::XmlService> xml = xml::createXmlService(L"Ke7k");
  tables::OwnedTables tables;
  io::OwnedIO root;
};

Shipped& shipped() {
  static Shipped made;
  return made;
}

// The I/O system's side of one card.
struct SystemSide {
  SystemSide() {
    for (std::size_t i = 0; i < kChannels; ++i) {
      inputs.push_back(&attributes.add("in", std::int32_t{0}));
      outputs.push_back(&attributes.add("out", std::int32_t{0}));
      gains.push_back(&attributes.add("gain", std::int32_t{0}));
    }
  }
  AttributesImpl<1> attributes;
  std::vector<zelk::Attribute*> inputs, outputs, gains;
};

void BM_AddRemoveMadiCard(benchmark::State& state) {
  io::IO& root = *shipped().root;
  SystemSide side;
  for (auto _ : state) {
    io::IOCard* card = root.addCard("MADI", 0, 0, side.inputs, side.outputs, side.gains, kChannels, false);
    benchmark::DoNotOptimize(card);
    root.removeCard("MADI", 0, 0);
  }
}
BENCHMARK(BM_AddRemoveMadiCard)->Unit(benchmark::kMicrosecond);

// As many bare attributes as the card's ports and controls hold.
void BM_AnchorAttributes(benchmark::State& state) {
  io::IO& root = *shipped().root;
  SystemSide side;
  io::IOCard* card = root.addCard("MADI", 0, 0, side.inputs, side.outputs, side.gains, kChannels, false);
  std::size_t count = 0;
  for (std::size_t i = 0; i < card->ports().getCount(); ++i) {
    const io::IOPort& port = card->ports().getAt(i);
    count += port.getAttributes().getCount();
    for (std::size_t j = 0; j < port.controls().getCount(); ++j)
      count += port.controls().getAt(j).getAttributes().getCount();
  }
  root.removeCard("MADI", 0, 0);
  for (auto _ : state) {
    auto attributes = std::make_unique<AttributesImpl<1>>();
    for (std::size_t i = 0; i < count; ++i)
      attributes->add("AudioValue", std::int32_t{0});
    benchmark::DoNotOptimize(attributes.get());
  }
}
BENCHMARK(BM_AnchorAttributes)->Unit(benchmark::kMicrosecond);

struct Output {
  Output() {
    card = shipped().root->addCard("MADI", 0, 1, {}, side.outputs, side.gains, kChannels, false);
    io::IOPort& port = card->ports().getAt(0);
    value = &port.getAttributes().find("AudioValue");
    gain = &port.controls().find("Gain").getAttributes().find("AudioValue");
  }
  ~Output() { shipped().root->removeCard("MADI", 0, 1); }
  SystemSide side;
  io::IOCard* card = nullptr;
  zelk::Attribute* value = nullptr;
  zelk::Attribute* gain = nullptr;
};

void BM_OutputValueReachesTheSystem(benchmark::State& state) {
  Output output;
  std::int32_t next = 0;
  for (auto _ : state) {
    output.value->setValue(++next);
    benchmark::DoNotOptimize(output.side.outputs[0]->getValueAsLong());
  }
  if (output.side.outputs[0]->getValueAsLong() != next)
    state.SkipWithError("the value did not arrive");
}
BENCHMARK(BM_OutputValueReachesTheSystem);

struct IdleSink : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {}
};

void BM_AnchorSetWithOneSink(benchmark::State& state) {
  AttributesImpl<1> attributes;
  zelk::Attribute& value = attributes.add("AudioValue", std::int32_t{0});
  IdleSink sink;
  value.addEventSink(&sink);
  std::int32_t next = 0;
  for (auto _ : state) {
    value.setValue(++next);
    benchmark::DoNotOptimize(value.getValueAsLong());
  }
  value.removeEventSink(&sink);
}
BENCHMARK(BM_AnchorSetWithOneSink);

std::vector<double> gains() {
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i)
    values.push_back(-90.0 + (i * 37 % 1100) * 0.1 + 0.03);
  return values;
}

void BM_GainReachesItsCoreGainIndex(benchmark::State& state) {
  Output output;
  const std::vector<double> values = gains();
  std::size_t i = 0;
  for (auto _ : state) {
    output.gain->setValue(values[i++ & 1023]);
    benchmark::DoNotOptimize(output.side.gains[0]->getValueAsLong());
  }
  output.gain->setValue(0.0);
  if (output.side.gains[0]->getValueAsLong() != 901)
    state.SkipWithError("0 dB did not reach index 901");
}
BENCHMARK(BM_GainReachesItsCoreGainIndex);

void BM_AnchorBinarySearch(benchmark::State& state) {
  std::vector<double> table;
  for (int i = 0; i < 1102; ++i)
    table.push_back(-90.1 + i * 0.1);
  const std::vector<double> values = gains();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::lower_bound(table.begin(), table.end(), values[i++ & 1023]) - table.begin());
  }
}
BENCHMARK(BM_AnchorBinarySearch);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"BM_AddRemoveMadiCard", "BM_AnchorAttributes"},
                                   {"BM_OutputValueReachesTheSystem", "BM_AnchorSetWithOneSink"},
                                   {"BM_GainReachesItsCoreGainIndex", "BM_AnchorBinarySearch"}});
}
