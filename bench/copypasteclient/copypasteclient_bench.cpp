// The copy/paste client on the largest shipped model (Ke7k), over the built
// program folder with every plug-in started as a console starts them; the
// started plug-in's client is stopped and the benchmark's own client, in a
// state that only counts, stands for it.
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
// - CopyEightChannels: inputs 1 to 8 (1 and 2 linked as a stereo pair by
//   channel grouping) marked as copy sources and copied into their copy
//   buffers in copy order; the buffers go again untimed. Held to 3 ms.
// - PasteEightChannels: the buffers of inputs 1 to 8 or of 17 to 24 (other
//   faders and gains) by turns pasted onto inputs 9 to 16 (9 and 10 a pair),
//   each destination first copied into its undo entry, with every listener
//   of the console told of each write. Held to 12 ms.
// - UndoEightChannels: the undo of that paste (each destination swapped
//   with its undo entry through "Temp"), the next run undoing the undo.
//   Held to 15 ms.
// - PasteFloor: the floor: the clipboard's own work for the same paste: each
//   of inputs 9 to 16 copied into an undo entry and pasted with the copy of
//   one input (3 or 19 by turns, marked as a copy source is), and the eight
//   undo entries removed again (the client's paste removes those of the
//   paste before).

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "channelgrouping/ChannelGrouping.h"
#include "clipboard/Clipboard.h"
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
  static zelkbench::ScratchHost& made = []() -> zelkbench::ScratchHost& {
    zelkbench::ScratchHost& shared =
        zelkbench::sharedHost("copypasteclient-bench", kModel, zelkbench::programModules());
    // The benchmark's clients stand for the started plug-in's.
    if (zelk::Plugin* shipped = shared.plugins().getPlugin(L"CopyPasteClient")) shipped->stop();
    return shared;
  }();
  return made;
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

mixer::Channel& input(int number) {
  return mixer::findMixer(host().plugins())->channels().find(std::to_string(number));
}

clipboard::ClipboardEntries& entries() { return clipboard::findClipboard(host().plugins())->entries(); }

// The first input of the two source sets: 1 to 8 as they are, 17 to 24 with
// their faders and equaliser gains moved, so that pasting one after the
// other changes what each paste writes.
constexpr int kSources[] = {1, 17};

void setAudio(int number, const char* function, const char* parameter, double value) {
  host()
      .plugins()
      .getAttribute("Mixer\\Channels\\" + std::to_string(number) + "\\Functions\\" + function + "\\Parameters\\" +
                    parameter + "\\Attributes\\AudioValue")
      ->setValue(value);
}

// Inputs 9 to 16 chosen as paste destinations; each source set and the
// destinations hold a stereo pair (linked once by channel grouping).
void chooseEight(copypasteclient::CopyPasteClientImpl& made) {
  static const bool linked = [] {
    channelgrouping::ChannelGrouping* grouping =
        channelgrouping::findChannelGrouping(host().plugins())->channelGrouping();
    for (int first : {1, 9, 17})
      grouping->linkPair(input(first), input(first + 1), false);
    for (int n = 17; n <= 24; ++n) {
      setAudio(n, "Fader", "Level", -10.0 - n);
      setAudio(n, "Equalizer", "LF Gain", 4.0);
      setAudio(n, "Equalizer", "HF Gain", -2.0);
    }
    return true;
  }();
  (void)linked;
  if (made.pasteDestinations().empty()) {
    for (int n = 9; n <= 16; ++n)
      made.addPasteDestinations(input(n), true);
  }
}

// The copy buffers of one source set (untimed).
void copySet(copypasteclient::CopyPasteClientImpl& made, int first) {
  made.clearCopySources();
  made.clearCopyBuffers();
  for (int n = first; n < first + 8; ++n)
    made.addCopySource(input(n));
  made.copy();
}

void BM_CopyEightChannels(benchmark::State& bench) {
  copypasteclient::CopyPasteClientImpl& made = client();
  chooseEight(made);
  copySet(made, kSources[0]);
  made.clearCopyBuffers();
  for (auto _ : bench) {
    const auto began = std::chrono::steady_clock::now();
    made.copy();
    bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    made.clearCopyBuffers();
  }
  bench.counters["sources"] = static_cast<double>(made.copySources().size());
}
BENCHMARK(BM_CopyEightChannels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(30));

void BM_PasteEightChannels(benchmark::State& bench) {
  copypasteclient::CopyPasteClientImpl& made = client();
  chooseEight(made);
  int turn = 0;
  for (auto _ : bench) {
    copySet(made, kSources[turn++ % 2]);
    const auto began = std::chrono::steady_clock::now();
    made.pasteToChannels();
    bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
  bench.counters["destinations"] = static_cast<double>(made.pasteDestinations().size());
}
BENCHMARK(BM_PasteEightChannels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_UndoEightChannels(benchmark::State& bench) {
  copypasteclient::CopyPasteClientImpl& made = client();
  chooseEight(made);
  copySet(made, kSources[1]);
  made.pasteToChannels();
  for (auto _ : bench) {
    const auto began = std::chrono::steady_clock::now();
    made.undo();
    bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
}
BENCHMARK(BM_UndoEightChannels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_PasteFloor(benchmark::State& bench) {
  chooseEight(client());
  clipboard::ClipboardEntries& clipboard = entries();
  // An input of each source set marked as a copy source is (what a copy leaves out, left out).
  for (int first : kSources) {
    const std::string name = "Floor " + std::to_string(first);
    if (clipboard.contains(name)) continue;
    copypasteclient::markChannel(input(first + 2), 2, &client().configuration().exclusions());
    clipboard.copyChannel(name, input(first + 2));
    copypasteclient::markChannel(input(first + 2), 0, nullptr);
  }
  // Marked whole as paste destinations are (an undo leaves them unmarked).
  for (int n = 9; n <= 16; ++n)
    copypasteclient::markChannel(input(n), 2, nullptr);
  int turn = 0;
  for (auto _ : bench) {
    const std::string name = "Floor " + std::to_string(kSources[turn++ % 2]);
    const auto began = std::chrono::steady_clock::now();
    for (int n = 9; n <= 16; ++n) {
      clipboard.copyChannel("Floor undo " + std::to_string(n), input(n));
      clipboard.pasteChannel(input(n), name);
    }
    // The undo entries go again, as the client's paste removes those of the last paste.
    for (int n = 9; n <= 16; ++n)
      clipboard.removeEntry("Floor undo " + std::to_string(n));
    bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
}
BENCHMARK(BM_PasteFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"BM_ClientStart", "BM_ConfigurationRead", 0},
                                   {"BM_GroupToggle", "BM_MarkWrites", 0},
                                   {"BM_PasteEightChannels", "BM_PasteFloor", 1.5},
                                   {"BM_UndoEightChannels", "BM_PasteFloor", 0},
                                   {"BM_CopyEightChannels", "BM_PasteFloor", 0}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"BM_ClientStart", 60e-3},
                                   {"BM_GroupToggle", 30e-6},
                                   {"BM_CopyEightChannels", 3e-3},
                                   {"BM_PasteEightChannels", 12e-3},
                                   {"BM_UndoEightChannels", 15e-3}},
                                  [] {
                                    std::printf("client start: %.0f elements, %.0f groups, %.0f subscriptions\n",
                                                zelkbench::keptFigure("elements"), zelkbench::keptFigure("groups"),
                                                zelkbench::keptFigure("subscriptions"));
                                  });
}
