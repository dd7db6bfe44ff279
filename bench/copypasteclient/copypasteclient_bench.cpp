// The copy/paste client on the largest shipped model (Ke7k), over the built
// program folder with every plug-in started as a console starts them, the
// client in a state that only counts (the twelve states come with the copy
// buffers and the paste).
// - ClientStart: the client's construction (its configuration read, an
//   element per input and bus and for "Mix L", one per reverb and EQ, every
//   group and subscription, both selection modes), on the thread's CPU
//   clock; its destruction is not timed. Held to 60 ms.
// - ConfigurationRead: the floor: the XML service's load of the same file
//   and a walk of every node of it.
// - GroupToggle: input 1's "Copy Equalizer" set to 1, from the set to its
//   return (the group's and the function's marks, the function state, the
//   channel's mark and label, the state's call, the library type the state
//   selects and what the library screen does with it); on and off by turns.
//   Held to 30 us.
// - MarkWrites: the floor: the same marks (the function's, its parameters',
//   the channel's) written in a plain loop, 2 and 0 by turns.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "copypasteclient/CopyPaste.h"
#include "copypasteclient/CopyPasteClientImpl.h"
#include "mixer/Mixer.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr wchar_t kModel[] = L"Ke7k";

// A state that does what the base state does and counts its label reports.
struct CountingState final : copypasteclient::CopyPasteState {
  void partialSelected(copypasteclient::CopyPaste& client, mixer::Channel& channel, const std::string& label) override {
    ++reports;
    CopyPasteState::partialSelected(client, channel, label);
  }
  void partialCleared(copypasteclient::CopyPaste& client, mixer::Channel& channel) override {
    ++reports;
    CopyPasteState::partialCleared(client, channel);
  }
  std::wstring name() const override { return L"Empty"; }
  long reports = 0;
};

zelkbench::ScratchHost& host() {
  return zelkbench::sharedHost("copypasteclient-bench", kModel, zelkbench::programModules());
}

CountingState& state() {
  static CountingState made;
  return made;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_ClientStart(benchmark::State& bench) {
  zelk::Plugins& plugins = host().plugins();
  std::size_t elements = 0, groups = 0, subscriptions = 0;
  for (auto _ : bench) {
    const double began = threadSeconds();
    auto client = std::make_unique<copypasteclient::CopyPasteClientImpl>(plugins, state());
    bench.SetIterationTime(threadSeconds() - began);
    elements = client->channels().elementCount() + client->effects().elementCount();
    groups = client->channels().groupCount() + client->effects().groupCount();
    subscriptions = client->channels().subscriptions() + client->effects().subscriptions();
    client.reset();
  }
  bench.counters["elements"] = static_cast<double>(elements);
  bench.counters["groups"] = static_cast<double>(groups);
  bench.counters["subscriptions"] = static_cast<double>(subscriptions);
  zelkbench::keepFigure("elements", static_cast<double>(elements));
  zelkbench::keepFigure("groups", static_cast<double>(groups));
  zelkbench::keepFigure("subscriptions", static_cast<double>(subscriptions));
}
BENCHMARK(BM_ClientStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

std::size_t walk(const xml::Node& node) {
  std::unique_ptr<xml::Nodes> children = node.getChildNodes();
  std::size_t count = 1;
  for (std::int32_t i = 0; i < children->getCount(); ++i)
    count += walk(*children->getAt(i));
  return count;
}

void BM_ConfigurationRead(benchmark::State& bench) {
  zelk::Plugins& plugins = host().plugins();
  xml::Xml* service = xml::findXml(plugins);
  const std::wstring path = copypasteclient::copyConfigurationPath(plugins.getValue(L"MainDirectory"));
  std::size_t nodes = 0;
  for (auto _ : bench) {
    const double began = threadSeconds();
    std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(path);
    nodes = walk(*document->findNode(std::wstring(L"CopyPaste")));
    bench.SetIterationTime(threadSeconds() - began);
  }
  bench.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ConfigurationRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

copypasteclient::CopyPasteClientImpl& client() {
  static copypasteclient::CopyPasteClientImpl made(host().plugins(), state());
  return made;
}

void BM_GroupToggle(benchmark::State& bench) {
  client();
  mixer::Channel& input = mixer::findMixer(host().plugins())->channels().find("1");
  zelk::Attribute& key = input.functions().find("Equalizer").getAttributes().find("Copy Equalizer");
  const long before = state().reports;
  for (auto _ : bench) {
    const auto began = std::chrono::steady_clock::now();
    key.setValue(std::int32_t{1});
    const auto spent = std::chrono::steady_clock::now() - began;
    bench.SetIterationTime(std::chrono::duration<double>(spent).count());
    key.setValue(std::int32_t{0});
  }
  bench.counters["reports"] =
      benchmark::Counter(static_cast<double>(state().reports - before), benchmark::Counter::kAvgIterations);
  if (input.getAttributes().find("Copy").getValueAsLong() != 0) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }
}
BENCHMARK(BM_GroupToggle)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

void BM_MarkWrites(benchmark::State& bench) {
  mixer::Channel& input = mixer::findMixer(host().plugins())->channels().find("1");
  mixer::Function& equalizer = input.functions().find("Equalizer");
  std::vector<zelk::Attribute*> marks{&equalizer.getAttributes().find("Copy")};
  for (std::size_t p = 0; p < equalizer.parameters().getCount(); ++p) {
    if (zelk::Attribute* copy = equalizer.parameters().getAt(p).getAttributes().lookup("Copy")) marks.push_back(copy);
  }
  marks.push_back(&input.getAttributes().find("Copy"));
  std::int32_t value = 0;
  for (auto _ : bench) {
    value = 2 - value;
    const auto began = std::chrono::steady_clock::now();
    for (zelk::Attribute* mark : marks)
      mark->setValue(value);
    const auto spent = std::chrono::steady_clock::now() - began;
    bench.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  for (zelk::Attribute* mark : marks)
    mark->setValue(std::int32_t{0});
  bench.counters["marks"] = static_cast<double>(marks.size());
}
BENCHMARK(BM_MarkWrites)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"BM_ClientStart", "BM_ConfigurationRead", 0}, {"BM_GroupToggle", "BM_MarkWrites", 0}},
      zelkbench::Clock::kReal, zelkbench::Pick::kMedian, {{"BM_ClientStart", 60e-3}, {"BM_GroupToggle", 30e-6}}, [] {
        std::printf("client start: %.0f elements, %.0f groups, %.0f subscriptions\n", zelkbench::keptFigure("elements"),
                    zelkbench::keptFigure("groups"), zelkbench::keptFigure("subscriptions"));
      });
}
