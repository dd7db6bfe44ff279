// The surface driver's roads, with the shipped plug-ins it needs started on
// the built program folder (build/out) through the host's test door and five
// Di6 bays played by the simulated surface behind the socket back end:
// - BM_FaderRoad: a report of 20 fader records queued on a bay until the last
//   value is stored on the main thread (targets: median 200 us, 99th
//   percentile 1 ms);
// - BM_LedToSeam: an LED set in the physical desk until its image has passed
//   the driver's seam into the bay (target: median 300 us), with the write
//   period at 0.
// Each prints its median and 99th percentile and their ratios to the targets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/message_queue.h"
#include "platform/text.h"
#include "surfacesim/SimulatedSurface.h"
#include "surfacesim/SurfaceSocketServer.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"

namespace {

namespace usb = plat::surfaceusb;
using Clock = std::chrono::steady_clock;

void runMessages() {
  plat::Msg message{};
  while (plat::peekMessage(message, plat::PM_REMOVE))
    plat::dispatchMessage(message);
}

struct Desk {
  Desk() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelk-surface-bench";
    surface.setImageListener([this](int, std::uint32_t code, const std::vector<std::uint8_t>&) {
      if (code == usb::kOutputReport)
        ledImages.fetch_add(1);
    });
    for (int id = 1; id <= 5; ++id)
      surface.addBay(id - 1, std::wstring(L"Mirak ") + (id == 4 ? L"rovudivado" : L"dazedazo") + L" address " +
                                 std::to_wstring(id) + L" revision 0102AABB");
    server = std::make_unique<surfacesim::SurfaceSocketServer>(surface, folder.string());
    setenv("ZELK_SURFACE_SIMULATOR", folder.c_str(), 1);
    std::error_code error;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "out";
    host = std::make_unique<zelkhost::InProcessHost>(
        plat::fromUtf8(program.string()), L"Di6", folder / "appdata",
        std::vector<std::wstring>{L"ZelkXml.so", L"ZelkStatus.so", L"ZelkMessageLog.so", L"ZelkEvents.so",
                                  L"ZelkPhysicalDesk.so", L"ZelkVirtualDesk.so", L"ZelkTreeFactory.so",
                                  L"ZelkRizeDuzuvu.so"});
    for (int i = 0; i < 50; ++i)
      runMessages();
    if (auto* time = host->getAttribute("Status\\Categories\\Desk\\Parameters\\Write Update Time\\Attributes\\Value"))
      time->setValue(std::int32_t{0});
    fader = host->getAttribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
    led = host->getAttribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Leds\\F\\Attributes\\Value");
  }

  surfacesim::SimulatedSurface surface;
  std::unique_ptr<surfacesim::SurfaceSocketServer> server;
  std::unique_ptr<zelkhost::InProcessHost> host;
  std::atomic<std::uint64_t> ledImages{0};
  zelk::Attribute* fader = nullptr;
  zelk::Attribute* led = nullptr;
};

Desk& desk() {
  static Desk instance;
  return instance;
}

// Runs the main thread's messages until done holds (two seconds at most);
// the iteration's time since begin, in microseconds.
double timeUntil(Clock::time_point begin, const std::function<bool()>& done, benchmark::State& state) {
  while (!done() && Clock::now() - begin < std::chrono::seconds(2))
    runMessages();
  const auto end = Clock::now();
  state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  return std::chrono::duration<double, std::micro>(end - begin).count();
}

void report(benchmark::State& state, std::vector<double>& micros, double medianTarget, double p99Target) {
  if (micros.empty())
    return;
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["median_vs_target"] = median / medianTarget;
  if (p99Target > 0)
    state.counters["p99_vs_target"] = p99 / p99Target;
}

void BM_FaderRoad(benchmark::State& state) {
  Desk& d = desk();
  if (d.fader == nullptr) {
    state.SkipWithError("no surface driver on the program folder");
    return;
  }
  std::vector<double> micros;
  std::int32_t value = 100;
  for (auto _ : state) {
    value = value == 100 ? 200 : 100;
    // Twenty records over the bay's eight faders; fader 0 (strip 1) comes last.
    std::vector<std::uint8_t> bytes(60, 0);
    for (int i = 0; i < 20; ++i) {
      const int id = (i + 1) % 8;
      const std::uint16_t record = static_cast<std::uint16_t>((i == 19 ? value : 50 + i) << 4 | (i == 19 ? 0 : id));
      bytes[3 * i] = 1;
      bytes[3 * i + 1] = static_cast<std::uint8_t>(record >> 8);
      bytes[3 * i + 2] = static_cast<std::uint8_t>(record & 0xFF);
    }
    const auto begin = Clock::now();
    d.surface.queueInputReport(0, bytes);
    micros.push_back(timeUntil(begin, [&] { return d.fader->getValueAsLong() == value; }, state));
  }
  report(state, micros, 200.0, 1000.0);
}
BENCHMARK(BM_FaderRoad)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_LedToSeam(benchmark::State& state) {
  Desk& d = desk();
  if (d.led == nullptr) {
    state.SkipWithError("no surface driver on the program folder");
    return;
  }
  std::vector<double> micros;
  std::int32_t on = 0;
  for (auto _ : state) {
    on = 1 - on;
    const std::uint64_t before = d.ledImages.load();
    const auto begin = Clock::now();
    d.led->setValue(on);
    micros.push_back(timeUntil(begin, [&] { return d.ledImages.load() != before; }, state));
  }
  report(state, micros, 300.0, 0);
}
BENCHMARK(BM_LedToSeam)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
