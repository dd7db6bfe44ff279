// A meter frame of the core on the main thread, over the built program
// folder (ZELK_OUT_DIR) with every plug-in StartZelk starts (the offline
// editor, headless): the core's meter status "MeterValue" set to a
// frame of 16 blocks of 512 readings (block, element, reading's float bits),
// as the network core driver hands one over every 60 ms, each frame's
// readings other than the last one's, so every meter moves.
// - BM_Frame/<model>: the whole frame, from the set to the last sink;
// - BM_DecodeFloor/<model>: the same frame parsed and each reading turned
//   into dB (20 log10) into an array, nothing else.
// At the end, per model, the ratio of the two (held to 3).

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/Core.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr int kBlocks = 16;
constexpr int kReadings = 512;

// Two frames whose readings differ everywhere: linear levels between -60 dB
// and 0 dB.
std::vector<zelk::LongArray> frames() {
  std::vector<zelk::LongArray> made(2);
  for (int which = 0; which < 2; ++which) {
    zelk::LongArray& frame = made[static_cast<std::size_t>(which)];
    frame.reserve(3 * kBlocks * kReadings);
    for (int block = 0; block < kBlocks; ++block) {
      for (int element = 0; element < kReadings; ++element) {
        const double dB = -60.0 + 60.0 * ((element * 7 + block * 13 + which * 29) % 97) / 96.0;
        const float linear = static_cast<float>(std::pow(10.0, dB / 20.0));
        frame.push_back(block);
        frame.push_back(element);
        frame.push_back(std::bit_cast<std::int32_t>(linear));
      }
    }
  }
  return made;
}

void runQueued() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE))
    plat::dispatchMessage(msg);
}

void frame(benchmark::State& state, const std::wstring& model) {
  zelkbench::ScratchHost& host = zelkbench::sharedHost("meterframe-bench", model, {});
  runQueued();
  core::Core* core = core::findCore(host.plugins());
  zelk::Attribute* meters = core != nullptr ? core->meterStatus().getAttributes().lookup("MeterValue") : nullptr;
  if (meters == nullptr) {
    state.SkipWithError("the core has no meter frame attribute");
    return;
  }
  const std::vector<zelk::LongArray> sent = frames();
  std::size_t n = 0;
  for (auto _ : state)
    meters->setValue(sent[++n % 2]);
  runQueued();
}

void decodeFloor(benchmark::State& state) {
  const std::vector<zelk::LongArray> sent = frames();
  std::vector<double> dB(static_cast<std::size_t>(kBlocks) * kReadings);
  std::size_t n = 0;
  for (auto _ : state) {
    const zelk::LongArray& frame = sent[++n % 2];
    for (std::size_t i = 0; i + 3 <= frame.size(); i += 3) {
      const auto block = static_cast<std::size_t>(frame[i]);
      const auto element = static_cast<std::size_t>(frame[i + 1]);
      if (block >= kBlocks || element >= kReadings) continue;
      const double linear = static_cast<double>(std::bit_cast<float>(frame[i + 2]));
      dB[block * kReadings + element] = linear > 0 ? 20.0 * std::log10(linear) : -130.0;
    }
    benchmark::DoNotOptimize(dB.data());
    benchmark::ClobberMemory();
  }
}

std::vector<std::wstring> models() {
  if (zelkbench::smokeRun()) return {L"Ke7k"};
  return {L"Ke1", L"Di6", L"Ke7k"};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<zelkbench::Ratio> ratios;
  benchmark::RegisterBenchmark("BM_DecodeFloor", decodeFloor)->Unit(benchmark::kMicrosecond);
  for (const std::wstring& model : models()) {
    const std::string name = plat::toUtf8(model);
    benchmark::RegisterBenchmark(("BM_Frame/" + name).c_str(), [model](benchmark::State& state) {
      frame(state, model);
    })->Unit(benchmark::kMicrosecond);
    ratios.push_back({"BM_Frame/" + name, "BM_DecodeFloor", 3.0});
  }
  return zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kCpu);
}
