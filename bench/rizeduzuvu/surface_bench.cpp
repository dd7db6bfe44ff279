// The surface driver's roads, with the shipped plug-ins it needs started on
// the built program folder (build/out) through the host's test door and five
// Di6 bays played by the simulated surface behind the socket back end:
// - BM_FaderRoad: a report of 20 fader records queued on a bay until the last
//   value is stored on the main thread (targets: median 200 us, 99th
//   percentile 1 ms);
// - BM_LedToSeam: an LED set in the physical desk until its image has passed
//   the driver's seam into the bay (target: median 300 us), with the write
//   period at 0.
// - BM_DecodeFaders, BM_DecodeMixed: one report decoded on a reading thread
//   into attributes of the program's own, each record's value posted through
//   the asynchronous setter (target: median 5 us): twenty fader records, and
//   buttons, encoders and touches with four empty records. Besides the time
//   each counts the heap allocations the reading thread makes per report and
//   the sets that reach the main thread per report: the decode should
//   allocate at most once per set. Every operator new of the program is
//   counted on its own thread; the async library's messages come from its
//   per-thread block lists, which only go to the heap when they grow, so in
//   the steady state a message costs the count nothing.
// Each prints its median and 99th percentile and their ratios to the targets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "rizeduzuvu/InputService.h"
#include "surfacesim/SimulatedSurface.h"
#include "surfacesim/SurfaceSocketServer.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelkbench/AllocationCount.h"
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

// Counts the sets that reach an attribute on the main thread.
class SetCounter final : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++sets; }
  std::uint64_t sets = 0;
};

// Plays the thread "DeskRead": decodes each report it is handed on its own
// thread, timing the decode and counting its allocations, while the handing
// thread waits.
class Reader {
 public:
  explicit Reader(rizeduzuvu::InputService& input) : input_(input) {
    thread_ = plat::Thread::start(L"DeskRead", [this]() -> std::uint32_t {
      for (;;) {
        plat::waitForSingleObject(*handed_, plat::INFINITE);
        if (report_.empty())
          return 0;
        const std::uint64_t before = zelkbench::tAllocations;
        const auto begin = Clock::now();
        input_.decodeReport(report_);
        const auto end = Clock::now();
        allocations_ = zelkbench::tAllocations - before;
        micros_ = std::chrono::duration<double, std::micro>(end - begin).count();
        decoded_->set();
      }
    });
  }
  ~Reader() {
    report_ = {};
    handed_->set();
    thread_->join();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Decodes the report on the reading thread: its time in microseconds and
  // the allocations it made.
  void decode(std::span<const std::uint8_t> report, double& micros, std::uint64_t& allocations) {
    report_ = report;
    handed_->set();
    plat::waitForSingleObject(*decoded_, plat::INFINITE);
    micros = micros_;
    allocations = allocations_;
  }

 private:
  rizeduzuvu::InputService& input_;
  std::shared_ptr<plat::Event> handed_ = plat::Event::create(plat::Event::Reset::automatic, false);
  std::shared_ptr<plat::Event> decoded_ = plat::Event::create(plat::Event::Reset::automatic, false);
  std::span<const std::uint8_t> report_;
  double micros_ = 0;
  std::uint64_t allocations_ = 0;
  std::unique_ptr<plat::Thread> thread_;
};

// A Dazedazo bay's input over attributes of the program's own: eight faders
// and eight encoders (ids 0 to 7), sixteen buttons (1 to 16) and eight fader
// touches (4096 to 4103, reached by kind 4 records only).
struct DecodeBay {
  DecodeBay() : input(rizeduzuvu::createInputService()) {
    add(rizeduzuvu::InputControl::fader, 0, 8);
    add(rizeduzuvu::InputControl::knob, 0, 8);
    add(rizeduzuvu::InputControl::button, 1, 16);
    add(rizeduzuvu::InputControl::button, 4096, 8);
  }
  ~DecodeBay() { runMessages(); }

  void add(rizeduzuvu::InputControl control, std::int16_t first, int count) {
    for (int i = 0; i < count; ++i) {
      auto& value = attributes.emplace_back(std::make_unique<AttributeLongImpl<0>>("Value", 0));
      value->addEventSink(&counter);
      input->addControl(control, static_cast<std::int16_t>(first + i), *value);
    }
  }

  SetCounter counter;
  std::vector<std::unique_ptr<AttributeLongImpl<0>>> attributes;
  std::unique_ptr<rizeduzuvu::InputService> input;
};

void putRecord(std::vector<std::uint8_t>& bytes, int index, std::uint8_t kind, std::uint16_t value) {
  bytes[3 * index] = kind;
  bytes[3 * index + 1] = static_cast<std::uint8_t>(value >> 8);
  bytes[3 * index + 2] = static_cast<std::uint8_t>(value & 0xFF);
}

// Twenty fader records over the bay's eight faders, as a hand moving several
// faders at once sends them.
std::vector<std::uint8_t> faderReport() {
  std::vector<std::uint8_t> report(60, 0);
  for (int i = 0; i < 20; ++i)
    putRecord(report, i, 1, static_cast<std::uint16_t>((300 + 37 * i) << 4 | (i % 8)));
  return report;
}

// Six button records (three presses, three releases), six encoder steps of
// either sign, four touch records and four empty records.
std::vector<std::uint8_t> mixedReport() {
  std::vector<std::uint8_t> report(60, 0);
  int at = 0;
  for (int i = 0; i < 6; ++i)
    putRecord(report, at++, 2, static_cast<std::uint16_t>((i % 2) << 12 | (1 + 2 * i)));
  for (int i = 0; i < 6; ++i) {
    const auto step = static_cast<std::uint8_t>(static_cast<std::int8_t>(i % 2 == 0 ? 1 + i / 2 : -1 - i / 2));
    putRecord(report, at++, 3, static_cast<std::uint16_t>(step << 8 | i));
  }
  for (int i = 0; i < 4; ++i)
    putRecord(report, at++, 4, static_cast<std::uint16_t>((i % 2) << 13 | (4096 + i)));
  return report;
}

void decodeReports(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  DecodeBay bay;
  Reader reader(*bay.input);
  std::vector<double> micros;
  std::uint64_t allocations = 0;
  std::uint64_t mostAllocations = 0;
  for (auto _ : state) {
    double time = 0;
    std::uint64_t made = 0;
    reader.decode(bytes, time, made);
    state.SetIterationTime(time * 1e-6);
    micros.push_back(time);
    allocations += made;
    mostAllocations = std::max(mostAllocations, made);
    runMessages();
  }
  const double reports = static_cast<double>(micros.size());
  if (reports == 0 || bay.counter.sets == 0) {
    state.SkipWithError("the reports set nothing");
    return;
  }
  report(state, micros, 5.0, 0);
  state.counters["allocs_per_report"] = static_cast<double>(allocations) / reports;
  state.counters["allocs_max"] = static_cast<double>(mostAllocations);
  state.counters["sets_per_report"] = static_cast<double>(bay.counter.sets) / reports;
  state.counters["allocs_vs_sets"] = static_cast<double>(allocations) / static_cast<double>(bay.counter.sets);
}

void BM_DecodeFaders(benchmark::State& state) { decodeReports(state, faderReport()); }
BENCHMARK(BM_DecodeFaders)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DecodeMixed(benchmark::State& state) { decodeReports(state, mixedReport()); }
BENCHMARK(BM_DecodeMixed)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
