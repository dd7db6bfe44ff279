// Building one meter datagram from a map of the largest shipped model's size:
// 128 inputs and 64 buses with six meters each (level, peak, gain reduction,
// gate, gate switch, overload) and three masters with four, every meter
// following an attribute of the program's own. The anchor writes the 164
// words of a prepared datagram byte by byte, as the encoder does, without
// reading a meter. Target: under 50 us.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "meterbridge/DatagramService.h"
#include "zelk/AttributeImpl.h"
#include "zelkbench/Ratios.h"

namespace {

constexpr int kInputs = 1;
constexpr int kBuses = 2;
constexpr int kMasters = 3;
constexpr std::size_t kWords = 164;
using Datagram = std::array<std::uint8_t, kWords * 4>;

struct Ke7kMap {
  Ke7kMap() {
    const char* const full[] = {"Level", "Peak", "Grm", "Gate", "Gate On/Off", "Overload"};
    const char* const master[] = {"Level", "Peak", "Grm", "Overload"};
    std::int32_t value = 0;
    auto add = [&](int group, std::int32_t index, const char* category) {
      values.push_back(std::make_unique<AttributeLongImpl<1>>("Value", ++value % 128));
      map->add(group, index, category, *values.back());
    };
    for (std::int32_t i = 0; i < 128; ++i) {
      for (const char* category : full)
        add(kInputs, i, category);
    }
    for (std::int32_t i = 0; i < 64; ++i) {
      for (const char* category : full)
        add(kBuses, i, category);
    }
    for (std::int32_t i = 0; i < 3; ++i) {
      for (const char* category : master)
        add(kMasters, i, category);
    }
    map->follow(true);
  }
  ~Ke7kMap() { map->follow(false); }

  std::vector<std::unique_ptr<AttributeLongImpl<1>>> values;
  std::unique_ptr<meterbridge::DatagramMap> map = meterbridge::createDatagramMap();
};

void BM_BuildDatagram(benchmark::State& state) {
  Ke7kMap map;
  Datagram datagram{};
  for (auto _ : state) {
    map.map->encode(datagram);
    benchmark::DoNotOptimize(datagram.data());
    benchmark::ClobberMemory();
  }
  if (datagram[datagram.size() - 4] != 0xFF) state.SkipWithError("the pad word is missing");
}
BENCHMARK(BM_BuildDatagram)->Unit(benchmark::kMicrosecond);

void BM_AnchorWriteWords(benchmark::State& state) {
  std::vector<std::uint32_t> words(kWords);
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<std::uint32_t>(i * 2654435761u);
  Datagram datagram{};
  for (auto _ : state) {
    for (std::size_t slot = 0; slot < words.size(); ++slot) {
      std::uint8_t* at = datagram.data() + slot * 4;
      at[0] = static_cast<std::uint8_t>(words[slot]);
      at[1] = static_cast<std::uint8_t>(words[slot] >> 8);
      at[2] = static_cast<std::uint8_t>(words[slot] >> 16);
      at[3] = static_cast<std::uint8_t>(words[slot] >> 24);
    }
    benchmark::DoNotOptimize(datagram.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnchorWriteWords)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"BM_BuildDatagram", "BM_AnchorWriteWords"}}, zelkbench::Clock::kReal,
                                  zelkbench::Pick::kMedian, {{"BM_BuildDatagram", 50e-6}});
}
