// One cycle's frame work of the SPI link on a Ke1-sized image: four DSPs
// whose words fill the frame buffer nearly to its end, 256 meters each. The
// answer to check comes once from the simulated core. The build is held to
// twice its floor: clearing the frame buffer and copying the words.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "coredriverusb/AnswerDispatch.h"
#include "coredriverusb/SPICtrl.h"
#include "coredriverusb/SpiFrame.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelkbench/Ratios.h"
#include "zelktest/attribute_item.h"

using namespace coredriverusb;

namespace {

constexpr int kDsps = 4;
constexpr int kWordsPerDsp = 3000;
constexpr int kMetersPerDsp = 256;

class TimingWithoutWaits final : public Timing {
 public:
  void wait(std::chrono::nanoseconds) override {}
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

class Tree final : public zelktest::AttributeItem {
 public:
  Tree() : AttributeItem("Status") {
    for (int n = 1; n <= kDsps; ++n) {
      getAttributes().add("FW DSP" + std::to_string(n), std::int32_t{0});
      getAttributes().add("HEAD DSP" + std::to_string(n), std::wstring());
    }
    for (const char* name : {"FW FPGA", "Meter Mode", "Enabled", "MeterValue"}) getAttributes().add(name, std::int32_t{0});
  }
  coredriver::StatusLookup lookup() { return byName(); }
};

struct Cycle {
  Cycle() {
    for (int n = 0; n < kDsps; ++n) {
      ranges.push_back(coredriver::dspRange(n, n * kWordsPerDsp, kWordsPerDsp, n * kMetersPerDsp, kMetersPerDsp));
    }
    for (int w = 0; w < kDsps * kWordsPerDsp; ++w)
      image->apply({w, 0, 0xFFFFFFFF, w * 7});
    for (int n = 1; n <= kDsps; ++n) {
      core.setFirmwareWord(n, 65536);
      core.setMeters(n, std::vector<float>(kMetersPerDsp, 0.5F));
    }
    driver.addDevice({0, 7, 0x04036011, 0, "A", ""}, &core);
    SPICtrl device(driver, timing);
    device.openDevice(L"A");
    builder.buildFrame(*image, ranges);
    answer.resize(builder.exchangeLength());
    std::size_t received = 0;
    device.transfer(builder.data(), answer.data(), answer.size(), received);
    answer.resize(received);
  }
  std::vector<coredriver::DspWordRange> ranges;
  std::unique_ptr<coredriver::WordImage> image =
      coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, kDsps* kWordsPerDsp);
  spicore::SpiCoreSimulator core{kDsps};
  spicore::SimulatedFtdiDriver driver;
  TimingWithoutWaits timing;
  FrameBuilder builder;
  std::vector<std::uint8_t> answer;
};

Cycle& cycle() {
  static Cycle instance;
  return instance;
}

void BM_BuildFrame(benchmark::State& state) {
  Cycle& c = cycle();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.builder.buildFrame(*c.image, c.ranges));
  }
  state.counters["frame_bytes"] = static_cast<double>(c.builder.frameLength());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// The floor of the build: the frame buffer cleared and each DSP's words
// copied from the image into it, nothing else.
void BM_ClearAndCopy(benchmark::State& state) {
  Cycle& c = cycle();
  std::vector<std::uint8_t> buffer(kFrameBufferBytes);
  const std::uint8_t* words = c.image->data() + 8;
  for (auto _ : state) {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::size_t at = 16;
    for (const coredriver::DspWordRange& range : c.ranges) {
      std::memcpy(buffer.data() + at, words + range.firstParameterByte, static_cast<std::size_t>(range.parameterBytes));
      at += static_cast<std::size_t>(range.parameterBytes) + 36;
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearAndCopy)->Unit(benchmark::kMicrosecond);

// The answer's checks and its meter blocks, up to the values that would be published.
void BM_CheckAnswer(benchmark::State& state) {
  Cycle& c = cycle();
  Tree tree;
  Tree root;
  MeterStatus meters(tree.lookup(), root, tree.getAttributes().find("MeterValue"), c.ranges);
  // The meter blocks must carry the firmware the status names.
  for (int n = 1; n <= kDsps; ++n) tree.getAttributes().find("FW DSP" + std::to_string(n)).setValue(std::int32_t{65536});
  std::size_t taken = 0;
  for (auto _ : state) {
    const ReceivedFrame frame = readDeviceHeaders(c.answer, c.builder.blocksSent());
    std::int32_t index = 0;
    for (const BlockRecord& record : frame.records) {
      if (record.kind == kDeviceBlock) taken += static_cast<std::size_t>(meters.parseMeterBlock(record, c.answer, index));
    }
    meters.discard();
    benchmark::DoNotOptimize(frame.valid);
  }
  state.counters["meters_per_frame"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CheckAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

// The build against its floor (below 2 it is within what it is held to).
int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"BM_BuildFrame", "BM_ClearAndCopy", 2.0}}, zelkbench::Clock::kCpu,
                                  zelkbench::Pick::kBest);
}
