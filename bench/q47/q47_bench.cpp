// The I/O-system plug-in's receive parser (the bytes the modules send, as
// the core driver hands them on) over a stream of mixed replies: slot status
// with card data, allocation fields, fumble, wellness and module type,
// ~1 MB in 4 kB chunks. Bytes per second as the counter; anchor: one pass
// summing the same bytes. Target: at least 20 MB/s (the link carries
// 11.5 kB/s).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "RatioReporter.h"
#include "q47/Q47Frame.h"
#include "q47/Q47Service.h"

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

}  // namespace

int main(int argc, char** argv) {
  return itemtree_bench::runWithRatios(argc, argv, {{"ParseMixedReplies", "AnchorSumBytes"}});
}
