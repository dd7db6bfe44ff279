// The I/O-system plug-in's receive parser (the bytes the modules send, as
// the core driver hands them on) over a stream of mixed replies: slot status
// with card data, allocation fields, fumble, wellness and module type,
// ~1 MB in 4 kB chunks. Bytes per second as the counter; anchor: one pass
// summing the same bytes. Target: at least 20 MB/s (the link carries
// 11.5 kB/s).
// The card tick: seven modules, each with a stage-box microphone card (8
// channels, 16-byte command field) in every card slot and a GPIO card in its
// GPIO slot, 91 cards, every one with a changed image; one tick of
// "Q47SendCommand" builds and sends all 91 command fields. Anchor: marking
// the 91 cards alone. Target: under 200 µs a tick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "gpio/GPIOService.h"
#include "io/IOService.h"
#include "platform/text.h"
#include "q47/Q47Frame.h"
#include "q47/Q47Service.h"
#include "q47_bench_trees.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk/CollectionImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"

namespace {

void appendFrame(std::vector<std::uint8_t>& stream, std::uint8_t module, const std::vector<std::uint8_t>& data) {
  stream.push_back(static_cast<std::uint8_t>(0x80 | module));
  stream.insert(stream.end(), data.begin(), data.end());
  stream.push_back(q47::endByte(data));
}

std::vector<std::uint8_t> nibbleReply(std::uint8_t command, std::uint8_t slot, std::size_t bytes) {
  std::vector<std::uint8_t> data{command, slot};
  for (std::size_t i = 0; i < bytes; ++i) {
    data.push_back(static_cast<std::uint8_t>((i * 7) & 0x0F));
    data.push_back(static_cast<std::uint8_t>((i * 3) & 0x0F));
  }
  return data;
}

const std::vector<std::uint8_t>& mixedStream() {
  static const std::vector<std::uint8_t> stream = [] {
    std::vector<std::uint8_t> made;
    while (made.size() < (1U << 20)) {
      for (std::uint8_t module = 0; module < 7; ++module) {
        appendFrame(made, module, nibbleReply(q47::kCommandField, 13, 16));
        for (std::uint8_t slot = 0; slot < 13; ++slot) {
          appendFrame(made, module, {q47::kFumble, static_cast<std::uint8_t>(slot | 0x30)});
          appendFrame(made, module, nibbleReply(q47::kSlotStatus, slot, 4 + slot % 7));
        }
        appendFrame(made, module, {q47::kWellness, 0, 0});
        appendFrame(made, module, {q47::kModuleType, 0, 24});
      }
    }
    return made;
  }();
  return stream;
}

constexpr std::size_t kChunk = 4096;

void ParseMixedReplies(benchmark::State& state) {
  const auto& stream = mixedStream();
  std::size_t messages = 0;
  for (auto _ : state) {
    q47::Q47MessageCounter counter;
    for (std::size_t at = 0; at < stream.size(); at += kChunk)
      messages = counter.feed(std::span<const std::uint8_t>(stream).subspan(at, std::min(kChunk, stream.size() - at)));
    benchmark::DoNotOptimize(messages);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(ParseMixedReplies)->Unit(benchmark::kMillisecond);

void AnchorSumBytes(benchmark::State& state) {
  const auto& stream = mixedStream();
  for (auto _ : state) {
    unsigned sum = 0;
    for (std::size_t at = 0; at < stream.size(); at += kChunk) {
      const auto end = stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + kChunk, stream.size()));
      sum = std::accumulate(stream.begin() + static_cast<std::ptrdiff_t>(at), end, sum);
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(AnchorSumBytes)->Unit(benchmark::kMillisecond);

// Seven modules of cards on the shipped definitions, found through their replies.
struct FullRig : Q47BenchTrees {
  FullRig() {
    gate = &attributes.add("SendQ47mCommand", std::int32_t{1});
    std::vector<zelk::Attribute*> ids, targets, gains;
    for (int i = 0; i < 96; ++i) {
      ids.push_back(&attributes.add("Core Id", std::int32_t{0}));
      targets.push_back(&attributes.add("AudioValue", std::int32_t{0}));
      gains.push_back(&attributes.add("AudioValue", std::int32_t{0}));
    }
    rig = std::make_unique<q47::Q47SlotRig>(io.get(), gpio.get(), *gate, ids, targets, gains);
    std::vector<std::uint8_t> replies;
    std::vector<std::uint8_t> allocation{q47::kCommandField, q47::kAllocationField1};
    // Every double slot: both flags, eight channels a side, in both words.
    const std::uint64_t word = 0xC0300C0300C03000ULL;
    for (int w = 0; w < 2; ++w)
      for (int i = 7; i >= 0; --i) {
        const auto byte = static_cast<std::uint8_t>(word >> (8 * i));
        allocation.push_back(static_cast<std::uint8_t>(byte >> 4));
        allocation.push_back(static_cast<std::uint8_t>(byte & 0x0F));
      }
    for (std::uint8_t module = 0; module < 7; ++module) {
      appendFrame(replies, module, allocation);
      for (std::uint8_t slot = 0; slot <= q47::kGpioSlot; ++slot) {
        appendFrame(replies, module, {q47::kFumble, static_cast<std::uint8_t>(slot | 0x30)});
        // Stage-box microphone card (26): 8 inputs in pairs, a 16-byte command
        // field; the GPIO card (7): two bytes each way.
        const std::vector<std::uint8_t> header = slot == q47::kGpioSlot
                                                     ? std::vector<std::uint8_t>{7, 0x00, 2, 2, 0xFF, 0xFF}
                                                     : std::vector<std::uint8_t>{26, 0x40, 16, 0};
        std::vector<std::uint8_t> status{q47::kSlotStatus, slot};
        for (std::uint8_t byte : header) {
          status.push_back(static_cast<std::uint8_t>(byte >> 4));
          status.push_back(static_cast<std::uint8_t>(byte & 0x0F));
        }
        appendFrame(replies, module, status);
      }
    }
    rig->receive(replies);
  }
  AttributesImpl<1> attributes;
  zelk::Attribute* gate = nullptr;
  std::unique_ptr<q47::Q47SlotRig> rig;
};

FullRig& fullRig() {
  static FullRig made;
  return made;
}

void TickAllCards(benchmark::State& state) {
  FullRig& rig = fullRig();
  const std::size_t before = rig.rig->framesSent();
  for (auto _ : state) {
    rig.rig->markAllPending();
    rig.rig->tick();
  }
  state.counters["cards"] = static_cast<double>(rig.rig->cards());
  state.counters["frames_per_tick"] =
      static_cast<double>(rig.rig->framesSent() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(TickAllCards)->Unit(benchmark::kMicrosecond);

void AnchorMarkAllCards(benchmark::State& state) {
  FullRig& rig = fullRig();
  for (auto _ : state)
    rig.rig->markAllPending();
}
BENCHMARK(AnchorMarkAllCards)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"ParseMixedReplies", "AnchorSumBytes"}, {"TickAllCards", "AnchorMarkAllCards"}},
                                  zelkbench::Clock::kCpu);
}
